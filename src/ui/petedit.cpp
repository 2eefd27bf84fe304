/*
 * Builds the modal pet edit dialog from controls at fixed places and keeps them in step with a
 * TEditModel, which judges OK and answers the arrow and spin steps. Edits run from control signals
 * into the model as Cp1252 text or whole numbers; a field the model reports through FieldChanged
 * comes back through ShowField, which leaves a control alone where it already shows the value. The
 * controls must be built before they are connected or shown. A showing runs from ShowModal through
 * showEvent to FormActivate and ends in accept or QDialog::reject, with Closing_ telling the close
 * command from Cancel and Esc.
 */
#include "ui/petedit.h"

#include "ui/boxes.h"
#include "ui/centre.h"
#include "ui/editcontrols.h"
#include "ui/fonts.h"
#include "ui/lazyicon.h"
#include "ui/maskedit.h"
#include "ui/qtext.h"
#include "ui/spinbutton.h"

#include "core/editmask.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace furwatch {

namespace {

QGroupBox* Group(QWidget* parent, const QString& title, int left, int top, int width, int height) {
    auto* box = new QGroupBox(title, parent);
    box->setGeometry(left, top, width, height);
    return box;
}

QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setFont(SansFont(11));
    label->setGeometry(left, top, width, 13); // fixed, so the hidden dialog measures nothing
    return label;
}

// QLineEdit applies its validator to typed and pasted text but not to setText, so what ShowField
// writes does not pass through it. The edit is the validator's parent and deletes it.
QLineEdit* TextEdit(QWidget* parent, int left, int top, int width, int height) {
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new TCp1252Validator(edit));
    edit->setGeometry(left, top, width, height);
    return edit;
}

// The flags add up, so Shift with Ctrl gives ssShift | ssCtrl. Other Qt modifiers, such as the
// keypad flag, are dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    unsigned shift = ssNone;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    return TShiftState(shift);
}

// Turns Qt's arrow keys into the Windows codes the model takes. 0 means no arrow key, and
// eventFilter then leaves the model out of it.
int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return 0;
    }
}

} // namespace

TEditForm::TEditForm(TBoxes& boxes, QWidget* parent) : QDialog(parent), Boxes_(boxes) {
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QStringLiteral("Edit Pet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(335, 179);
    setFont(SansFont(11, true));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);

    BuildControls();
    ConnectControls();
    // The first fill runs with the signals connected but FieldChanged not yet set by this class,
    // so a control that changes here reports to the model without a call back into ShowField. The
    // loop relies on the enumerators running from 0 without gaps up to StatusEdit; a field placed
    // after it would not get its first text.
    for (int field = 0; field <= int(TEditField::StatusEdit); ++field)
        ShowField(TEditField(field));
    Model_.FieldChanged = [this](TEditField field) {
        ShowField(field);
    };
}

