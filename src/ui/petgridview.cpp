#include "ui/petgridview.h"

#include "ui/accessiblefactory.h"
#include "ui/focusmarkstyle.h"
#include "ui/fonts.h"
#include "ui/gridrows.h"
#include "ui/petgridheader.h"
#include "ui/pettablemodel.h"

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

namespace furwatch {

namespace {

bool AlignFirstSection(QHeaderView* header, const QScrollBar* bar) {
    if (bar->maximum() == 0 || bar->value() != bar->maximum())
        return false;
    const int before = header->offset();
    header->setOffsetToSectionPosition(bar->value());
    return header->offset() != before;
}

} // namespace

TPetGridView::TPetGridView(TPetTableModel& model, QWidget* parent) : QTableView(parent) {
    InstallAccessibleFactory();
    // Both headers are settled before there are sections, so Qt's hint is never asked for;
    // the grid has no row titles.
    verticalHeader()->hide();
    setHorizontalHeader(new TPetGridHeader(Qt::Horizontal, this));
    // The face before the model: once a model is set, a new font of the view no longer
    // reaches the header band.
    setFont(ArialFont(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Qt::black);
    setPalette(palette);
    UseFocusMark(*this);
    setModel(&model);
    setAccessibleName(QStringLiteral("Pet list"));

    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false); // Tab goes on to the buttons
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    // Whole rows and columns scroll, so the readout can count sections from the edges.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(RowPitch);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = horizontalHeader();
    header->setDefaultSectionSize(ColumnPitch);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFixedHeight(RowPitch);
    setRowHidden(HeaderRow, true);
    setCurrentIndex(model.index(RowOfEntry(1), 0));
}

bool TPetGridView::HasHeaderRow() const {
    return !horizontalHeader()->isHidden();
}

void TPetGridView::DropHeaderRow() {
    horizontalHeader()->hide();
    setRowHidden(HeaderRow, false);
    // The blank row joins the table's rows.
    QAccessibleTableModelChangeEvent change(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&change);
}

int TPetGridView::FirstTableRow() const {
    return HasHeaderRow() ? HeaderRow + 1 : 0;
}

int TPetGridView::AccessibleChild(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < FirstTableRow())
        return -1;
    const int columns = model()->columnCount();
    return columns * (1 + index.row() - FirstTableRow()) + index.column();
}

void TPetGridView::TellAccessibility(QAccessible::Event type, const QModelIndex& index) {
    const int child = AccessibleChild(index);
    if (!QAccessible::isActive() || child < 0)
        return;
    QAccessibleEvent event(this, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void TPetGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TellAccessibility(QAccessible::Focus, current);
    // QTableView's own would tell of the cell by its own numbering; it does nothing else.
    QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}

void TPetGridView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    TellAccessibility(QAccessible::SelectionAdd, selected.indexes().value(0));
    TellAccessibility(QAccessible::SelectionRemove, deselected.indexes().value(0));
    // As for the current cell.
    QAbstractItemView::selectionChanged(selected, // NOLINT(bugprone-parent-virtual-call)
                                        deselected);
}

void TPetGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    AlignFirstSections();
}

void TPetGridView::updateGeometries() {
    QTableView::updateGeometries();
    AlignFirstSections();
}

void TPetGridView::AlignFirstSections() {
    const bool moved = AlignFirstSection(horizontalHeader(), horizontalScrollBar()) |
                       AlignFirstSection(verticalHeader(), verticalScrollBar());
    if (moved)
        viewport()->update();
}

void TPetGridView::keyboardSearch(const QString&) {}

bool TPetGridView::IsCut(const QModelIndex& index) const {
    const QString text = index.data().toString();
    if (text.isEmpty())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The section's last pixel is the grid line, not the cell's.
    const int cellWidth = columnWidth(index.column()) - (showGrid() ? 1 : 0);
    return itemDelegateForIndex(index)->sizeHint(option, index).width() > cellWidth;
}

bool TPetGridView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // A cell too narrow for its text shows the whole text as its tip; a whole one none.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && IsCut(index))
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(),
                           visualRect(index));
    else
        QToolTip::hideText();
    return true;
}

} // namespace furwatch
