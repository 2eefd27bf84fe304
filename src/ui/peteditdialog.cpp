#include "ui/peteditdialog.h"

#include "core/editmask.h"
#include "ui/accessiblefactory.h"
#include "ui/boxes.h"
#include "ui/centre.h"
#include "ui/cp1252validator.h"
#include "ui/focusgroupbox.h"
#include "ui/fonts.h"
#include "ui/lazyicon.h"
#include "ui/lightpalette.h"
#include "ui/maskedit.h"
#include "ui/qtext.h"
#include "ui/quantityedit.h"
#include "ui/spinbutton.h"
#include "ui/statuscombo.h"
#include "ui/windowplaces.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace furwatch {

namespace {

template <class TControl> TControl* Placed(TControl* control, const char* objectName) {
    Place(*control, objectName, EditDialogPlaces());
    return control;
}

QGroupBox* Group(QWidget* parent, const char* objectName, const char* title) {
    return Placed(new QGroupBox(QString::fromLatin1(title), parent), objectName);
}

// A caption over a field of the same group; the field, made after it so as to lie on top,
// is linked to it as its buddy.
QLabel* Caption(QWidget* parent, const char* objectName, const char* text) {
    auto* label = Placed(new QLabel(QString::fromLatin1(text), parent), objectName);
    label->setFont(SansFont(11));
    return label;
}

// Every field is named by its caption, spelled out: a group's title alone would name two
// fields alike.
template <class TField> TField* Named(TField* field, const char* name) {
    field->setAccessibleName(QString::fromLatin1(name));
    return field;
}

// The caption labels its field and tells the field's whole name: a screen reader says a
// field's label and then its name unless the label already holds it.
void Labels(QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
    caption->setAccessibleName(field->accessibleName());
}

QLineEdit* TextEdit(QWidget* parent, const char* objectName, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new TCp1252Validator(edit));
    return Named(Placed(edit, objectName), name);
}

// The price steps of the arrow keys in the price box, in cents; 0 for any other key.
int PriceStep(int key) {
    switch (key) {
    case Qt::Key_Right:
        return 1;
    case Qt::Key_Left:
        return -1;
    case Qt::Key_Up:
        return 100;
    case Qt::Key_Down:
        return -100;
    default:
        return 0;
    }
}

// The rate steps of the arrow keys in the rate box, in tenths of a percent.
int TaxRateStep(int key) {
    return key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
}

} // namespace

