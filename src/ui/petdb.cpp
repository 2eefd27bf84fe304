/*
 * Builds the main window from code, at fixed pixel positions, and carries it from start-up to
 * close. The constructor makes the three pages first, then wires them, starts the clock and ends
 * in FormCreate, which loads State and fills the controls from it. From then on State is what the
 * parts share: commands such as Add and Open change it, SLUpdate brings the grid and totals in
 * line with it, and FormClose writes its settings back. Guarded turns a handler's failure into a
 * box and returns normally, so code after a guarded call runs either way and must not assume
 * success.
 */
#include "ui/petdb.h"

#include "core/error.h"
#include "core/fileio.h"
#include "core/reminders.h"
#include "core/startup.h"
#include "ui/boxes.h"
#include "ui/daysspin.h"
#include "ui/fonts.h"
#include "ui/lazyicon.h"
#include "ui/qtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

namespace furwatch {

namespace {

QFrame* LoweredBevel(QWidget* parent, int left, int top, int width, int height) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setGeometry(left, top, width, height);
    return bevel;
}

QLabel* StatusLabel(QWidget* parent, const QString& text, int left, int width,
                    Qt::Alignment align = Qt::AlignHCenter) {
    auto* label = new QLabel(text, parent);
    label->setFont(SansFont(11));
    // Black in any desktop theme, as the grid's text is.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAlignment(align | Qt::AlignVCenter);
    // One pixel inside the bevel on each side: a bevel at left 138, top 184, 58 by 15 takes a
    // label at 139, 185, 56 by 13. The first label is inset by two at the sides, so it has left 2
    // and width 134 in a bevel 138 wide.
    label->setGeometry(left, 185, width, 13);
    return label;
}

// The size is the same for each button, and callers step by 163 across and 36 down to leave gaps
// of 3 pixels. The third column ends at 326 + 160 = 486, level with the right edge of the last
// status bevel, 409 + 77.
QPushButton* BitButton(QWidget* parent, const QString& text, const char* themeIcon,
                       QStyle::StandardPixmap fallback, int left, int top) {
    auto* button = new QPushButton(text, parent);
    button->setIcon(LazyIcon(themeIcon, fallback));
    button->setGeometry(left, top, 160, 33);
    button->setAutoDefault(false);
    return button;
}

} // namespace

QTableWidget* NewPetGrid(QWidget* parent); // petdb_grid.cpp

