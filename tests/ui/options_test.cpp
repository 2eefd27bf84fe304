// The main window's frame and the "Reminder Options" page: the working copy of the settings,
// page changes by mouse and keyboard, and the day-count spin edits.

#include "core/settings.h"
#include "support/events.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/daysspin.h"
#include "ui/mainwindow.h"
#include "ui/petlistpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Runs the main window on a settings record written to a temporary directory, and checks how that
// record, the option controls and the saved file follow one another. Shown writes the file and
// then builds and shows the window; the tests click tabs and controls, then read
// Document().State().Settings or, after closing, the file. The controls are a working copy, stored
// when the options page is left or the window closes on it. Many tests start from OddSettings,
// whose values 2 and -16 turn into 1 and 1 on storing, so they reveal whether a copy took place.
void WriteSettings(const TTempDir& dir, const TSettings& settings) {
    WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
}

// The fixed-size span needs exactly SettingsRecordSize bytes, so a file of another length yields
// default settings instead of being read.
TSettings ReadSettingsFile(const TTempDir& dir) {
    const std::vector<std::uint8_t> bytes = ReadAll(dir.File("pet.dat"));
    if (bytes.size() != SettingsRecordSize)
        return {};
    return DecodeSettings(
        std::span<const std::uint8_t, SettingsRecordSize>(bytes.data(), SettingsRecordSize));
}

// A record no page ever wrote: a switch byte of 2 and a day count the spin edit cannot show.
TSettings OddSettings() {
    TSettings settings = FirstRunSettings();
    settings.TimeAlarm = 2;
    // As a signed byte 0xF0 is 240 - 256 = -16, which the spin edit shows as its minimum, 1.
    settings.DaysBefore = static_cast<std::int8_t>(0xF0);
    return settings;
}

// The window on `settings`, shown, its clock stopped: no greetings or label changes behind
// the test's back.
std::unique_ptr<TWindow> Shown(const TTempDir& dir, const TSettings& settings) {
    // The record has to be on disk before the window is built on that directory.
    WriteSettings(dir, settings);
    auto w = std::make_unique<TWindow>(dir);
    // Tests that need the clock call Tick() themselves, so the moment of a tick is theirs to
    // choose.
    Find<QTimer>(w->Window, "ClockTimer")->stop();
    w->Window.show();
    return w;
}

