#pragma once
// The edit dialog "Edit Pet": a window over the dialog's model (core/editmodel.h).

#include "core/editmodel.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QWidget;

namespace furwatch {

class TBoxes;
class TMaskEdit;
class TQuantityEdit;

/// Mirrors the model's fields into its controls and turns the user's actions into the
/// model's verbs: the arrow keys in the price and rate boxes step them (whatever modifier is
/// held, on every key-down, and the box still moves its caret), OK validates (a typed price,
/// rate or status that does not read shows the error box and takes the focus back to its
/// box), Cancel and Esc clear the changed-flag, the window's close command keeps it.
class TPetEditDialog final : public QDialog {
    Q_OBJECT

public:
    explicit TPetEditDialog(TBoxes& boxes, QWidget* parent = nullptr);
    ~TPetEditDialog() override;

    /// The field contents, the working price and rate, the changed-flag and the saved texts. What
    /// is set into it shows in the controls at once; it keeps everything between showings.
    TEditModel& Model() { return Model_; }
    const TEditModel& Model() const { return Model_; }

    /// Shows the dialog modally, centred on the screen, and returns when it has closed.
    int ShowModal();

    /// Esc and the Cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void ShowField(TEditField field);
    /// Once per showing: the masked fields' typing ended, the focus on the name group, then
    /// the model's activation (the saved texts, the price and rate texts, the changed-flag
    /// cleared).
    void Activate();
    /// OK: the check. A typed text that does not read takes the focus to its box and fails,
    /// for the error box.
    void Confirm();

    TBoxes& Boxes_;
    TEditModel Model_;
    bool Closing_ = false; // the close command is running, not Cancel

    QWidget* NameGroup_ = nullptr;
    QLineEdit* NameEdit_ = nullptr;
    QLineEdit* SourceEdit_ = nullptr;
    TQuantityEdit* ActualEdit_ = nullptr;
    TQuantityEdit* CalcEdit_ = nullptr;
    TMaskEdit* DateEdit_ = nullptr;
    TMaskEdit* TimeEdit_ = nullptr;
    QLineEdit* PriceEdit_ = nullptr;
    QLineEdit* TaxRateEdit_ = nullptr;
    QComboBox* StatusCombo_ = nullptr;
};

} // namespace furwatch