TEditForm::~TEditForm() {
    // The controls go while the model they report to still exists.
    Model_.FieldChanged = nullptr;
    // Direct children are enough, since each group box deletes the controls inside it. A recursive
    // list would also hold those inner controls and delete them a second time.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Positions count from the parent's corner: NameEdit at 8, 21 inside GNameBox at 8, 0 lies at 16,
// 21 in the dialog. Moving a group box therefore moves its fields with it.
void TEditForm::BuildControls() {
    GNameBox = new TFocusGroupBox(QStringLiteral("Name/Type"), this);
    GNameBox->setGeometry(8, 0, 129, 57);
    NameEdit = TextEdit(GNameBox, 8, 21, 113, 20);
    // The limit also cuts text set by the program: 300 characters from the model become 255 in the
    // box, and textChanged then sends the shortened text back to the model.
    NameEdit->setMaxLength(255);

    GroupBox1 = Group(this, QStringLiteral("Source"), 8, 57, 129, 57);
    SourceEdit = TextEdit(GroupBox1, 8, 21, 113, 20);
    SourceEdit->setMaxLength(255);

    GQuanBox = Group(this, QStringLiteral("Quantity"), 8, 114, 129, 59);
    Label1 = Label(GQuanBox, QStringLiteral("Actual"), 8, 14, 52);
    Label2 = Label(GQuanBox, QStringLiteral("Calc"), 64, 14, 52);
    NumberEdit = new TQuantityEdit(GQuanBox);
    NumberEdit->setGeometry(8, 27, 40, 22);
    CalcEdit = new TQuantityEdit(GQuanBox);
    CalcEdit->setGeometry(64, 27, 40, 22);

    GDateBox = Group(this, QStringLiteral("Birthdate"), 144, 0, 97, 49);
    DateEdit = new TMaskEdit(DateMask(), Boxes_, GDateBox);
    DateEdit->setGeometry(8, 16, 81, 20);

    GroupBox2 = Group(this, QStringLiteral("Time"), 144, 49, 97, 49);
    TimeEdit = new TMaskEdit(TimeMask(), Boxes_, GroupBox2);
    TimeEdit->setGeometry(8, 16, 81, 20);

    GPriceBox = Group(this, QStringLiteral("Price Info"), 144, 98, 182, 75);
    Label5 = Label(GPriceBox, QStringLiteral("Price Ea."), 7, 14, 80);
    Label3 = Label(GPriceBox, QStringLiteral("Tax Rate"), 95, 14, 80);
    PriceEdit = TextEdit(GPriceBox, 8, 27, 57, 20);
    SpinPrice = new TSpinButton(GPriceBox);
    SpinPrice->setGeometry(67, 27, 19, 20);
    TaxEdit = TextEdit(GPriceBox, 96, 27, 57, 20);
    SpinTax = new TSpinButton(GPriceBox);
    SpinTax->setGeometry(155, 27, 19, 20);

    StatusEdit = new QComboBox(this);
    StatusEdit->setEditable(true);
    StatusEdit->setInsertPolicy(QComboBox::NoInsert); // Enter must not add to the list
    StatusEdit->setCompleter(nullptr);                // "dead" must stay "dead"
    StatusEdit->setValidator(new TCp1252Validator(StatusEdit));
    StatusEdit->addItems({QStringLiteral("Alive"), QStringLiteral("Dead"), QStringLiteral("Gone")});
    StatusEdit->setGeometry(249, 74, 75, 21);

    OKBtn = new QPushButton(LazyIcon("dialog-ok", QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                            this);
    OKBtn->setGeometry(249, 8, 77, 27);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(LazyIcon("dialog-cancel", QStyle::SP_DialogCancelButton),
                                QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(249, 40, 77, 27);

    const std::pair<QWidget*, const char*> names[] = {
        {GNameBox, "GNameBox"},     {NameEdit, "NameEdit"},     {GroupBox1, "GroupBox1"},
        {SourceEdit, "SourceEdit"}, {GQuanBox, "GQuanBox"},     {Label1, "Label1"},
        {Label2, "Label2"},         {NumberEdit, "NumberEdit"}, {CalcEdit, "CalcEdit"},
        {GDateBox, "GDateBox"},     {DateEdit, "DateEdit"},     {GroupBox2, "GroupBox2"},
        {TimeEdit, "TimeEdit"},     {GPriceBox, "GPriceBox"},   {Label5, "Label5"},
        {Label3, "Label3"},         {PriceEdit, "PriceEdit"},   {SpinPrice, "SpinPrice"},
        {TaxEdit, "TaxEdit"},       {SpinTax, "SpinTax"},       {StatusEdit, "StatusEdit"},
        {OKBtn, "OKBtn"},           {CancelBtn, "CancelBtn"}};
    for (const auto& [widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    // Neighbours are linked in pairs, so the 11 entries make 10 calls, the last one from OKBtn to
    // CancelBtn. The spin buttons are left out of this chain. A new field has to be put in at its
    // place here.
    QWidget* order[] = {NameEdit,  SourceEdit, NumberEdit, CalcEdit, DateEdit, TimeEdit,
                        PriceEdit, TaxEdit,    StatusEdit, OKBtn,    CancelBtn};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k)
        QWidget::setTabOrder(order[k], order[k + 1]);
}

void TEditForm::ConnectControls() {
    // The inner lambda copies field, because the parameter is gone by the time the signal fires.
    // textChanged also fires for setText, so text written by ShowField is reported to the model
    // too.
    const auto text = [this](QLineEdit* edit, TEditField field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& t) { Model_.SetText(field, ToCp1252(t)); });
    };
    text(NameEdit, TEditField::NameEdit);
    text(SourceEdit, TEditField::SourceEdit);
    text(PriceEdit, TEditField::PriceEdit);
    text(TaxEdit, TEditField::TaxEdit);
    connect(DateEdit, &TMaskEdit::TextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::DateEdit, ToCp1252(t)); });
    connect(TimeEdit, &TMaskEdit::TextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::TimeEdit, ToCp1252(t)); });
    connect(NumberEdit, &QSpinBox::valueChanged, this,
            [this](int v) { Model_.SetValue(TEditField::NumberEdit, v); });
    connect(CalcEdit, &QSpinBox::valueChanged, this,
            [this](int v) { Model_.SetValue(TEditField::CalcEdit, v); });
    connect(StatusEdit, &QComboBox::editTextChanged, this,
            [this](const QString& t) { Model_.SetText(TEditField::StatusEdit, ToCp1252(t)); });
    // A choice from the list is reported here even when it is the item already current, where
    // editTextChanged would stay silent.
    connect(StatusEdit, &QComboBox::activated, this,
            [this](int index) { Model_.PickStatus(ToCp1252(StatusEdit->itemText(index))); });
    connect(SpinPrice, &TSpinButton::UpClick, this, [this] { Model_.SpinPriceUpClick(); });
    connect(SpinPrice, &TSpinButton::DownClick, this, [this] { Model_.SpinPriceDownClick(); });
    connect(SpinTax, &TSpinButton::UpClick, this, [this] { Model_.SpinTaxUpClick(); });
    connect(SpinTax, &TSpinButton::DownClick, this, [this] { Model_.SpinTaxDownClick(); });
    PriceEdit->installEventFilter(this);
    TaxEdit->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Carries one field from the model to its control. The two quantities need no comparison first,
