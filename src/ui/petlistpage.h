#pragma once
// The "Pet List" page: the grid, the status line under it and the six command buttons.

#include "core/datetimeform.h"
#include "core/pettable.h"
#include "core/windowkeys.h"

#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace furwatch {

class TPetGridView;
class TPetTableModel;
class TWindowActions;

/// Shows the table it is given; its buttons stand for the window's actions. The date and
/// time labels of the status line are the clock's to write.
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
    /// The grid, for the actions that take their keys only there.
    QWidget& Grid();

    QLabel& DateLabel() { return *DateLabel_; }
    QLabel& TimeLabel() { return *TimeLabel_; }
    /// How many pixels the status line reaches beyond its place on a page of the window's
    /// own width; 0 while every text fits its label.
    int ExtraWidth() const { return ExtraWidth_; }

    /// Each of the six buttons triggers its command's action and follows its state.
    void BindButtons(const TWindowActions& actions);

signals:
    /// Enter or keypad Enter went down on the grid; the grid still handles the key.
    void AgeReportRequested();
    /// The status line's reach beyond its place changed: the window widens by `extra`.
    void ExtraWidthChanged(int extra);
    /// The grid's context menu is asked for, by the right button, the Menu key or
    /// Shift+F10, to open at `position` on the screen.
    void ContextMenuRequested(const QPoint& position);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStatusLine();
    void BuildButtons();
    /// Widens a label, with its bevel, whose text it cannot hold whole; the rest follow.
    void FitStatusLine();
    /// The readout: column and row under the pointer at (x, y) of the grid's client area.
    void ShowCellUnder(int x, int y);

    struct TButton {
        QPushButton* Button;
        TWindowCommand Command;
    };
    std::vector<TButton> Buttons_;
    TPetTableModel* Model_ = nullptr;
    TPetGridView* Grid_ = nullptr;
    QLabel* PetCountLabel_ = nullptr;
    QLabel* ExtendedTotalLabel_ = nullptr;
    QLabel* TaxTotalLabel_ = nullptr;
    QLabel* GrandTotalLabel_ = nullptr;
    QLabel* CellReadoutLabel_ = nullptr;
    QLabel* DateLabel_ = nullptr;
    QLabel* TimeLabel_ = nullptr;

    /// One label of the status line and its bevel, left to right.
    struct TStatusField {
        const char* BevelName;
        const char* LabelName;
        QFrame* Bevel;
        QLabel* Label;
    };
    std::vector<TStatusField> StatusLine_;
    int ExtraWidth_ = 0;
};

} // namespace furwatch
