/*
 * Presents the grid as a table by translating between three ways of counting: the model's rows,
 * the table's rows, which leave out those before FirstTableRow, and the flat child numbers, which
 * start with the column heads. Public calls convert their arguments and end in Head or Cell, which
 * make an interface on first request and remember its id. Both caches are emptied when the model
 * reports a change and when this object goes.
 */
#include "ui/accessiblegrid.h"

#include "ui/accessiblegridcell.h"
#include "ui/accessiblegridhead.h"
#include "ui/petgridview.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace furwatch {

TAccessibleGrid::TAccessibleGrid(TPetGridView* grid)
    : QAccessibleWidget(grid, QAccessible::Table) {}

TAccessibleGrid::~TAccessibleGrid() {
    // Qt's registry holds the heads and cells, so they would outlive this object if they were not
    // deleted here.
    Forget();
}

TPetGridView* TAccessibleGrid::Grid() const {
    return static_cast<TPetGridView*>(widget());
}

void* TAccessibleGrid::interface_cast(QAccessible::InterfaceType type) {
    // The table interface is a second base class, so its address can differ from that of this
    // object. The cast must come before the pointer turns into void*, which no longer knows its
    // type.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Deleting by id takes the interface out of Qt's registry as well as freeing it. The maps are
// cleared in the same call, so that no id of a deleted interface is looked up later.
void TAccessibleGrid::Forget() const {
    for (const auto& [at, id] : Cells_)
        QAccessible::deleteAccessibleInterface(id);
    for (const auto& [column, id] : Heads_)
        QAccessible::deleteAccessibleInterface(id);
    Cells_.clear();
    Heads_.clear();
}

void TAccessibleGrid::modelChange(QAccessibleTableModelChangeEvent*) {
    // Rows come and go only at the end, but a cell made for a row that went is no longer
    // any cell; all are made again as they are asked for.
    Forget();
}

QAccessibleInterface* TAccessibleGrid::Head(int column) const {
    if (column < 0 || column >= columnCount())
        return nullptr;
    // Registering hands the head to Qt and returns the id kept here, so a later call finds the
    // same object and the tool sees one identity for each column.
    if (const auto found = Heads_.find(column); found != Heads_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* head = new TAccessibleGridHead(Grid(), column);
    Heads_[column] = QAccessible::registerAccessibleInterface(head);
    return head;
}

// Takes a model row, unlike cellAt. Callers may pass on whatever index the view gives them, since
// a row before FirstTableRow gets null here.
QAccessibleInterface* TAccessibleGrid::Cell(int row, int column) const {
    const QModelIndex index = Grid()->model()->index(row, column);
    if (!index.isValid() || row < Grid()->FirstTableRow())
        return nullptr;
    const std::pair<int, int> at{row, column};
    if (const auto found = Cells_.find(at); found != Cells_.end()) {
        // A cell follows its row; one that moved or went is made again for this place.
        auto* cell =
            static_cast<TAccessibleGridCell*>(QAccessible::accessibleInterface(found->second));
        if (cell && cell->Index() == index)
            return cell;
        QAccessible::deleteAccessibleInterface(found->second);
        Cells_.erase(found);
    }
    auto* cell = new TAccessibleGridCell(Grid(), index);
    Cells_[at] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int TAccessibleGrid::columnCount() const {
    return Grid()->model()->columnCount();
}

int TAccessibleGrid::rowCount() const {
    return Grid()->model()->rowCount() - Grid()->FirstTableRow();
}

int TAccessibleGrid::childCount() const {
    // The heads count as one more row: 11 columns and 3 entry rows make 11 * (1 + 3) = 44
    // children.
    return columnCount() * (1 + rowCount());
}

QAccessibleInterface* TAccessibleGrid::child(int index) const {
    const int columns = columnCount();
    // Without columns the division below would be by zero.
    if (index < 0 || columns == 0)
        return nullptr;
    if (index < columns)
        return Head(index);
    // With 11 columns, child 25 is table row 25 / 11 - 1 = 1 and column 25 % 11 = 3; the 1 taken
    // off is the row of heads.
    return cellAt(index / columns - 1, index % columns);
}

int TAccessibleGrid::indexOfChild(const QAccessibleInterface* child) const {
    // The casts below rest on this test: the children of this table are heads or cells, and the
    // role tells which. An interface of another parent must not get that far.
    if (!child || child->parent() != this)
        return -1;
    if (child->role() == QAccessible::ColumnHeader)
        return static_cast<const TAccessibleGridHead*>(child)->Column();
    const auto* cell = static_cast<const TAccessibleGridCell*>(child);
    return cell->isValid() ? Grid()->AccessibleChild(cell->Index()) : -1;
}

// The point is in screen coordinates, and the header and the cells have separate viewports, so it
// is mapped into each in turn. Beyond the last column logicalIndexAt gives -1, for which Head
// returns null.
QAccessibleInterface* TAccessibleGrid::childAt(int x, int y) const {
    const QPoint global(x, y);
    const QHeaderView* header = Grid()->horizontalHeader();
    if (Grid()->HasHeaderRow()) {
        const QPoint inHeader = header->viewport()->mapFromGlobal(global);
        if (header->viewport()->rect().contains(inHeader))
            return Head(header->logicalIndexAt(inHeader));
    }
    const QPoint inCells = Grid()->viewport()->mapFromGlobal(global);
    const QModelIndex index = Grid()->indexAt(inCells);
    return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
}

QAccessibleInterface* TAccessibleGrid::focusChild() const {
    const QModelIndex current = Grid()->currentIndex();
    // The current index is already in model rows, so it goes to Cell; cellAt would add the offset
    // a second time.
    return current.isValid() ? Cell(current.row(), current.column()) : nullptr;
}

QAccessibleInterface* TAccessibleGrid::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return Cell(row + Grid()->FirstTableRow(), column);
}

int TAccessibleGrid::selectedCellCount() const {
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> TAccessibleGrid::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedIndexes()) {
        // A selected index in a row before FirstTableRow has no cell and is left out, which keeps
        // selectedCellCount in step, as it counts this list.
        if (QAccessibleInterface* cell = Cell(index.row(), index.column()))
            cells << cell;
    }
    return cells;
}

QString TAccessibleGrid::columnDescription(int column) const {
    const QAccessibleInterface* head = Head(column);
    return head ? head->text(QAccessible::Name) : QString();
}

QList<int> TAccessibleGrid::selectedColumns() const {
    QList<int> columns;
    for (const QModelIndex& index : Grid()->selectionModel()->selectedColumns())
        columns << index.column();
    return columns;
}

QList<int> TAccessibleGrid::selectedRows() const {
    QList<int> rows;
    const int first = Grid()->FirstTableRow();
    for (const QModelIndex& index : Grid()->selectionModel()->selectedRows()) {
        // Rows before the first table row are dropped and the others renumbered: with a first row
        // of 1, model row 4 is reported as 3.
        if (index.row() >= first)
            rows << index.row() - first;
    }
    return rows;
}

int TAccessibleGrid::selectedColumnCount() const {
    return static_cast<int>(selectedColumns().size());
}

int TAccessibleGrid::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

bool TAccessibleGrid::isColumnSelected(int column) const {
    return Grid()->selectionModel()->isColumnSelected(column, {});
}

bool TAccessibleGrid::isRowSelected(int row) const {
    // The test for a negative row comes before the offset is added: with a first row of 1, row -1
    // would otherwise ask about model row 0.
    return row >= 0 && Grid()->selectionModel()->isRowSelected(row + Grid()->FirstTableRow(), {});
}

} // namespace furwatch
