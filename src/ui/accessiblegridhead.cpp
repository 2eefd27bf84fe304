/*
 * Answers an assistive tool's questions about one column head from the live grid: the name comes
 * from the model, the place from the header view. The grid pointer clears itself when the grid is
 * destroyed and is checked before use, so a head that outlives its grid or its column gives empty
 * answers.
 */
#include "ui/accessiblegridhead.h"

#include "ui/petgridview.h"

#include <QHeaderView>

namespace furwatch {

TAccessibleGridHead::TAccessibleGridHead(TPetGridView* grid, int column)
    : TAccessibleGridItem(grid), Column_(column) {}

bool TAccessibleGridHead::isValid() const {
    return Grid_ && Column_ < Grid_->model()->columnCount();
}

QString TAccessibleGridHead::text(QAccessible::Text t) const {
    if (!isValid() || t != QAccessible::Name)
        return {};
    return Grid_->model()->headerData(Column_, Qt::Horizontal, Qt::AccessibleTextRole).toString();
}

QRect TAccessibleGridHead::rect() const {
    if (!isValid() || !Grid_->HasHeaderRow())
        return {};
    const QHeaderView* header = Grid_->horizontalHeader();
    // The section's position already counts the horizontal scrolling: a column that starts at 300
    // in a header scrolled by 340 lies at x = -40 in the viewport.
    const QPoint at =
        header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(Column_), 0));
    return {at, QSize(header->sectionSize(Column_), header->height())};
}

QAccessible::State TAccessibleGridHead::state() const {
    QAccessible::State state;
    const QWidget* header = Grid_ ? Grid_->horizontalHeader()->viewport() : nullptr;
    // Once the header band is gone the heads stay, named, but nowhere on the screen.
    if (!header || !Grid_->HasHeaderRow() ||
        !QRect(header->mapToGlobal(QPoint(0, 0)), header->size()).intersects(rect()))
        state.invisible = true;
    return state;
}

} // namespace furwatch