// since QSpinBox reports nothing when the value stays the same.
void TEditForm::ShowField(TEditField field) {
    switch (field) {
    case TEditField::NumberEdit:
        NumberEdit->setValue(Model_.Value(field));
        return;
    case TEditField::CalcEdit:
        CalcEdit->setValue(Model_.Value(field));
        return;
    default:
        break;
    }
    const QString text = FromCp1252(Model_.Text(field));
    switch (field) {
    case TEditField::DateEdit:
    case TEditField::TimeEdit: {
        TMaskEdit* edit = field == TEditField::DateEdit ? DateEdit : TimeEdit;
        // Text that has just come from this control is not written into it again, which also keeps
        // control and model from calling each other in a circle.
        if (edit->Text() != text)
            edit->SetText(text);
        return;
    }
    case TEditField::StatusEdit:
        if (StatusEdit->currentText() != text)
            StatusEdit->setEditText(text);
        return;
    default:
        break;
    }
    // TaxEdit takes whatever is left over, so a new text field without a branch of its own would
    // be written into the tax box.
    QLineEdit* edit = field == TEditField::NameEdit     ? NameEdit
                      : field == TEditField::SourceEdit ? SourceEdit
                      : field == TEditField::PriceEdit  ? PriceEdit
                                                        : TaxEdit;
    if (edit->text() == text)
        return;
    // Read before setText, which puts the caret at the end. If the text shrinks from five
    // characters to four with the caret at 5, the smaller number, 4, is used.
    const int caret = edit->cursorPosition();
    edit->setText(text);
    // A step rewrites the box; the caret stays where the arrow key will move it.
    if (edit == PriceEdit || edit == TaxEdit)
        edit->setCursorPosition(std::min(caret, int(text.size())));
}

// Returns QDialog's result code: Accepted after an OK the model agreed to, Rejected after Cancel,
// Esc or the close command.
int TEditForm::ShowModal() {
    CentreOnScreen(*this);
    return exec();
}

void TEditForm::FormActivate() {
    // The caller has just set both texts; typing left from an earlier showing is over even
    // where the text came out the same and so never reached the field.
    DateEdit->setModified(false);
    TimeEdit->setModified(false);
    GNameBox->setFocus(Qt::OtherFocusReason);
    Model_.FormActivate();
}

// The model gets a callback for its messages, so it can tell the user something without knowing
// about windows. When it returns false the dialog stays open with the fields as they are.
void TEditForm::OKBtnClick() {
    if (Model_.OKBtnClick(
            [this](const std::string& text) { Boxes_.ShowMessage(FromCp1252(text)); }))
        accept();
}

// Calls the base class by name: a plain reject() would come back here while Closing_ is false and
// recurse without end.
void TEditForm::CancelBtnClick() {
    Model_.CancelBtnClick();
    QDialog::reject();
}

// QDialog sends Esc and the close command through this one virtual call, so Closing_ has to tell
// them apart. The model hears of either before the dialog closes.
void TEditForm::reject() {
    if (Closing_) {
        Model_.CloseCommand();
        QDialog::reject();
    } else {
        CancelBtnClick();
    }
}

void TEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once per showing; a box closing over the dialog only re-activates it.
    if (!event->spontaneous())
        FormActivate();
}

void TEditForm::closeEvent(QCloseEvent* event) {
    // Set just for the length of the base call. Left on, it would make a later Esc or Cancel in
    // the same dialog count as the close command.
    Closing_ = true;
    QDialog::closeEvent(event); // calls reject()
    Closing_ = false;
}

// The filter sees the key before the box does. The model steps first and ShowField keeps the caret
// in place, then the box handles the same key; returning true would stop the caret from moving.
bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == PriceEdit || watched == TaxEdit)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int vk = VirtualKey(key->key())) {
            if (watched == PriceEdit)
                Model_.PriceEditKeyDown(vk, ShiftOf(key->modifiers()));
            else
                Model_.TaxEditKeyDown(vk, ShiftOf(key->modifiers()));
        }
        return false; // the box still moves its caret
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace furwatch