TPetEditDialog::TPetEditDialog(TBoxes& boxes, QWidget* parent) : QDialog(parent), Boxes_(boxes) {
    setObjectName(QStringLiteral("PetEditDialog"));
    setWindowTitle(QStringLiteral("Edit Pet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(PlaceOf("PetEditDialog", EditDialogPlaces()).size());
    setFont(SansFont(11, true));
    UseLightPalette(*this);
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    // Before any field can be asked for: a screen reader reads each text whole.
    InstallAccessibleFactory();

    BuildControls();
    ConnectControls();
    for (int field = 0; field <= int(TEditField::Status); ++field)
        ShowField(TEditField(field));
    Model_.OnFieldChanged([this](TEditField field) { ShowField(field); });
}

TPetEditDialog::~TPetEditDialog() {
    // The controls go while the model they report to still exists.
    Model_.OnFieldChanged(nullptr);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TPetEditDialog::BuildControls() {
    NameGroup_ = Placed(new TFocusGroupBox(QStringLiteral("Name/Type"), this), "NameGroup");
    NameEdit_ = TextEdit(NameGroup_, "NameEdit", "Name or type");
    NameEdit_->setMaxLength(255);

    QGroupBox* source = Group(this, "SourceGroup", "Source");
    SourceEdit_ = TextEdit(source, "SourceEdit", "Source");
    SourceEdit_->setMaxLength(255);

    QGroupBox* quantity = Group(this, "QuantityGroup", "Quantity");
    QLabel* actualLabel = Caption(quantity, "ActualLabel", "Actual");
    QLabel* calcLabel = Caption(quantity, "CalcLabel", "Calc");
    ActualEdit_ = Named(Placed(new TQuantityEdit(quantity), "ActualEdit"), "Actual quantity");
    CalcEdit_ = Named(Placed(new TQuantityEdit(quantity), "CalcEdit"), "Calculated quantity");
    Labels(actualLabel, ActualEdit_);
    Labels(calcLabel, CalcEdit_);

    QGroupBox* date = Group(this, "BirthDateGroup", "Birthdate");
    DateEdit_ = Named(Placed(new TMaskEdit(DateMask(), Boxes_, date), "DateEdit"), "Birth date");

    QGroupBox* time = Group(this, "BirthTimeGroup", "Time");
    TimeEdit_ = Named(Placed(new TMaskEdit(TimeMask(), Boxes_, time), "TimeEdit"), "Birth time");

    QGroupBox* price = Group(this, "PriceGroup", "Price Info");
    QLabel* priceLabel = Caption(price, "PriceLabel", "Price Ea.");
    QLabel* taxRateLabel = Caption(price, "TaxRateLabel", "Tax Rate");
    PriceEdit_ = TextEdit(price, "PriceEdit", "Price each");
    auto* priceSpin = Named(Placed(new TSpinButton(price), "PriceSpin"), "Price steps");
    priceSpin->NameHalves(QStringLiteral("Increase price"), QStringLiteral("Decrease price"));
    TaxRateEdit_ = TextEdit(price, "TaxRateEdit", "Tax rate");
    auto* taxRateSpin = Named(Placed(new TSpinButton(price), "TaxRateSpin"), "Tax rate steps");
    taxRateSpin->NameHalves(QStringLiteral("Increase tax rate"),
                            QStringLiteral("Decrease tax rate"));
    Labels(priceLabel, PriceEdit_);
    Labels(taxRateLabel, TaxRateEdit_);
    connect(priceSpin, &TSpinButton::UpClick, this, [this] { Model_.StepPrice(+1); });
    connect(priceSpin, &TSpinButton::DownClick, this, [this] { Model_.StepPrice(-1); });
    connect(taxRateSpin, &TSpinButton::UpClick, this, [this] { Model_.StepTaxRate(+1); });
    connect(taxRateSpin, &TSpinButton::DownClick, this, [this] { Model_.StepTaxRate(-1); });

    StatusCombo_ = Placed(new TStatusCombo(this), "StatusCombo");

    auto* ok = Placed(new QPushButton(LazyIcon("dialog-ok", QStyle::SP_DialogOkButton),
                                      QStringLiteral("OK"), this),
                      "OkButton");
    ok->setDefault(true);
    auto* cancel = Placed(new QPushButton(LazyIcon("dialog-cancel", QStyle::SP_DialogCancelButton),
                                          QStringLiteral("Cancel"), this),
                          "CancelButton");
    connect(ok, &QPushButton::clicked, this, [this] { RunGuarded(Boxes_, [this] { Confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

    QWidget* order[] = {NameEdit_,  SourceEdit_,  ActualEdit_,  CalcEdit_, DateEdit_, TimeEdit_,
                        PriceEdit_, TaxRateEdit_, StatusCombo_, ok,        cancel};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        QWidget::setTabOrder(order[k], order[k + 1]);
}

void TPetEditDialog::ConnectControls() {
    const auto text = [this](QLineEdit* edit, TEditField field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& t) { Model_.SetText(field, ToCp1252(t)); });
    };
    text(NameEdit_, TEditField::Name);
    text(SourceEdit_, TEditField::Source);
    text(PriceEdit_, TEditField::Price);
    text(TaxRateEdit_, TEditField::TaxRate);
    connect(DateEdit_, &TMaskEdit::TextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::BirthDate, ToCp1252(t)); });
    connect(TimeEdit_, &TMaskEdit::TextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::BirthTime, ToCp1252(t)); });
    connect(ActualEdit_, &QSpinBox::valueChanged, this,
            [this](int v) { Model_.SetValue(TEditField::Actual, v); });
    connect(CalcEdit_, &QSpinBox::valueChanged, this,
            [this](int v) { Model_.SetValue(TEditField::Calc, v); });
    connect(StatusCombo_, &QComboBox::editTextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::Status, ToCp1252(t)); });
    connect(StatusCombo_, &QComboBox::activated, this,
            [this](int index) { Model_.PickStatus(ToCp1252(StatusCombo_->itemText(index))); });
    PriceEdit_->installEventFilter(this);
    TaxRateEdit_->installEventFilter(this);
}