// `boxes` and `clock` are kept by reference and must outlive the window; `form` is copied.
TForm1::TForm1(TBoxes& boxes, TClock& clock, const TDateTimeForm& form, std::string settingsPath,
               QWidget* parent)
    : QWidget(parent), Boxes_(boxes), Clock_(clock), Form_(form),
      SettingsPath_(std::move(settingsPath)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Furwatch"));
    setFont(SansFont(13));
    setFixedSize(508, 313);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setGeometry(0, 0, 508, 313);
    TabbedNotebook1->tabBar()->setFont(SansFont(11));
    // The order of these calls sets the tab indexes: pet list 0, options 1, blank 2. FormClose
    // tests for index 1, so a page put before the options page would need that test changed.
    BuildPetListPage();
    BuildOptionsPage();
    BuildBlankPage();
    TabbedNotebook1->setCurrentIndex(0);

    SetUpGrid();
    SetUpOptionsPage();
    SetUpFileCommands();
    SetUpClock(); // the clock ticks from here on, also inside the boxes of start-up
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildPetListPage() {
    PetListPage = new QWidget;
    TabbedNotebook1->addTab(PetListPage, QStringLiteral("Pet List"));

    PDB = NewPetGrid(PetListPage);
    PDB->setObjectName(QStringLiteral("PDB"));
    PDB->setGeometry(0, 0, 478, 169);

    LoweredBevel(PetListPage, 0, 184, 138, 15);
    TotPetLabel = StatusLabel(PetListPage, QStringLiteral("Totals:"), 2, 134, Qt::AlignLeft);
    LoweredBevel(PetListPage, 138, 184, 58, 15);
    TotLabel1 = StatusLabel(PetListPage, QStringLiteral("$0.00"), 139, 56);
    LoweredBevel(PetListPage, 196, 184, 58, 15);
    TotLabel2 = StatusLabel(PetListPage, QStringLiteral("$0.00"), 197, 56);
    LoweredBevel(PetListPage, 254, 184, 58, 15);
    TotLabel3 = StatusLabel(PetListPage, QStringLiteral("$0.00"), 255, 56);
    LoweredBevel(PetListPage, 312, 184, 40, 15);
    Xylabel = StatusLabel(PetListPage, QStringLiteral("0:0"), 313, 38);
    Xylabel->setFont(SansFont(11, true));
    Bevel1 = LoweredBevel(PetListPage, 352, 184, 57, 15);
    DateLabel = StatusLabel(PetListPage, QStringLiteral("Date"), 353, 55);
    Bevel2 = LoweredBevel(PetListPage, 409, 184, 77, 15);
    TimeLabel = StatusLabel(PetListPage, QStringLiteral("Time"), 410, 75);
    // SizeToText later fits TotPetLabel to its text, which can be wider than its bevel. The bevels
    // to its right were made after it and would draw over the overhang; raising the labels keeps
    // them above the bevels.
    for (QLabel* label :
         {TotPetLabel, TotLabel1, TotLabel2, TotLabel3, Xylabel, DateLabel, TimeLabel})
        label->raise();

    AddButton = BitButton(PetListPage, QStringLiteral("&Add"), "list-add",
                          QStyle::SP_FileDialogNewFolder, 0, 206);
    EditButton = BitButton(PetListPage, QStringLiteral("&Edit"), "document-edit",
                           QStyle::SP_FileDialogDetailedView, 163, 206);
    TestButton = BitButton(PetListPage, QStringLiteral("&Test"), "appointment-soon",
                           QStyle::SP_MessageBoxInformation, 326, 206);
    NewButton =
        BitButton(PetListPage, QStringLiteral("&New"), "document-new", QStyle::SP_FileIcon, 0, 242);
    OpenButton = BitButton(PetListPage, QStringLiteral("&Open"), "document-open",
                           QStyle::SP_DialogOpenButton, 163, 242);
    SaveButton = BitButton(PetListPage, QStringLiteral("&Save"), "document-save",
                           QStyle::SP_DialogSaveButton, 326, 242);

    // Each call puts its second widget right after its first, so the chain must be set from front
    // to back.
    QWidget::setTabOrder(PDB, AddButton);
    QWidget::setTabOrder(AddButton, EditButton);
    QWidget::setTabOrder(EditButton, TestButton);
    QWidget::setTabOrder(TestButton, NewButton);
    QWidget::setTabOrder(NewButton, OpenButton);
    QWidget::setTabOrder(OpenButton, SaveButton);

    connect(AddButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { AddButtonClick(); }); });
    connect(EditButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { EditButtonClick(); }); });
    // No Guarded here: TestButtonClick has its own, which also covers the direct call in
    // FormCreate.
    connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(); });
    connect(NewButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { NewButtonClick(); }); });
    connect(OpenButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { OpenButtonClick(); }); });
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { Guarded([this] { SaveButtonClick(); }); });
}

