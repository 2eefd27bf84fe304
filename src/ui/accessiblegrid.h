#pragma once
// The pet list grid as assistive tools see it.

#include <QAccessibleWidget>

#include <map>
#include <utility>

namespace furwatch {

class TPetGridView;

/// A table of the grid's entry rows, its column heads first: Qt's own table interface
/// counts the row that the header band hides as a data row, and reports the heads of a
/// vertical header the grid does not have. Children are numbered as the grid's
/// accessibility events number them (TPetGridView::AccessibleChild).
class TAccessibleGrid final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleGrid(TPetGridView* grid);
    ~TAccessibleGrid() override;
    TAccessibleGrid(const TAccessibleGrid&) = delete;
    TAccessibleGrid& operator=(const TAccessibleGrid&) = delete;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    /// The head of `column`, made once.
    QAccessibleInterface* Head(int column) const;

private:
    TPetGridView* Grid() const;
    /// The cell of the model's `row` and `column`, made once while it stays that cell.
    QAccessibleInterface* Cell(int row, int column) const;
    void Forget() const;

    mutable std::map<std::pair<int, int>, QAccessible::Id> Cells_;
    mutable std::map<int, QAccessible::Id> Heads_;
};

} // namespace furwatch
