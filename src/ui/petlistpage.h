#pragma once
// The "Pet List" page: the grid, the status line under it and the six command buttons.

#include "core/datetimeform.h"
#include "core/pettable.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace furwatch {

class TPetGridView;
class TPetTableModel;

/// Shows the table it is given; the commands it only announces. The date and time labels
/// of the status line are the clock's to write.
class TPetListPage final : public QWidget {
    Q_OBJECT

public:
    explicit TPetListPage(const TDateTimeForm& form, QWidget* parent = nullptr);
    ~TPetListPage() override;

    /// The grid rows and the totals follow `state`. The current cell keeps its row and
    /// column and moves to the last row only when the list shrinks below it; the first
    /// empty list turns the header band into an ordinary blank row for the rest of the run.
    void Refresh(const TState& state);
    /// The grid's current row, laid out by gridrows.h.
    int CurrentRow() const;
    void SetCurrentRow(int row);

    QLabel& DateLabel() { return *DateLabel_; }
    QLabel& TimeLabel() { return *TimeLabel_; }

signals:
    void AddRequested();
    void EditRequested();
    void TestRequested();
    void NewRequested();
    void OpenRequested();
    void SaveRequested();
    /// Enter or keypad Enter went down on the grid; the grid still handles the key.
    void AgeReportRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStatusLine();
    void BuildButtons();
    /// The readout: column and row under the pointer at (x, y) of the grid's client area.
    void ShowCellUnder(int x, int y);

    TPetTableModel* Model_ = nullptr;
    TPetGridView* Grid_ = nullptr;
    QLabel* PetCountLabel_ = nullptr;
    QLabel* ExtendedTotalLabel_ = nullptr;
    QLabel* TaxTotalLabel_ = nullptr;
    QLabel* GrandTotalLabel_ = nullptr;
    QLabel* CellReadoutLabel_ = nullptr;
    QLabel* DateLabel_ = nullptr;
    QLabel* TimeLabel_ = nullptr;
};

} // namespace furwatch