void TForm1::BuildOptionsPage() {
    OptionsPage = new QWidget;
    TabbedNotebook1->addTab(OptionsPage, QStringLiteral("Reminder Options"));

    auto group = [this](const QString& caption, int left) {
        auto* box = new QGroupBox(caption, OptionsPage);
        box->setFont(SansFont(11, true));
        box->setGeometry(left, 12, 225, 108);
        return box;
    };
    auto check = [](QGroupBox* box, const QString& caption, int top) {
        auto* item = new QCheckBox(caption, box);
        // Set on the item itself, as it would otherwise inherit the font given to the group box.
        item->setFont(SansFont(13));
        item->setGeometry(14, top, 200, 22);
        return item;
    };
    GroupBox1 = group(QStringLiteral("General Options"), 16);
    FWLoadingBox = check(GroupBox1, QStringLiteral("Furwatch loading"), 22);
    DeadBox = check(GroupBox1, QStringLiteral("Don't test dead pets"), 50);
    TimeAlarmBox = check(GroupBox1, QStringLiteral("Time alarm"), 78);
    GroupBox2 = group(QStringLiteral("Loading Options"), 259);
    BeforeBox = check(GroupBox2, QStringLiteral("Advance Reminders"), 22);
    SameDayBox = check(GroupBox2, QStringLiteral("Same Day Reminders"), 50);
    AfterBox = check(GroupBox2, QStringLiteral("Belated Reminders"), 78);

    auto label = [this](const QString& caption, int left) {
        auto* item = new QLabel(caption, OptionsPage);
        item->setFont(SansFont(11, true));
        item->setGeometry(left, 136, 100, 14);
        return item;
    };
    auto spin = [this](int left) {
        auto* item = new TDaysSpin(OptionsPage);
        item->setGeometry(left, 154, 56, 24);
        return item;
    };
    BeforeLabel = label(QStringLiteral("Days Before"), 32);
    SpinBefore = spin(32);
    AfterLabel = label(QStringLiteral("Days After"), 275);
    SpinAfter = spin(275);

    QWidget::setTabOrder(FWLoadingBox, DeadBox);
    QWidget::setTabOrder(DeadBox, TimeAlarmBox);
    QWidget::setTabOrder(TimeAlarmBox, BeforeBox);
    QWidget::setTabOrder(BeforeBox, SameDayBox);
    QWidget::setTabOrder(SameDayBox, AfterBox);
    QWidget::setTabOrder(AfterBox, SpinBefore);
    QWidget::setTabOrder(SpinBefore, SpinAfter);
}

void TForm1::BuildBlankPage() {
    BlankPage = new QWidget;
    TabbedNotebook1->addTab(BlankPage, QStringLiteral("Blank Page"));
    Label1 = new QLabel(QStringLiteral("This page intentionally left blank."), BlankPage);
    Label1->setFont(ArialFont(13));
    Label1->setGeometry(16, 16, 300, 16); // fixed: measuring the text would load the font now
}

void TForm1::Guarded(const std::function<void()>& handler) {
    RunGuarded(Boxes_, handler);
}

void TForm1::FormCreate() {
    // Each failure is shown and start-up goes on, so the window always opens whole; a missing
    // recorded list starts "Untitled" without a word.
    Guarded([this] {
        // The bare `throw` raises again the exception StartUp is handling, so the inner Guarded
        // gets it with its full type and shows it. This works only while StartUp calls back from
        // inside a catch block; with no exception being handled, `throw` ends the program. The
        // inner Guarded returns normally, so StartUp can go on with its next step.
        StartUp(State, {.SettingsPath = SettingsPath_}, Clock_,
                [this](const Exception&) { Guarded([] { throw; }); });
    });

    // Needs the settings StartUp read, and runs even when that failed, so that the controls match
    // State: FormClose may copy them back over it.
    SettingsToControls();
    Guarded([this] { SLUpdate(); });
    if (State.Settings.TestOnLoad != 0)
        TestButtonClick();
}

// Runs once closeEvent has its consent. A failed save of the settings is shown but does not keep
// the window open.
void TForm1::FormClose() {
    // Options still being edited on their page would otherwise be lost at close.
    if (TabbedNotebook1->currentIndex() == 1)
        ControlsToSettings();
    Guarded([this] { SaveSettings(State.Settings, SettingsPath_); });
}

void TForm1::PTest() {
    BirthdayReminders(State, Clock_, [this](const std::string& message) {
        Boxes_.ShowMessage(FromCp1252(message));
    });
}

void TForm1::TestButtonClick() {
    Guarded([this] { PTest(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The session's end closes through a quit request, after commitData asked.
    bool canClose = Quitting_;
    // canClose is false here and a failure leaves it so: when the user answers Yes and SavePets
    // throws, the error is shown, the window stays and the changes are still in State.
    if (!canClose)
        Guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    FormPaint();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A restored window need not repaint this widget itself, only its children.
    if (event->type() == QEvent::WindowStateChange)
        FormPaint();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // GridEventFilter returns false for every event, so the options filter gets to see each one; a
    // true from either would stop the event before its target.
    if (GridEventFilter(watched, event) || OptionsEventFilter(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace furwatch