void TPetEditDialog::ShowField(TEditField field) {
    switch (field) {
    case TEditField::Actual:
        ActualEdit_->setValue(Model_.Value(field));
        return;
    case TEditField::Calc:
        CalcEdit_->setValue(Model_.Value(field));
        return;
    default:
        break;
    }
    const QString text = FromCp1252(Model_.Text(field));
    switch (field) {
    case TEditField::BirthDate:
    case TEditField::BirthTime: {
        TMaskEdit* edit = field == TEditField::BirthDate ? DateEdit_ : TimeEdit_;
        if (edit->Text() != text)
            edit->SetText(text);
        return;
    }
    case TEditField::Status:
        if (StatusCombo_->currentText() != text)
            StatusCombo_->setEditText(text);
        return;
    default:
        break;
    }
    QLineEdit* edit = field == TEditField::Name     ? NameEdit_
                      : field == TEditField::Source ? SourceEdit_
                      : field == TEditField::Price  ? PriceEdit_
                                                    : TaxRateEdit_;
    if (edit->text() == text)
        return;
    const int caret = edit->cursorPosition();
    edit->setText(text);
    // A step rewrites the box; the caret stays where the arrow key will move it.
    if (edit == PriceEdit_ || edit == TaxRateEdit_)
        edit->setCursorPosition(std::min(caret, int(text.size())));
}

int TPetEditDialog::ShowModal() {
    CentreOnScreen(*this);
    return exec();
}

void TPetEditDialog::Activate() {
    // The caller has just set both texts; typing left from an earlier showing is over even
    // where the text came out the same and so never reached the field. Ended first, so that
    // moving the focus away from a masked field checks nothing.
    DateEdit_->setModified(false);
    TimeEdit_->setModified(false);
    NameGroup_->setFocus(Qt::OtherFocusReason);
    Model_.Activate();
}

void TPetEditDialog::Confirm() {
    try {
        if (Model_.Validate(
                [this](const std::string& text) { Boxes_.ShowMessage(FromCp1252(text)); }))
            accept();
    } catch (const EInvalidField& e) {
        // The focus is the box's before the error box opens, and so comes back to it after.
        QWidget* box = StatusCombo_;
        if (e.Field != TEditField::Status)
            box = e.Field == TEditField::Price ? PriceEdit_ : TaxRateEdit_;
        box->setFocus(Qt::OtherFocusReason);
        throw;
    }
}

void TPetEditDialog::reject() {
    // The close command closes without touching the changed-flag; Cancel and Esc clear it.
    if (!Closing_)
        Model_.ClearChanged();
    QDialog::reject();
}

void TPetEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per showing; a box closing over the dialog only re-activates it.
    if (!event->spontaneous())
        Activate();
}

void TPetEditDialog::closeEvent(QCloseEvent* event) {
    Closing_ = true;
    QDialog::closeEvent(event); // calls reject()
    Closing_ = false;
}

bool TPetEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == PriceEdit_ || watched == TaxRateEdit_)) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (watched == PriceEdit_) {
            if (const int cents = PriceStep(key))
                Model_.StepPrice(cents);
        } else if (const int tenths = TaxRateStep(key)) {
            Model_.StepTaxRate(tenths);
        }
        return false; // the box still moves its caret
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace furwatch
