// Start-up, close and the reminder test of the main window, and the real boxes.

#include "core/error.h"
#include "core/pet.h"
#include "core/settings.h"
#include "support/entries.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/window.h"
#include "ui/boxes.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/messagetext.h"
#include "ui/peteditdialog.h"
#include "ui/petlistpage.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <new>
#include <sys/stat.h>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// A desktop palette with light text on dark grey.
QPalette DarkPalette() {
    // QPalette works the remaining roles out from this one button colour. The lines below set the
    // text roles to white explicitly and make the base a darker grey than the rest.
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

// The palette a window of `kind` shows; boxes are closed again at once.
QPalette ShownPalette(const QString& kind, TMainWindow& window) {
    // The first three kinds are widgets the window already owns, so their palette can be read
    // without opening anything. Every other kind falls through to a real modal box.
    if (kind == "main window")
        return window.palette();
    if (kind == "grid")
        return Grid(window)->palette();
    if (kind == "edit dialog")
        return window.EditDialog().palette();
    QPalette shown;
    // The handler has to be registered before the box opens, because the call that opens a box
    // returns only once the box is closed. It copies the palette out while the box still exists
    // and then ends it with done(0), which lets ShownPalette go on.
    OnNextModal([&](QWidget* box) {
        shown = box->palette();
        qobject_cast<QDialog*>(box)->done(0);
    });
    // Any kind not matched above or by the two tests below, such as "prompt", opens the warning
    // box. A new kind that is misspelt in the data rows would therefore be tested as the prompt.
    TQtBoxes boxes;
    if (kind == "message box")
        boxes.ShowMessage(QStringLiteral("Rex"));
    else if (kind == "error box")
        boxes.ShowError(QStringLiteral("Disk full"));
    else
        boxes.AskWarning(QStringLiteral("Save your changes before leaving?"));
    return shown;
}

} // namespace

