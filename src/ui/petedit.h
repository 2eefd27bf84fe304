#pragma once
// The edit dialog "Edit Pet": a window over the dialog's model (core/editmodel.h).

#include "core/editmodel.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace furwatch {

class TBoxes;
class TMaskEdit;
class TQuantityEdit;
class TSpinButton;

class TEditForm final : public QDialog {
    Q_OBJECT

public:
    explicit TEditForm(TBoxes& boxes, QWidget* parent = nullptr);
    ~TEditForm() override;

    /// The field contents, EditPrice, EditTaxRate, EditChanged and the saved texts. What is
    /// set into it shows in the controls at once; it keeps everything between showings.
    TEditModel& Model() { return Model_; }
    const TEditModel& Model() const { return Model_; }

    /// Shows the dialog modally, centred on the screen, and returns when it has closed.
    int ShowModal();

    // The window's side of the events; each hands the event to the model.
    void FormActivate();
    void OKBtnClick();
    void CancelBtnClick();

    /// Esc and the Cancel button.
    void reject() override;

    QGroupBox* GNameBox = nullptr;
    QLineEdit* NameEdit = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* SourceEdit = nullptr;
    QGroupBox* GQuanBox = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TQuantityEdit* NumberEdit = nullptr;
    TQuantityEdit* CalcEdit = nullptr;
    QGroupBox* GDateBox = nullptr;
    TMaskEdit* DateEdit = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TMaskEdit* TimeEdit = nullptr;
    QGroupBox* GPriceBox = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* PriceEdit = nullptr;
    TSpinButton* SpinPrice = nullptr;
    QLineEdit* TaxEdit = nullptr;
    TSpinButton* SpinTax = nullptr;
    QComboBox* StatusEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void ShowField(TEditField field);

    TBoxes& Boxes_;
    TEditModel Model_;
    bool Closing_ = false; // the close command is running, not Cancel
};

} // namespace furwatch
