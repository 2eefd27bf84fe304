/*
 * Describes one grid cell to assistive tools, reading text, place and selection from the view and
 * its model at each call. Every answer first goes through isValid, so a tool that still holds a
 * cell whose entry has gone gets an empty text or rectangle, or -1, and not another cell's data.
 */
#include "ui/accessiblegridcell.h"

#include "ui/accessiblegrid.h"
#include "ui/petgridview.h"

#include <QItemSelectionModel>

namespace furwatch {

TAccessibleGridCell::TAccessibleGridCell(TPetGridView* grid, const QModelIndex& index)
    : TAccessibleGridItem(grid), Index_(index) {}

bool TAccessibleGridCell::isValid() const {
    // The order matters: Grid_ must be known to be set before its first table row is asked for.
    return Grid_ && Index_.isValid() && Index_.row() >= Grid_->FirstTableRow();
}

QString TAccessibleGridCell::text(QAccessible::Text t) const {
    if (!isValid())
        return {};
    if (t == QAccessible::Name)
        return Index_.data(Qt::DisplayRole).toString();
    if (t == QAccessible::Description)
        return Index_.data(Qt::AccessibleDescriptionRole).toString();
    return {};
}

QRect TAccessibleGridCell::rect() const {
    if (!isValid())
        return {};
    // visualRect answers in viewport coordinates, while assistive tools expect screen coordinates,
    // so the corner is mapped and the size kept.
    const QRect cell = Grid_->visualRect(Index_);
    if (!cell.isValid())
        return {};
    return {Grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

QAccessible::State TAccessibleGridCell::state() const {
    QAccessible::State state;
    if (!isValid())
        return state;
    // A row in view counts as shown across its whole width: a screen reader reads a row by
    // its shown cells, and the last columns lie beyond the grid's right edge. A row scrolled
    // out of view is off the screen, not hidden.
    const QRect cell = Grid_->visualRect(Index_);
    // Only the vertical place counts: in a viewport 200 high, a cell with its top at 190 is in
    // view and one with its top at 200 is offscreen.
    state.offscreen = cell.bottom() < 0 || cell.top() >= Grid_->viewport()->height();
    const QItemSelectionModel* selection = Grid_->selectionModel();
    state.selected = selection->isSelected(Index_);
    state.focused = selection->currentIndex() == Index_;
    state.selectable = true;
    state.focusable = true;
    state.multiSelectable = true;
    return state;
}

void* TAccessibleGridCell::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool TAccessibleGridCell::isSelected() const {
    return isValid() && Grid_->selectionModel()->isSelected(Index_);
}

QList<QAccessibleInterface*> TAccessibleGridCell::columnHeaderCells() const {
    if (!isValid())
        return {};
    // Going through the parent's Head gives the same head object that the table lists as its
    // child, not a second one for the column.
    const auto* grid = static_cast<TAccessibleGrid*>(parent());
    return {grid->Head(Index_.column())};
}

int TAccessibleGridCell::columnIndex() const {
    return isValid() ? Index_.column() : -1;
}

int TAccessibleGridCell::rowIndex() const {
    // The reverse of the offset in TAccessibleGrid::cellAt, so a cell fetched for table row 2
    // reports 2.
    return isValid() ? Index_.row() - Grid_->FirstTableRow() : -1;
}

} // namespace furwatch