// Runs the main window against fake boxes and files in a temporary folder, then the real Qt boxes
// on their own. A slot whose name ends in _data supplies the rows that the slot of the same name
// fetches with QFETCH. Window tests make their own TTempDir, so settings written at close by one
// cannot reach the next. Tests of real boxes register a handler with OnNextModal first, since
// opening a box blocks until that handler closes it, and compare the values it collected
// afterwards.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void firstRunMakesOneNewEntryAndWritesSettingsAtClose() {
        TTempDir dir;
        TWindow w(dir);
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(w.Window.Document().State().PetCount, 1);
        // Entries are counted from 1, so with a PetCount of 1 the sole entry is Pets[1].
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("New"));
        QCOMPARE(w.Window.Document().State().Pets[1].Source, std::string("Wuffle's Pets"));
        QCOMPARE(w.Window.Document().State().Settings.FileName, std::string("Untitled"));
        // The entry made at start-up is not an unsaved change.
        QVERIFY(!w.Window.Document().State().Modified);
        for (QCheckBox* box : {Find<QCheckBox>(w.Window, "TestOnLoadBox"),
                               Find<QCheckBox>(w.Window, "SkipDeadPetsBox"),
                               Find<QCheckBox>(w.Window, "TimeAlarmBox"),
                               Find<QCheckBox>(w.Window, "AdvanceRemindersBox"),
                               Find<QCheckBox>(w.Window, "SameDayRemindersBox"),
                               Find<QCheckBox>(w.Window, "BelatedRemindersBox")})
            QVERIFY(!box->isChecked());
        // Both boxes show 1 although the file expected below holds nothing but zeros after the
        // name. Closing must therefore not write the displayed values back.
        QCOMPARE(Find<QSpinBox>(w.Window, "DaysBeforeSpin")->value(), 1);
        QCOMPARE(Find<QSpinBox>(w.Window, "DaysAfterSpin")->value(), 1);

        w.Window.show();
        QVERIFY(w.Window.close());
        // The settings file is 264 bytes long. Byte 0 holds the length of the name, 8, bytes 1 to
        // 8 hold the letters of "Untitled", and bytes 9 to 263 stay zero. Comparing the whole file
        // also catches stray bytes left behind the name.
        std::vector<std::uint8_t> expected(264, 0);
        expected[0] = 8;
        for (int i = 0; i < 8; ++i)
            expected[1 + i] = static_cast<std::uint8_t>("Untitled"[i]);
        QCOMPARE(ReadAll(dir.File("pet.dat")), expected);
    }

    // Each row gives the sizes of the two files and what start-up must make of them: the error
    // shown, if any, the number of entries and the file name kept.
    void damagedFilesAtStartUp_data() {
        QTest::addColumn<int>("settingsSize");
        QTest::addColumn<int>("listSize");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("petCount");
        QTest::addColumn<QString>("fileName");
        // -1: no such file.
        QTest::newRow("short settings")
            << 100 << -1 << "Read beyond end of file" << 1 << "Untitled";
        // The 36 bytes beyond 264 are ignored without an error. The list the settings name does
        // not exist here, so the window falls back to one new entry under "Untitled", also without
        // an error.
        QTest::newRow("long settings") << 300 << -1 << "" << 1 << "Untitled";
        QTest::newRow("list deleted") << 264 << -1 << "" << 1 << "Untitled";
        QTest::newRow("list ends in a record")
            << 264 << 1000 << "Read beyond end of file" << 1 << "Untitled";
        // An empty list file is a valid list of no entries, unlike a missing one: its name is kept
        // and no new entry is made.
        QTest::newRow("empty list") << 264 << 0 << "" << 0 << "list.pet";
    }

    void damagedFilesAtStartUp() {
        QFETCH(int, settingsSize);
        QFETCH(int, listSize);
        QFETCH(QString, error);
        QFETCH(int, petCount);
        QFETCH(QString, fileName);
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.FileName = dir.File("list.pet");
        std::vector<std::uint8_t> bytes = SettingsFileBytes(settings);
        // Cuts the 264 bytes down to 100 or pads them to 300. The 0xAA filler is used only when
        // the file grows.
        bytes.resize(static_cast<std::size_t>(settingsSize), 0xAA);
        WriteAll(dir.File("pet.dat"), bytes);
        // The -1 for "no such file" must not reach the cast, where it would turn into an enormous
        // size. The vector is then empty and is not written, which keeps a missing list apart from
        // one of 0 bytes.
        std::vector<std::uint8_t> list(listSize < 0 ? 0 : static_cast<std::size_t>(listSize), 7);
        if (listSize >= 0)
            WriteAll(dir.File("list.pet"), list);

        TWindow w(dir);
        QCOMPARE(w.Boxes.Errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(int(w.Window.Document().State().PetCount), petCount);
        // "Untitled" is a bare name, while a real list is recorded with its full path in the
        // temporary folder.
        const std::string expectedName =
            fileName == "Untitled" ? std::string("Untitled") : dir.File(fileName.toStdString());
        QCOMPARE(w.Window.Document().State().Settings.FileName, expectedName);
        if (listSize >= 0)
            QCOMPARE(ReadAll(dir.File("list.pet")), list); // a damaged list is left alone

        w.Window.show();
        QVERIFY(w.Window.close());
        // Closing writes a complete file whatever was found at start-up, so the short one grows
        // back to 264 bytes and the long one shrinks to it.
        QCOMPARE(ReadAll(dir.File("pet.dat")).size(), std::size_t(264));
    }

    void filesThatAreNotOrdinaryCountAsMissingAtStartUp_data() {
        QTest::addColumn<QString>("settings"); // "dir", "fifo" or "file"
        QTest::addColumn<QString>("list");     // "dir", "fifo" or "none"
        QTest::newRow("pet.dat a folder") << "dir"
                                          << "none";
        QTest::newRow("pet.dat a FIFO") << "fifo"
                                        << "none";
        QTest::newRow("list a folder") << "file"
                                       << "dir";
        QTest::newRow("list a FIFO") << "file"
                                     << "fifo";
    }

    void filesThatAreNotOrdinaryCountAsMissingAtStartUp() {
        QFETCH(QString, settings);
        QFETCH(QString, list);
        TTempDir dir;
        const std::string settingsPath = dir.File("pet.dat");
        const std::string listPath = dir.File("list.pet");
        // Makes a folder or a FIFO at the path. For "none" it does nothing, so the path stays
        // unused.
        const auto make = [](const QString& kind, const std::string& path) {
            if (kind == "dir")
                QVERIFY(mkdir(path.c_str(), 0755) == 0);
            else if (kind == "fifo")
                QVERIFY(mkfifo(path.c_str(), 0644) == 0);
        };
        if (settings == "file") {
            TSettings recorded = FirstRunSettings();
            recorded.FileName = listPath;
            // A mark that shows whether pet.dat was read: the box checked at the end is on only
            // when the settings came from an ordinary file.
            recorded.TestOnLoad = 1;
            WriteAll(settingsPath, SettingsFileBytes(recorded));
        } else {
            make(settings, settingsPath);
        }
        make(list, listPath);

        TWindow w(dir); // a FIFO opened for reading would hang here
        // Being treated as missing means no error box at all, in contrast to a damaged file, which
        // is reported.
        QCOMPARE(w.Boxes.Errors, QStringList());
        QCOMPARE(w.Window.Document().State().Settings.FileName, std::string("Untitled"));
        QCOMPARE(w.Window.Document().State().PetCount, 1);
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("New"));
        QCOMPARE(Find<QCheckBox>(w.Window, "TestOnLoadBox")->isChecked(), settings == "file");
    }

    // Values the controls cannot show must survive a run in which the user does not touch them.
    void oddSettingsBytesAreKeptUntilThePageIsLeft() {
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        // Neither 0 nor 1, yet the check box must show it as checked.
        settings.TimeAlarm = 2;
        // As a signed byte, 0xF0 is 240 - 256 = -16. The spin box shows 1 for it, while the
        // document keeps -16.
        settings.DaysBefore = static_cast<std::int8_t>(0xF0);
        WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
        TWindow w(dir);
        QVERIFY(Find<QCheckBox>(w.Window, "TimeAlarmBox")->isChecked());
        QCOMPARE(Find<QSpinBox>(w.Window, "DaysBeforeSpin")->value(), 1);
        QCOMPARE(int(w.Window.Document().State().Settings.DaysBefore), -16);
        w.Window.show();
        QVERIFY(w.Window.close());
        // The file must come back byte for byte. Had closing copied the controls into the
        // settings, the -16 would have been replaced by the 1 on display.
        QCOMPARE(ReadAll(dir.File("pet.dat")), SettingsFileBytes(settings));
    }

    void aSettingsFileWithoutWriteBitsIsKeptAtClose() {
        TTempDir dir;
        const std::vector<std::uint8_t> before = SettingsFileBytes(FirstRunSettings());
        WriteAll(dir.File("pet.dat"), before);
        // The bits are removed after the file is written, as WriteAll needs them itself.
        QVERIFY(chmod(dir.File("pet.dat").c_str(), 0444) == 0);
        TWindow w(dir);
        // Makes the settings in memory differ from the file. Without this, a write that did go
        // through would leave the same bytes and the last comparison would prove nothing.
        w.Window.Document().TableForTests().Settings.TimeAlarm = 1;
        w.Window.show();
        QVERIFY(w.Window.close()); // the program still ends
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("File access denied")});
        QCOMPARE(ReadAll(dir.File("pet.dat")), before);
    }

    // Drives a TListDocument directly, with a plain widget in place of the main window. Failures
    // reach the caller as a returned list or as an exception, and the fake boxes must stay empty
    // throughout.
    void theDocumentLeavesShowingItsFailuresToTheWindow() {
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.FileName = dir.File("list.pet");
        WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
        WriteAll(dir.File("list.pet"), std::vector<std::uint8_t>(1000, 7)); // ends in a record
        // Mode 0444 still allows reading, so start-up learns the list's name from pet.dat and only
        // the later WriteSettings fails.
        QVERIFY(chmod(dir.File("pet.dat").c_str(), 0444) == 0);
        QWidget window;
        TFakeBoxes boxes;
        TFixedClock clock(March10At14);
        TListDocument document(boxes, clock, HostFileSystem(), TSettingsPlace(dir.File("pet.dat")),
                               &window);
        // Start-up's failures come back in turn, as start-up went on after each.
        QCOMPARE(document.LoadAtStart(dir.File("gone.pet")),
                 (QStringList{"File not found", "Read beyond end of file"}));
        QCOMPARE(document.Settings().FileName, std::string(UntitledName));
        QCOMPARE(int(document.State().PetCount), 1);
        QVERIFY_THROWS_EXCEPTION(EInOutError, document.WriteSettings());
        QVERIFY(boxes.Errors.isEmpty());
    }

    void testOnLoadShowsTheRemindersDuringStartUp() {
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.FileName = dir.File("list.pet");
        settings.TestOnLoad = 1;
        settings.SameDayReminders = 1;
        WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
        // Only Rex's date matches the clock's day. Tom's falls a day later, and as only same-day
        // reminders are switched on here, he gets no message although both entries are loaded.
        WriteAll(
            dir.File("list.pet"),
            ListFileBytes({Pet("Rex", 728728.5), Pet("Tom", 728729.5)})); // 10 and 11 March 1996
        TWindow w(dir);
        QCOMPARE(w.Boxes.Messages, QStringList{"Today is Rex's birthday!"});
        QCOMPARE(w.Window.Document().State().PetCount, 2);
    }

    void startUpRunsItsStepsInOrder_data() {
        QTest::addColumn<bool>("testOnLoad");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("tests");
        QTest::newRow("test on loading") << true << "" << 1;
        QTest::newRow("the word test") << false << "test" << 1;
        // Two reasons to test still give a single run, so the user does not see the same reminder
        // twice.
        QTest::newRow("the word test after a test on loading") << true << "test" << 1;
        QTest::newRow("neither") << false << "" << 0;
    }

    void startUpRunsItsStepsInOrder() {
        QFETCH(bool, testOnLoad);
        QFETCH(QString, command);
        QFETCH(int, tests);
        TTempDir dir;
        TSettings settings = FirstRunSettings();
        settings.FileName = dir.File("list.pet");
        settings.TestOnLoad = testOnLoad ? 1 : 0;
        settings.SameDayReminders = 1;
        WriteAll(dir.File("pet.dat"), SettingsFileBytes(settings));
        WriteAll(dir.File("list.pet"), ListFileBytes({Pet("Rex", 728728.5)})); // 10 March 1996
        TFakeBoxes boxes;
        TFixedClock clock(March10At14);
        // The window is built directly here, because OnMessage has to be set between construction
        // and Start, which runs the reminder test.
        TMainWindow window(boxes, clock, HostFileSystem(), TDateTimeForm{}, dir.File("pet.dat"));
        QStringList seen;
        // Runs in the middle of Start, at the moment a reminder is shown, and records how far
        // start-up has come. The finished strings are compared after Start returns.
        boxes.OnMessage = [&](const QString&) {
            // The clock already ticks, the grid shows the list and the editor is not made yet.
            const QWidgetList windows = QApplication::topLevelWidgets();
            // The editor is looked for among the top-level widgets because it is not a Qt child of
            // the main window, so a search from the window would miss it.
            const bool editor = std::any_of(windows.begin(), windows.end(), [](QWidget* w) {
                return w->objectName() == QLatin1String("PetEditDialog");
            });
            seen << QStringLiteral("timer %1 grid %2 editor %3")
                        .arg(Find<QTimer>(window, "ClockTimer")->isActive())
                        .arg(CellText(window, 1, 0))
                        .arg(editor);
        };
        window.Start(command.toStdString());
        // A list of as many copies as tests are expected. For the "neither" row that is 0 copies,
        // an empty list.
        QCOMPARE(boxes.Messages, QStringList(tests, QStringLiteral("Today is Rex's birthday!")));
        // Nobody asked for them: they may open while the user types.
        QCOMPARE(boxes.Openings, std::vector<TOpening>(std::size_t(tests), TOpening::Unasked));
        QCOMPARE(seen, QStringList(tests, QStringLiteral("timer 1 grid Rex editor 0")));
        QCOMPARE(window.EditDialog().objectName(), QStringLiteral("PetEditDialog"));
        QVERIFY(!window.EditDialog().parent()); // owned by the window, not a Qt child of it

        // The word test queues the end: the next event loop ends at its first turn.
        if (command == "test") {
            // Keeps a failure from hanging the run. If no end was queued, exec would not return by
            // itself, so after 3 seconds this timer ends it with 7, which fails the comparison
            // with 0. A quit called before the loop runs would have no effect, which is why it has
            // to be queued.
            QTimer stuck;
            stuck.setSingleShot(true);
            connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(7); });
            stuck.start(3000);
            QCOMPARE(QCoreApplication::exec(), 0);
        }
    }

    void testButtonRunsTheReminderTest() {
        TTempDir dir;
        // Day 730189 is 1461 days after the 728728 used for 10 March 1996, that is four years with
        // one leap day, so it is 10 March 2000.
        TWindow w(dir, {.Now = 730189.0}); // the new entry is born now: same day, if asked
        w.Window.Document().TableForTests().Settings.SameDayReminders = 1;
        QTest::mouseClick(Find<QPushButton>(w.Window, "TestButton"), Qt::LeftButton);
        QCOMPARE(w.Boxes.Messages, QStringList{"Today is New's birthday!"});
        // The same reminder counts as asked for when it comes from the button, but as unasked when
        // start-up shows it.
        QCOMPARE(w.Boxes.Openings, std::vector<TOpening>{TOpening::Asked});
    }

    void aFailedReminderTestIsThrownAndTheButtonShowsIt() {
        TWindow w({.Now = 0.5}); // a clock before day 1 gives no year to form
        w.Fill({Pet("Rex")});
        // Called directly, the test lets the exception out and shows nothing. Clicked through the
        // button, the same failure ends up in an error box, so catching is the button's task and
        // not RunReminderTest's.
        QVERIFY_THROWS_EXCEPTION(EConvertError, w.Window.RunReminderTest());
        QVERIFY(w.Boxes.Errors.isEmpty());
        QTest::mouseClick(Find<QPushButton>(w.Window, "TestButton"), Qt::LeftButton);
        QCOMPARE(w.Boxes.Errors, QStringList{"Invalid argument to date encode"});
    }

    void ownWindowsKeepTheStandardLightPalette_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        // Six kinds under two palettes make twelve rows, named for example "grid, dark desktop".
        for (const char* kind :
             {"main window", "grid", "edit dialog", "message box", "error box", "prompt"}) {
            QTest::addRow("%s, dark desktop", kind) << kind << true;
            QTest::addRow("%s, default palette", kind) << kind << false;
        }
    }

    void ownWindowsKeepTheStandardLightPalette() {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        const QPalette desktop = QApplication::palette();
        // The application palette is shared by all tests, and a failing QCOMPARE returns from the
        // slot at once. The guard puts the palette back on that path too; otherwise the next row
        // would take the dark one for the desktop's.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        // The dark palette must be in place before the window is built, as it would be on a dark
        // desktop.
        if (dark)
            QApplication::setPalette(DarkPalette());
        TTempDir dir;
        TWindow w(dir);
        const QPalette shown = ShownPalette(kind, w.Window);
        // Under the default palette the standard one is what the windows had anyway.
        const QPalette expected = dark ? QApplication::style()->standardPalette() : desktop;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button,
                                               QPalette::ButtonText, QPalette::Highlight})
            QCOMPARE(shown.color(role), expected.color(role));
        if (kind != "grid" && kind != "edit dialog") // those two draw their text black
            QCOMPARE(shown.color(QPalette::WindowText), expected.color(QPalette::WindowText));
        // The grid's text is plain black under either palette, whatever the palette's own text
        // colour.
        QCOMPARE(shown.color(QPalette::Text),
                 kind == "grid" ? QColor(Qt::black) : expected.color(QPalette::Text));
    }

    void realMessageBoxIsPlainBoldAndClosesOnEnter() {
        TQtBoxes boxes;
        // The handler fills these while the box is open, since its widgets cannot be relied on
        // once ShowMessage has returned.
        QString caption, shown;
        bool bold = false;
        int buttons = 0;
        OnNextModal([&](QWidget* box) {
            caption = box->windowTitle();
            auto* label = box->findChild<QLabel*>(QStringLiteral("MessageText"));
            QVERIFY(label);
            shown = label->text();
            bold = label->font().bold();
            QCOMPARE(label->textFormat(), Qt::PlainText);
            buttons = box->findChildren<QPushButton*>().size();
            QCOMPARE(box->findChild<QPushButton*>()->text(), QStringLiteral("&OK"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The tags must appear as typed. If the label took the text for rich text, a pet's name
        // containing markup would change how the message looks.
        boxes.ShowMessage(QStringLiteral("<b>Rex</b>"));
        // The message box is titled with the running program's name, here the test's, whereas the
        // error box has the fixed title "Furwatch".
        QCOMPARE(caption, QStringLiteral("ui_mainwindow_test"));
        QCOMPARE(shown, QStringLiteral("<b>Rex</b>"));
        QVERIFY(bold);
        QCOMPARE(buttons, 1);
    }

    void realMessageBoxWrapsAtHalfTheScreen() {
        TQtBoxes boxes;
        int width = 0, lines = 0, half = 0;
        OnNextModal([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("MessageText"));
            QVERIFY(label);
            half = box->screen()->geometry().width() / 2;
            width = label->width();
            // Whole lines only: the integer division drops the few pixels the label has to spare.
            lines = label->height() / QFontMetrics(label->font()).lineSpacing();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        boxes.ShowMessage(QStringLiteral("Fluffy ").repeated(200));
        // A wrapped line ends at a word, so the label may be somewhat narrower than half the
        // screen. On a screen 800 pixels wide, half is 400 and widths from 341 to 402 pass. The
        // lower bound catches a box that wraps far too early.
        QVERIFY2(width <= half + 2 && width > half - 60, qPrintable(QString::number(width)));
        QVERIFY(lines > 2);
    }

    void realMessageBoxBreaksAWordLongerThanTheLine() {
        TQtBoxes boxes;
        int width = 0, boxWidth = 0, lines = 0, half = 0;
        QString shown;
        OnNextModal([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("MessageText"));
            QVERIFY(label);
            half = box->screen()->geometry().width() / 2;
            width = label->width();
            boxWidth = box->width();
            shown = label->text();
            lines = label->height() / QFontMetrics(label->font()).lineSpacing();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The 250 letters have no space between them, so wrapping at words alone would leave one
        // line far wider than half the screen.
        const QString message = QStringLiteral("Today is ") + QString(250, u'W') + "'s birthday!";
        boxes.ShowMessage(message);
        QVERIFY2(width <= half + 2 && width > half - 60, qPrintable(QString::number(width)));
        // The box is checked as well as the label, as a long word could still stretch the window
        // around a label of the right width.
        QVERIFY2(boxWidth < half + 60, qPrintable(QString::number(boxWidth)));
        QVERIFY(lines >= 3);
        // The break may exist in the drawing only. The label's text must come back without added
        // line breaks or other characters.
        QCOMPARE(shown, message);
    }

    void realMessageBoxLeavesRoomForItsCaption() {
        TQtBoxes boxes;
        int width = 0, captionWidth = 0;
        OnNextModal([&](QWidget* box) {
            width = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        boxes.ShowMessage(QStringLiteral("Rex"));
        // A caption of no width would make the next check pass for a box that leaves no room for a
        // title.
        QVERIFY(captionWidth > 0);
        // The same room as the error box and the prompt leave.
        QVERIFY2(width >= captionWidth + 160, qPrintable(QString::number(width)));
    }

    void messageTextDrawsWhatAWrappingLabelDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "Today is Rex's birthday!";
        QTest::newRow("many lines") << QStringLiteral("Fluffy ").repeated(200);
        QTest::newRow("a line break") << "Rex\nis 3 year(s) old.";
    }

    // Holds TMessageText to QLabel's own drawing: for text that a wrapping label can handle, the
    // two must look identical.
    void messageTextDrawsWhatAWrappingLabelDraws() {
        QFETCH(QString, text);
        const QFont bold = SansFont(11, true);
        const int wrapWidth = 640;
        TMessageText own(text, bold, wrapWidth, nullptr);
        QLabel plain;
        plain.setFont(bold);
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        plain.setText(text);
        // The height of 100000 is there so that only the width limits the layout, and the result
        // is the space the wrapped text needs.
        const QRect needed =
            QFontMetrics(bold).boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text);
        // The 2 extra pixels each way match the size TMessageText gives itself, which the next
        // line checks. Images of different sizes could not be equal.
        plain.setFixedSize(needed.width() + 2, needed.height() + 2);
        QCOMPARE(own.size(), plain.size());
        // Compares every pixel. Neither widget has to be shown, as grab renders it off screen.
        QCOMPARE(own.grab().toImage(), plain.grab().toImage());
    }

    void realErrorBoxAddsAFullStopUnderTheProgramTitle_data() {
        QTest::addColumn<bool>("outOfMemory");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a failure's message") << false << "Disk full.";
        QTest::newRow("memory ran out") << true << "Out of memory.";
    }

    void realErrorBoxAddsAFullStopUnderTheProgramTitle() {
        QFETCH(bool, outOfMemory);
        QFETCH(QString, expected);
        TQtBoxes boxes;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int width = 0, captionWidth = 0;
        OnNextModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            QVERIFY(message);
            caption = message->windowTitle();
            text = message->text();
            icon = message->icon();
            width = message->width();
            captionWidth = message->fontMetrics().horizontalAdvance(caption);
            message->button(QMessageBox::Ok)->click();
        });
        // The exceptions are thrown inside RunGuarded, which turns them into the error box. "Disk
        // full" gains its full stop on the way, and bad_alloc, which carries no message of the
        // program's own, becomes "Out of memory."
        RunGuarded(boxes, [outOfMemory] {
            if (outOfMemory)
                throw std::bad_alloc();
            throw EInOutError("Disk full", 28);
        });
        QCOMPARE(caption, QStringLiteral("Furwatch"));
        QCOMPARE(text, expected);
        QCOMPARE(icon, QMessageBox::Critical);
        // A short message still leaves room in the title bar for the caption.
        QVERIFY2(width >= captionWidth + 160, qPrintable(QString::number(width)));
    }

    void realBoxesStayAboveTheAlwaysOnTopDialogThatOpensThem() {
        QDialog owner;
        owner.setWindowFlag(Qt::WindowStaysOnTopHint);
        owner.show();
        TQtBoxes boxes;
        for (int kind = 0; kind < 3; ++kind) {
            QApplication::setActiveWindow(&owner);
            // Activation arrives through the event loop, so it has to be waited for. The box calls
            // below pass no owner, which leaves the active window as the link to this dialog.
            QTRY_COMPARE(QApplication::activeWindow(), &owner);
            // Cleared for each kind, so that a pointer from the round before cannot satisfy the
            // comparison.
            QWindow* transientParent = nullptr;
            OnNextModal([&](QWidget* box) {
                // The transient parent tells the window system which window the box belongs above.
                // Without it, a dialog that stays on top could cover its own box.
                transientParent = box->windowHandle()->transientParent();
                QTest::keyClick(box, Qt::Key_Escape);
            });
            if (kind == 0)
                boxes.ShowMessage(QStringLiteral("Rex"));
            else if (kind == 1)
                boxes.ShowError(QStringLiteral("File not found"));
            else
                boxes.AskWarning(QStringLiteral("Save your changes before leaving?"));
            QCOMPARE(transientParent, owner.windowHandle());
        }
    }

    void timerTicksWhileABoxIsOpen() {
        TQtBoxes boxes;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start();
        OnNextModal([&](QWidget* box) {
            // Waits inside the open box while events go on being handled. At 20 ms a tick, three
            // ticks take about 60 ms, and the box is closed only after them.
            QTRY_VERIFY(ticks >= 3);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        boxes.ShowMessage(QStringLiteral("wait"));
        QVERIFY(ticks >= 3);
    }
};

// Supplies a main that creates the QApplication the widgets need and runs the slots in the order
// they are declared. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "mainwindow_test.moc"
