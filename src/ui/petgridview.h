#pragma once
// The pet list grid's view.

#include <QAccessible>
#include <QTableView>

namespace furwatch {

class TPetTableModel;

/// A table view that scrolls by whole columns and rows and keeps the first one shown at
/// the edge also at the end of the range, where Qt would push the last one against the far
/// edge; the cell readout counts from that edge. HeaderRow is a header band while the grid
/// has one: the horizontal header plays it and that row stays hidden under it, so model row r
/// is grid row r at all times. Once an empty list has been shown the header goes for good and
/// the row becomes an ordinary blank row.
class TPetGridView final : public QTableView {
    Q_OBJECT

public:
    /// A cell is 50 x 18 pixels; each section is one pixel longer than its cell, since Qt
    /// draws the grid line inside the section.
    static constexpr int CellWidth = 50;
    static constexpr int CellHeight = 18;
    static constexpr int ColumnPitch = CellWidth + 1;
    static constexpr int RowPitch = CellHeight + 1;

    TPetGridView(TPetTableModel& model, QWidget* parent);

    /// True while HeaderRow is the header band.
    bool HasHeaderRow() const;
    /// The model row of the first row assistive tools see: the header band's row is none.
    int FirstTableRow() const;
    /// The number of `index`'s cell among the grid's accessible children, its column heads
    /// first; -1 for the header band's row.
    int AccessibleChild(const QModelIndex& index) const;
    /// Gives up the header band for good: HeaderRow shows as a blank row.
    void DropHeaderRow();
    /// Typed text selects nothing: Edit and Enter act on the row the user picked.
    void keyboardSearch(const QString& search) override;

protected:
    /// Both tell assistive tools of the cell by its number among the grid's own children,
    /// where Qt's would count the header band's row and a vertical header.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    void AlignFirstSections();
    void TellAccessibility(QAccessible::Event type, const QModelIndex& index);
    /// True when the cell's column is too narrow for its whole text.
    bool IsCut(const QModelIndex& index) const;
};

} // namespace furwatch