// Goes through the tab bar with the mouse and not through setCurrentIndex, so the focus moves as
// it does for a user.
void ClickTab(TMainWindow& form, int index) {
    QTabBar* tabs = Find<QTabWidget>(form, "Notebook")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Steps of a page change script: "0".."2" click that tab, "Left" etc. press the key on the
// tab row.
void RunPageSteps(TMainWindow& form, const QString& steps) {
    QTabBar* tabs = Find<QTabWidget>(form, "Notebook")->tabBar();
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        bool isTab = false;
        // The ok flag tells a tab number from a key name; the value alone could not, since toInt
        // also gives 0 for "Left". The steps "1 Left" click the second tab and then send Left to
        // the tab row, ending on page 0.
        const int tab = step.toInt(&isTab);
        if (isTab) {
            ClickTab(form, tab);
            continue;
        }
        static const QHash<QString, Qt::Key> keys{{"Left", Qt::Key_Left},
                                                  {"Right", Qt::Key_Right},
                                                  {"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down}};
        // An unknown name would otherwise press the default-constructed key. The failure ends this
        // helper, not the test that called it.
        QVERIFY2(keys.contains(step), qPrintable(step));
        QTest::keyClick(tabs, keys.value(step));
    }
}

// A click where the user clicks: on the box itself.
void ClickBox(QCheckBox* box) {
    // The style option is put together by hand because initStyleOption is protected. The style
    // then says where the box is drawn; the middle of the widget will not do, since a check box
    // ignores clicks beyond its box and text.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Finds an arrow button in the spin box's own coordinates. The frame and button symbols are copied
// from the widget because they decide where the style puts the buttons, so a default option could
// give a point beside the button. Both steps are marked as enabled whatever the value, which lets
// the tests also click at 1 and at 10.
QRect SpinButtonRect(QSpinBox* spin, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(spin);
    option.rect = spin->rect();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown |
                         QStyle::SC_SpinBoxEditField;
    option.buttonSymbols = spin->buttonSymbols();
    option.frame = spin->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &option, button, spin);
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void frameAndPages() {
        // Declared before the window, here and in the other tests, so the directory outlives the
        // window that works on its files.
        TTempDir dir;
        const auto w = Shown(dir, FirstRunSettings());
        TMainWindow& f = w->Window;
        QCOMPARE(f.size(), QSize(508, 313));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->geometry(), f.rect());
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->currentIndex(), 0);
        const QStringList captions{"Pet List", "Reminder Options", "Blank Page"};
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Find<QTabWidget>(f, "Notebook")->tabText(i), captions[i]);
        QCOMPARE(Find<QLabel>(f, "BlankPageLabel")->text(),
                 QStringLiteral("This page intentionally left blank."));
    }

    void optionControlsCaptionsFontsAndPlaces() {
        TTempDir dir;
        const auto w = Shown(dir, FirstRunSettings());
        TMainWindow& f = w->Window;
        // The places compared below are those of the page while it is the current one.
        Find<QTabWidget>(f, "Notebook")->setCurrentIndex(1);
        for (QWidget* bold : std::initializer_list<QWidget*>{
                 Find<QGroupBox>(f, "GeneralOptionsGroup"),
                 Find<QGroupBox>(f, "LoadingOptionsGroup"), Find<QLabel>(f, "DaysBeforeLabel"),
                 Find<QLabel>(f, "DaysAfterLabel")}) {
            QVERIFY(bold->font().bold());
            QCOMPARE(bold->font().pixelSize(), 11);
        }
        // The order matches `captions` below, with three boxes for each group, and the index
        // arithmetic in the loop depends on it.
        const QList<QPair<QCheckBox*, QGroupBox*>> boxes{
            {Find<QCheckBox>(f, "TestOnLoadBox"), Find<QGroupBox>(f, "GeneralOptionsGroup")},
            {Find<QCheckBox>(f, "SkipDeadPetsBox"), Find<QGroupBox>(f, "GeneralOptionsGroup")},
            {Find<QCheckBox>(f, "TimeAlarmBox"), Find<QGroupBox>(f, "GeneralOptionsGroup")},
            {Find<QCheckBox>(f, "AdvanceRemindersBox"), Find<QGroupBox>(f, "LoadingOptionsGroup")},
            {Find<QCheckBox>(f, "SameDayRemindersBox"), Find<QGroupBox>(f, "LoadingOptionsGroup")},
            {Find<QCheckBox>(f, "BelatedRemindersBox"), Find<QGroupBox>(f, "LoadingOptionsGroup")}};
        const QStringList captions{"Furwatch loading",   "Don't test dead pets",
                                   "Time alarm",         "Advance Reminders",
                                   "Same Day Reminders", "Belated Reminders"};
        for (int i = 0; i < boxes.size(); ++i) {
            QCheckBox* box = boxes[i].first;
            QCOMPARE(box->text(), captions[i]);
            QCOMPARE(box->parentWidget(), boxes[i].second);
            QVERIFY2(!box->font().bold(), qPrintable(captions[i])); // not the group's bold
            // A child inherits its group's font unless it has one of its own, so the size is
            // checked along with the weight.
            QCOMPARE(box->font().pixelSize(), 13);
            // Indexes 0 and 3 are the first boxes of their groups and have nothing above them; the
            // others must start below the bottom of the box before them.
            if (i % 3 != 0) // one under the other
                QVERIFY(box->y() > boxes[i - 1].first->geometry().bottom());
        }
        QCOMPARE(Find<QGroupBox>(f, "GeneralOptionsGroup")->title(),
                 QStringLiteral("General Options"));
        QCOMPARE(Find<QGroupBox>(f, "LoadingOptionsGroup")->title(),
                 QStringLiteral("Loading Options"));
        QVERIFY(Find<QGroupBox>(f, "GeneralOptionsGroup")->geometry().right() <
                Find<QGroupBox>(f, "LoadingOptionsGroup")->x());
        QCOMPARE(Find<QLabel>(f, "DaysBeforeLabel")->text(), QStringLiteral("Days Before"));
        QCOMPARE(Find<QLabel>(f, "DaysAfterLabel")->text(), QStringLiteral("Days After"));
        for (auto [label, spin] :
             {std::pair{Find<QLabel>(f, "DaysBeforeLabel"), Find<QSpinBox>(f, "DaysBeforeSpin")},
              std::pair{Find<QLabel>(f, "DaysAfterLabel"), Find<QSpinBox>(f, "DaysAfterSpin")}}) {
            // From top to bottom: group, label, spin edit. The last check also makes sure that the
            // spin edit is not cut off by the page.
            QVERIFY(label->y() > Find<QGroupBox>(f, "GeneralOptionsGroup")->geometry().bottom());
            QVERIFY(spin->y() > label->geometry().bottom());
            QVERIFY(Find<QWidget>(f, "ReminderOptionsPage")->rect().contains(spin->geometry()));
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 10);
            QCOMPARE(spin->singleStep(), 1);
            // With wrapping on, a step up from 10 would go to 1.
            QVERIFY(!spin->wrapping());
        }
        QVERIFY(Find<QWidget>(f, "ReminderOptionsPage")
                    ->rect()
                    .contains(Find<QGroupBox>(f, "LoadingOptionsGroup")->geometry()));

        // Tab walks the page in the order of its rows.
        f.activateWindow();
        // Without an active window focusWidget() can be null, and the loop below sends its keys to
        // whatever that returns.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Find<QCheckBox>(f, "TestOnLoadBox")->setFocus();
        const QList<QWidget*> order{
            Find<QCheckBox>(f, "TestOnLoadBox"),       Find<QCheckBox>(f, "SkipDeadPetsBox"),
            Find<QCheckBox>(f, "TimeAlarmBox"),        Find<QCheckBox>(f, "AdvanceRemindersBox"),
            Find<QCheckBox>(f, "SameDayRemindersBox"), Find<QCheckBox>(f, "BelatedRemindersBox"),
            Find<QSpinBox>(f, "DaysBeforeSpin"),       Find<QSpinBox>(f, "DaysAfterSpin")};
        // Starts at 1 because the first box already has the focus; each Tab must land on the next
        // entry.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A spin edit may have the focus itself or in its inner line edit, so a focused child
            // of the expected widget counts as well.
            QVERIFY2(focus == order[i] || focus->parentWidget() == order[i],
                     qPrintable(QString::number(i)));
        }
    }

    // Any switch byte other than 0 shows as ticked, and a day count is read as a signed byte and
    // brought into 1 to 10. So 0xF0 is -16 and shows 1, 0x80 is -128 and shows 1, while 0x7F is
    // 127 and shows 10.
    void controlsFollowTheFileAndSettingsFollowTheControls_data() {
        QTest::addColumn<int>("switchByte");
        QTest::addColumn<int>("daysByte");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("shown");
        QTest::newRow("plain") << 1 << 5 << true << 5;
        QTest::newRow("all off") << 0 << 10 << false << 10;
        QTest::newRow("switch 2, days 0xF0") << 2 << 0xF0 << true << 1;
        QTest::newRow("switch 0xFF, days 0") << 0xFF << 0 << true << 1;
        QTest::newRow("days 11") << 1 << 11 << true << 10;
        QTest::newRow("days 0x7F") << 1 << 0x7F << true << 10;
        QTest::newRow("days 0x80") << 0 << 0x80 << false << 1;
    }

    void controlsFollowTheFileAndSettingsFollowTheControls() {
        QFETCH(int, switchByte);
        QFETCH(int, daysByte);
        QFETCH(bool, ticked);
        QFETCH(int, shown);
        TSettings written = FirstRunSettings();
        // The columns are plain ints so that the rows can be written in hex; the casts turn them
        // into the bytes of the record.
        const auto switchValue = static_cast<std::uint8_t>(switchByte);
        // TestOnLoad stays off: its reminders are no part of this.
        written.TimeAlarm = written.SkipDeadPets = written.AdvanceReminders =
            written.BelatedReminders = written.SameDayReminders = switchValue;
        written.DaysBefore = written.DaysAfter = static_cast<std::int8_t>(daysByte);
        TTempDir dir;
        const auto w = Shown(dir, written);
        TMainWindow& f = w->Window;

        for (QCheckBox* box :
             {Find<QCheckBox>(f, "SkipDeadPetsBox"), Find<QCheckBox>(f, "TimeAlarmBox"),
              Find<QCheckBox>(f, "AdvanceRemindersBox"), Find<QCheckBox>(f, "SameDayRemindersBox"),
              Find<QCheckBox>(f, "BelatedRemindersBox")})
            QCOMPARE(box->isChecked(), ticked);
        QVERIFY(!Find<QCheckBox>(f, "TestOnLoadBox")->isChecked());
        QCOMPARE(Find<QSpinBox>(f, "DaysBeforeSpin")->value(), shown);
        QCOMPARE(Find<QSpinBox>(f, "DaysAfterSpin")->value(), shown);

        ClickTab(f, 1);
        // Showing 0xF0 as 1 must not by itself change the record, or a mere look at the page
        // would.
        QCOMPARE(f.Document().State().Settings,
                 written); // the record keeps its bytes while on the page

        ClickTab(f, 2);
        TSettings stored = written;
        // Leaving the page stores what the controls show and not the original bytes: a switch of 2
        // or 0xFF comes back as 1, and 11 days as 10.
        const std::uint8_t bit = ticked ? 1 : 0;
        stored.TimeAlarm = stored.SkipDeadPets = stored.AdvanceReminders = stored.BelatedReminders =
            stored.SameDayReminders = bit;
        stored.DaysBefore = stored.DaysAfter = static_cast<std::int8_t>(shown);
        QCOMPARE(f.Document().State().Settings, stored);

        // The page was left above, so closing now has to write exactly the record that leaving it
        // produced.
        QVERIFY(f.close());
        QCOMPARE(ReadSettingsFile(dir), stored);
    }

    // `copied` is true just where the steps leave the options page, index 1. Clicking the tab
    // already shown is no page change and copies nothing. The arrow keys go round: "Left Left"
    // runs 0, 2, 1 and stops on the options without leaving them, while "Right Right Right" runs
    // 0, 1, 2, 0 and leaves them on its second step.
    void pageChanges_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("copied");
        QTest::newRow("click Blank Page") << "2" << 2 << false;
        QTest::newRow("Blank Page and back") << "2 0" << 0 << false;
        QTest::newRow("click Reminder Options") << "1" << 1 << false;
        QTest::newRow("Reminder Options to Pet List") << "1 0" << 0 << true;
        QTest::newRow("Reminder Options to Blank Page") << "1 2" << 2 << true;
        QTest::newRow("click the page shown") << "1 1" << 1 << false;
        QTest::newRow("Left from the first") << "Left" << 2 << false;
        QTest::newRow("Up from the first") << "Up" << 2 << false;
        QTest::newRow("Right from the last") << "2 Right" << 0 << false;
        QTest::newRow("Down from the last") << "2 Down" << 0 << false;
        QTest::newRow("Right onto the options") << "Right" << 1 << false;
        QTest::newRow("Left from the options") << "1 Left" << 0 << true;
        QTest::newRow("Up from the options") << "1 Up" << 0 << true;
        QTest::newRow("Right from the options") << "1 Right" << 2 << true;
        QTest::newRow("Down from the options") << "1 Down" << 2 << true;
        QTest::newRow("Left around, past the options") << "Left Left" << 1 << false;
        QTest::newRow("Right all the way round") << "Right Right Right" << 0 << true;
    }

    void pageChanges() {
        QFETCH(QString, steps);
        QFETCH(int, page);
        QFETCH(bool, copied);
        TTempDir dir;
        const auto w = Shown(dir, OddSettings());
        TMainWindow& f = w->Window;
        RunPageSteps(f, steps);
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->currentIndex(), page);
        // The untouched record still holds 2 and -16; once copied, both fields are 1.
        QCOMPARE(int(f.Document().State().Settings.TimeAlarm), copied ? 1 : 2);
        QCOMPARE(int(f.Document().State().Settings.DaysBefore), copied ? 1 : -16);
    }

    void aClickedTabTakesTheFocusForTheArrowKeys() {
        TTempDir dir;
        const auto w = Shown(dir, FirstRunSettings());
        TMainWindow& f = w->Window;
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        ClickTab(f, 2);
        QTabBar* tabs = Find<QTabWidget>(f, "Notebook")->tabBar();
        QVERIFY(tabs->hasFocus());
        // Sent to whichever widget has the focus, so the test fails if the click left it anywhere
        // but on the tab row. From the last page, Right goes round to the first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->currentIndex(), 0);
    }

    // The four key combinations are tried from the tab row, from a check box and from a spin edit,
    // because each of these widgets could handle or pass on a key in its own way.
    void otherKeysAndTheWheelLeaveThePage_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key"); // 0: the wheel, one notch down
        QTest::addColumn<int>("modifiers");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        for (const char* focus : {"tabs", "TestOnLoadBox", "DaysBeforeSpin"}) {
            const QByteArray on = QByteArray(" on ") + focus;
            QTest::newRow("Ctrl+Tab" + on) << focus << int(Qt::Key_Tab) << ctrl;
            // With Shift held, Qt reports the Tab key as Key_Backtab.
            QTest::newRow("Ctrl+Shift+Tab" + on) << focus << int(Qt::Key_Backtab) << ctrlShift;
            QTest::newRow("Ctrl+PageUp" + on) << focus << int(Qt::Key_PageUp) << ctrl;
            QTest::newRow("Ctrl+PageDown" + on) << focus << int(Qt::Key_PageDown) << ctrl;
        }
        QTest::newRow("wheel over the tab row") << "tabs" << 0 << 0;
    }

    void otherKeysAndTheWheelLeaveThePage() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TTempDir dir;
        const auto w = Shown(dir, OddSettings());
        TMainWindow& f = w->Window;
        auto* notebook = Find<QTabWidget>(f, "Notebook");
        // The middle page has a neighbour on either side, so a change in either direction would
        // show.
        ClickTab(f, 1);
        QWidget* target =
            focus == "tabs" ? notebook->tabBar() : Find<QWidget>(f, qPrintable(focus));
        if (key == 0) {
            const QPointF at = notebook->tabBar()->tabRect(1).center();
            // Qt gives the wheel angle in eighths of a degree: 120 is one notch of a usual mouse,
            // and a negative value turns towards the user.
            QWheelEvent wheel(at, notebook->tabBar()->mapToGlobal(at), {}, QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        } else {
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(notebook->currentIndex(), 1);
        // The index alone would miss a page that was left and entered again; the byte 2 would have
        // become 1 by then.
        QCOMPARE(int(f.Document().State().Settings.TimeAlarm), 2); // the page was never left
    }

    void changesReachTheTestAndTheAlarmOnlyWhenThePageIsLeft() {
        TTempDir dir;
        const auto w = Shown(dir, FirstRunSettings());
        TMainWindow& f = w->Window;
        // Born this very second, so the alarm and the same-day reminder both apply.
        f.Document().TableForTests().Pets[1].Name = "Rex";
        // 4 * 365.25 is 1461 whole days, four years with their leap day, so the birth falls on the
        // same calendar day and at the same time of day as the test's clock.
        f.Document().TableForTests().Pets[1].BirthDate = w->Clock.Moment - 4 * 365.25;

        ClickTab(f, 1);
        ClickBox(Find<QCheckBox>(f, "TimeAlarmBox"));
        ClickBox(Find<QCheckBox>(f, "SameDayRemindersBox"));
        // One click toggles a box, so this also shows that both were off in the first-run
        // settings.
        QVERIFY(Find<QCheckBox>(f, "TimeAlarmBox")->isChecked() &&
                Find<QCheckBox>(f, "SameDayRemindersBox")->isChecked());
        // The boxes are ticked but the page is still open, so the clock and the test go by the old
        // settings and say nothing.
        f.BirthdayClock().Tick();
        f.RunReminderTest();
        QCOMPARE(w->Boxes.Messages, QStringList());

        // Leaving the page is the one thing that differs between the two runs; the clock has not
        // moved.
        ClickTab(f, 0);
        f.BirthdayClock().Tick();
        f.RunReminderTest();
        QCOMPARE(w->Boxes.Messages,
                 (QStringList{"HAPPY BIRTHDAY REX!!", "Today is Rex's birthday!"}));
        // Changed options are not changes to the pets, so they must not mark the document as
        // modified.
        QVERIFY(!f.Document().State().Modified);
    }

    void closingOnTheOptionsPageKeepsWhatItShows() {
        TTempDir dir;
        const auto w = Shown(dir, OddSettings());
        TMainWindow& f = w->Window;
        // The window is closed from this page with no tab change before it, so closing has to do
        // the copying itself.
        ClickTab(f, 1);
        ClickBox(Find<QCheckBox>(f, "TestOnLoadBox"));
        // The first-run value is 1, so one step gives the 2 expected in the file.
        QTest::keyClick(Find<QSpinBox>(f, "DaysAfterSpin"), Qt::Key_Up);
        QVERIFY(f.close());

        TSettings expected = OddSettings();
        // These two were never touched by the test, but the whole page is stored, so their odd
        // values turn into what the controls showed.
        expected.TimeAlarm = 1;
        expected.DaysBefore = 1;
        expected.TestOnLoad = 1;
        expected.DaysAfter = 2;
        QCOMPARE(ReadSettingsFile(dir), expected);
    }

    void aRefusedCloseChangesNothing() {
        TTempDir dir;
        const auto w = Shown(dir, OddSettings());
        TMainWindow& f = w->Window;
        // The raw bytes are kept, since a decoded record could hide that the file had been
        // rewritten.
        const std::vector<std::uint8_t> before = ReadAll(dir.File("pet.dat"));
        ClickTab(f, 1);
        ClickBox(Find<QCheckBox>(f, "TestOnLoadBox"));
        // Marks the pet table as changed so that closing asks first. The answer must be in place
        // before close(), which takes it from the fake box.
        f.Document().TableForTests().Modified = true;
        w->Boxes.Answers = {TAnswer::Cancel};
        QVERIFY(!f.close());
        QCOMPARE(w->Boxes.Warnings.size(), 1);
        QVERIFY(f.isVisible());
        // The ticked box and the corrected odd values must not reach the record when the close is
        // cancelled. A copy made before the question would show here as 1 in place of 2.
        QCOMPARE(f.Document().State().Settings, OddSettings());
        QCOMPARE(ReadAll(dir.File("pet.dat")), before);
        QCOMPARE(Find<QTabWidget>(f, "Notebook")->currentIndex(), 1);
    }

    // `beeps` tells whether the refusal is signalled. Typing and deleting keys emit Refused, while
    // the shortcuts for paste and cut are ignored without it.
    void spinEditsRefuseTypingPastingAndCutting_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("beeps");
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << true;
        QTest::newRow("keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << true;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << true;
        QTest::newRow("capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true;
        QTest::newRow("minus") << int(Qt::Key_Minus) << 0 << true;
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << true;
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << false;
        QTest::newRow("shift insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false;
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << false;
    }

    void spinEditsRefuseTypingPastingAndCutting() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, beeps);
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.DaysAfter = 3;
        const auto w = Shown(dir, settings);
        TMainWindow& f = w->Window;
        ClickTab(f, 1);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Find<QSpinBox>(f, "DaysAfterSpin")->setFocus();
        // Differs from the 3 in the spin edit, so a paste would change the value, and a cut would
        // put "3" on the clipboard.
        QApplication::clipboard()->setText(QStringLiteral("7"));
        auto* spin = qobject_cast<TDaysSpin*>(Find<QSpinBox>(f, "DaysAfterSpin"));
        QVERIFY(spin);
        // TDaysSpin's own signal is needed here, hence the cast from the QSpinBox that was looked
        // up by name.
        QSignalSpy refused(spin, &TDaysSpin::Refused);

        auto* edit = Find<QSpinBox>(f, "DaysAfterSpin")->findChild<QLineEdit*>();
        QVERIFY(edit);
        // Once with the number selected, once with the cursor behind it.
        edit->selectAll();
        QTest::keyClick(Find<QSpinBox>(f, "DaysAfterSpin"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        edit->end(false);
        QTest::keyClick(Find<QSpinBox>(f, "DaysAfterSpin"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));

        // One refusal for each of the two key presses.
        QCOMPARE(refused.count(), beeps ? 2 : 0);
        QCOMPARE(Find<QSpinBox>(f, "DaysAfterSpin")->value(), 3);
        QCOMPARE(Find<QSpinBox>(f, "DaysAfterSpin")->text(), QStringLiteral("3"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("7"));
        // Leaving the page stores the spin edit's value, so this would catch a change that its
        // text did not show.
        ClickTab(f, 0);
        QCOMPARE(int(f.Document().State().Settings.DaysAfter), 3);
    }

    // Where `times` exceeds the room left, the surplus steps must do nothing: from 9, three Ups
    // give 10, 10 and 10.
    void spinEditsStepByOneAndStopAtTheEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("value");
        QTest::newRow("Up") << 4 << "Up" << 1 << 5;
        QTest::newRow("Down") << 4 << "Down" << 1 << 3;
        QTest::newRow("Up stops at 10") << 9 << "Up" << 3 << 10;
        QTest::newRow("Down stops at 1") << 2 << "Down" << 3 << 1;
        QTest::newRow("up button") << 4 << "up button" << 2 << 6;
        QTest::newRow("down button") << 4 << "down button" << 2 << 2;
        QTest::newRow("up button at 10") << 10 << "up button" << 1 << 10;
        QTest::newRow("down button at 1") << 1 << "down button" << 1 << 1;
        // Only one step at a time.
        QTest::newRow("PageUp") << 4 << "PageUp" << 1 << 4;
        QTest::newRow("PageDown") << 4 << "PageDown" << 1 << 4;
        QTest::newRow("wheel") << 4 << "wheel" << 1 << 4;
        // A Qt spin box normally takes ten steps with Ctrl held, which from 2 would end at the
        // maximum. The start at 2 keeps that apart from the single step to 3.
        QTest::newRow("Ctrl+Up") << 2 << "Ctrl+Up" << 1 << 3;
        QTest::newRow("Ctrl+up button") << 2 << "Ctrl+up button" << 1 << 3;
    }

    void spinEditsStepByOneAndStopAtTheEnds() {
        QFETCH(int, start);
        QFETCH(QString, how);
        QFETCH(int, times);
        QFETCH(int, value);
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.DaysBefore = static_cast<std::int8_t>(start);
        const auto w = Shown(dir, settings);
        TMainWindow& f = w->Window;
        ClickTab(f, 1);
        QSpinBox* spin = Find<QSpinBox>(f, "DaysBeforeSpin");
        for (int i = 0; i < times; ++i) {
            if (how == "Up")
                QTest::keyClick(spin, Qt::Key_Up);
            else if (how == "Down")
                QTest::keyClick(spin, Qt::Key_Down);
            else if (how == "Ctrl+Up")
                QTest::keyClick(spin, Qt::Key_Up, Qt::ControlModifier);
            else if (how == "Ctrl+up button")
                QTest::mouseClick(spin, Qt::LeftButton, Qt::ControlModifier,
                                  SpinButtonRect(spin, QStyle::SC_SpinBoxUp).center());
            else if (how == "PageUp")
                QTest::keyClick(spin, Qt::Key_PageUp);
            else if (how == "PageDown")
                QTest::keyClick(spin, Qt::Key_PageDown);
            else if (how == "up button" || how == "down button")
                QTest::mouseClick(spin, Qt::LeftButton, {},
                                  SpinButtonRect(spin, how == "up button" ? QStyle::SC_SpinBoxUp
                                                                          : QStyle::SC_SpinBoxDown)
                                      .center());
            else if (how == "wheel") {
                // The same notch as in the tab row test but turned up, so a spin edit that
                // listened to the wheel would show 5.
                const QPointF at = spin->rect().center();
                QWheelEvent wheel(at, spin->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(spin, &wheel);
            }
        }
        // Both are compared because the text in the line edit is kept apart from the number.
        QCOMPARE(spin->value(), value);
        QCOMPARE(spin->text(), QString::number(value));
    }

    void aHeldButtonRepeatsAndStopsAtTheEnd() {
        TTempDir dir;
        const auto w = Shown(dir, FirstRunSettings());
        TMainWindow& f = w->Window;
        ClickTab(f, 1);
        QSpinBox* spin = Find<QSpinBox>(f, "DaysAfterSpin");
        QList<int> values;
        // Records each new value after the starting 1, so a skipped number or a step past the end
        // would appear in the list.
        connect(spin, &QSpinBox::valueChanged, spin, [&](int value) { values << value; });
        // The repeat is a timer of the spin box's own; the tick that finds it at 10 is the
        // one that would wrap.
        TEventCount ticksAtTen(*spin, QEvent::Timer, [spin] { return spin->value() == 10; });
        const QPoint up = SpinButtonRect(spin, QStyle::SC_SpinBoxUp).center();
        QTest::mousePress(spin, Qt::LeftButton, {}, up);
        // The button stays down while this runs the event loop, which is what lets the repeat
        // timer fire. Ten seconds is a limit, not a fixed wait.
        QTRY_VERIFY_WITH_TIMEOUT(ticksAtTen.Count > 0, 10000);
        QCOMPARE(values, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10})); // still held: no wrap to 1
        // Released before the page changes, so that no further repeat can run while the value is
        // being stored.
        QTest::mouseRelease(spin, Qt::LeftButton, {}, up);
        ClickTab(f, 0);
        QCOMPARE(int(f.Document().State().Settings.DaysAfter), 10);
    }
};

QTEST_MAIN(TestOptions)
#include "options_test.moc"
