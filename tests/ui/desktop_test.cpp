// The main window as a desktop program: its icon, its keys as the key table lists them, the
// keys of the list file commands with Save As, and the file dialogs' folder with the user's
// own settings.

#include "core/fileio.h"
#include "core/pet.h"
#include "core/settings.h"
#include "core/windowkeys.h"
#include "support/entries.h"
#include "support/events.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/window.h"
#include "ui/mainwindow.h"
#include "ui/peteditdialog.h"
#include "ui/qtboxes.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <cerrno>
#include <filesystem>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Naming the chords lets one loop send all four, as the test of open boxes does, while Press alone
// knows the keys behind them.
enum TKeys { CtrlN, CtrlO, CtrlS, CtrlShiftS };

// The click goes straight to `target`, not to whatever has the focus, so the caller decides which
// widget the chord arrives at. That is how a test can press keys on a window that lies behind a
// modal box.
void Press(QWidget* target, TKeys keys) {
    switch (keys) {
    case CtrlN:
        QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
        break;
    case CtrlO:
        QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
        break;
    case CtrlS:
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        break;
    case CtrlShiftS:
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
}

} // namespace

// Test slots run in the order they stand here. Those ending in _data only supply rows for the slot
// of the same name, which then runs once for each row and reads its values with QFETCH. The tests
// that need a list file write it into a temporary folder before the window is made.
class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. A modal box left open by the test
    // before would keep input from the next window, so the run fails here, close to the cause.
    void init() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void bothWindowsCarryTheProgramsIcon() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        const QIcon icon = w.Window.windowIcon();
        QVERIFY(!icon.isNull());
        // No theme here has it: the built-in copy.
        QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
        // Equal cache keys mean that both windows hold copies of one icon, which is more than two
        // icons that look alike.
        QCOMPARE(w.Window.EditDialog().windowIcon().cacheKey(), icon.cacheKey());
    }

    // The icon's images are read after the first paint, not before it; a window that starts
    // as an icon is not painted and has it from then on.
    void theIconComesAfterTheFirstPaint() {
        // Each round makes a fresh window, since a window that has its icon could no longer show
        // when it got it.
        for (const bool minimised : {false, true}) {
            TWindow w;
            QVERIFY(w.Window.windowIcon().isNull());
            if (minimised)
                w.Window.setWindowState(Qt::WindowMinimized);
            else
                QVERIFY(w.Show());
            // Asked with no wait in between: the icon has to be there as soon as Show() returns or
            // the minimised state is set. The message tells which of the two rounds failed.
            QVERIFY2(w.Window.windowIcon().availableSizes().contains(QSize(64, 64)),
                     minimised ? "minimised" : "shown");
        }
    }

    void theAboutBoxShowsTheProgramsIcon() {
        TQtBoxes boxes;
        QImage shown;
        // The handler has to be set before ShowAbout, which does not return until the box is
        // closed. It copies the picture out first and then closes the box, which ends that wait.
        OnNextModal([&](QWidget* box) {
            shown = static_cast<QMessageBox*>(box)->iconPixmap().toImage();
            box->close();
        });
        boxes.ShowAbout(QStringLiteral("About Furwatch"), QStringLiteral("Furwatch"));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size(), QSize(48, 48));
    }

    // Looks for the key names inside the tooltips, so the rest of their wording may change freely.
    // The tooltip of Save has to name the Save As chord as well.
    void tooltipsNameTheKeys() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        QVERIFY(Find<QPushButton>(w.Window, "NewButton")->toolTip().contains("Ctrl+N"));
        QVERIFY(Find<QPushButton>(w.Window, "OpenButton")->toolTip().contains("Ctrl+O"));
        const QString save = Find<QPushButton>(w.Window, "SaveButton")->toolTip();
        QVERIFY(save.contains("Ctrl+S"));
        QVERIFY(save.contains("Ctrl+Shift+S"));
    }

    // The usage lists the window's keys from one table; a key the window gains or loses
    // must show there.
    void theKeyTableHoldsEveryKeyOfTheWindow() {
        // Collects the keys the window really answers to, from its actions and its button texts,
        // and compares them with the table as sets. A key missing on either side fails the test;
        // order and repeats do not matter.
        TWindow w;
        QSet<QString> keys{QStringLiteral("Enter")}; // the grid's own, no shortcut
        for (const QAction* action : w.Window.findChildren<QAction*>()) {
            // An action may have several shortcuts. The portable form spells them the same on each
            // platform and in each language, which the fixed text of the table needs.
            for (const QKeySequence& shortcut : action->shortcuts())
                keys.insert(shortcut.toString(QKeySequence::PortableText));
        }
        for (const QAbstractButton* button : w.Window.findChildren<QAbstractButton*>()) {
            // The letter after the ampersand is the button's Alt key: "E&xit" has it at 1, so the
            // letter at 2 gives "Alt+X".
            const qsizetype amp = button->text().indexOf(u'&');
            // Without an ampersand `amp` is -1, and one at the very end has no letter after it;
            // both are passed over before at() could read out of range.
            if (amp >= 0 && amp + 1 < button->text().size())
                keys.insert(QStringLiteral("Alt+") + button->text().at(amp + 1).toUpper());
        }
        QSet<QString> listed;
        for (const TWindowKey& key : WindowKeys) {
            // Splitting an empty text gives one empty string, which would then count as a listed
            // key that the window lacks.
            if (key.Keys.empty())
                continue;
            // One row may name several keys, parted by a comma and a blank: "Ctrl+A, Ctrl+B" would
            // add two entries.
            for (const QString& one :
                 QString::fromLatin1(key.Keys.data(), key.Keys.size()).split(QStringLiteral(", ")))
                listed.insert(one);
        }
        QCOMPARE(listed, keys);
    }

    void ctrlNewAndOpenRunTheCommands() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        Press(&w.Window, CtrlN);
        QCOMPARE(w.State().Settings.FileName, std::string(UntitledName));
        // A new list is not empty: it starts with one entry.
        QCOMPARE(int(w.State().PetCount), 1);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));

        // The answer to the file dialog is laid ready before the key is pressed, as the command
        // asks for it while the key is being handled.
        w.Boxes.FileChoices = {Chosen(list)};
        Press(&w.Window, CtrlO);
        // Counts over the whole test, so it also shows that Ctrl+N asked for no file.
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::Open);
        QCOMPARE(w.State().Settings.FileName, list);
        QCOMPARE(int(w.State().PetCount), 2);
        QCOMPARE(w.Window.windowTitle(), Title(list));
    }

    void ctrlSaveWritesAChangedList() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        w.Change();
        Press(&w.Window, CtrlS);
        QCOMPARE(ReadAll(list), TableBytes(w.State()));
        QVERIFY(!w.State().Modified);
        // Ctrl+N asks first, as the button does; Yes runs the Save command.
        w.Change();
        w.Boxes.Answers = {TAnswer::Yes};
        // Taken before Ctrl+N, because afterwards State() describes the new list and the saved one
        // could no longer be worked out from it.
        const std::vector<std::uint8_t> changed = TableBytes(w.State());
        Press(&w.Window, CtrlN);
        QCOMPARE(w.Boxes.Warnings,
                 QStringList{QStringLiteral("Your changes will be lost.  Save file now?")});
        QCOMPARE(ReadAll(list), changed);
    }

    // Save As has to write the new file even when there is no change to save, hence the second
    // row.
    void ctrlShiftSavesUnderAnotherName_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("unchanged") << false;
    }

    void ctrlShiftSavesUnderAnotherName() {
        QFETCH(bool, changed);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        if (changed)
            w.Change();
        // Read before the key is pressed. In the changed row the old file must keep these bytes
        // while the copy gets the change.
        const std::vector<std::uint8_t> before = ReadAll(list);
        const std::string copy = dir.File("copy.pet");
        w.Boxes.FileChoices = {Chosen(copy)};
        Press(&w.Window, CtrlShiftS);
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::Save);
        QCOMPARE(ReadAll(copy), TableBytes(w.State()));
        QCOMPARE(ReadAll(list), before);
        // From here on the window works on the copy: its name, its title and a cleared Modified
        // all follow the new file.
        QCOMPARE(w.State().Settings.FileName, copy);
        QVERIFY(!w.State().Modified);
        QCOMPARE(w.Window.windowTitle(), Title(copy));
        QVERIFY(w.Boxes.Errors.isEmpty());
    }

    void saveAsOntoItsOwnChangedFileAsksFirst_data() {
        QTest::addColumn<TAnswer>("answer");
        QTest::newRow("yes") << TAnswer::Yes;
        QTest::newRow("no") << TAnswer::No;
    }

    void saveAsOntoItsOwnChangedFileAsksFirst() {
        QFETCH(TAnswer, answer);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        w.Change();
        // Writes other contents to the file behind the window's back, so the window has unsaved
        // changes and the file on disk is no longer the one it loaded.
        const std::vector<std::uint8_t> theirs = ListFileBytes({Pet("Theirs")});
        WriteAll(list, theirs);
        w.Boxes.Answers = {answer};
        // The dialog itself asked before it named the existing file.
        w.Boxes.FileChoices = {Chosen(list)};
        Press(&w.Window, CtrlShiftS);
        // A single request also shows that the answer No ends the command and does not bring the
        // file dialog up again.
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.Warnings,
                 QStringList{QStringLiteral(
                     "The list file has been changed by another program. Overwrite it?")});
        QCOMPARE(w.State().Settings.FileName, list);
        // Yes saves and clears the flag, while No leaves the user's change pending and the other
        // program's bytes in the file.
        QCOMPARE(w.State().Modified, answer == TAnswer::No);
        QCOMPARE(ReadAll(list), answer == TAnswer::Yes ? TableBytes(w.State()) : theirs);
        QVERIFY(w.Boxes.Errors.isEmpty());
    }

    // Both ways of not saving are crossed with both states of the list, because Modified must come
    // out as it went in, whether that was true or false.
    void saveAsCancelledOrFailedChangesNothing_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("changed");
        QTest::newRow("cancelled, changed") << false << true;
        QTest::newRow("cancelled, unchanged") << false << false;
        QTest::newRow("failed, changed") << true << true;
        QTest::newRow("failed, unchanged") << true << false;
    }

    void saveAsCancelledOrFailedChangesNothing() {
        QFETCH(bool, fails);
        QFETCH(bool, changed);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        if (changed)
            w.Change();
        w.Boxes.FileChoices = {fails ? Chosen(dir.File("copy.pet")) : Cancelled()};
        if (fails) {
            // With nothing left to write and ENOSPC as the reason, the first write fails as it
            // would on a full disk, and the window has to report "Disk full".
            w.FileSystem.WriteBudget = 0;
            w.FileSystem.WriteError = ENOSPC;
        }
        Press(&w.Window, CtrlShiftS);
        // Lifted right after the key, so the failure is confined to the Save As under test.
        w.FileSystem.WriteBudget.reset();
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::Save);
        QCOMPARE(w.State().Settings.FileName, list);
        QCOMPARE(w.State().Modified, changed);
        QCOMPARE(w.Window.windowTitle(), Title(list));
        QCOMPARE(w.Boxes.Errors, fails ? QStringList{QStringLiteral("Disk full")} : QStringList{});
    }

    void keysDoNotFireWhileABoxOrTheEditDialogIsOpen_data() {
        QTest::addColumn<bool>("editDialog");
        QTest::newRow("message box") << false;
        QTest::newRow("edit dialog") << true;
    }

    void keysDoNotFireWhileABoxOrTheEditDialogIsOpen() {
        QFETCH(bool, editDialog);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        QVERIFY(w.ShowActive());
        w.Change(); // New and Open would ask, Save would write
        const std::vector<std::uint8_t> before = ReadAll(list);
        // Starts at a value that cannot pass: if the handler never runs, the comparison with 0
        // fails instead of succeeding by default.
        int strays = -1;
        OnNextModal([&](QWidget* modal) {
            TStrayModals stray(modal);
            // Each chord goes both to the window behind and to the widget with the focus inside
            // the modal one, since a shortcut could be picked up from either.
            for (const TKeys keys : {CtrlN, CtrlO, CtrlS, CtrlShiftS}) {
                Press(&w.Window, keys);
                Press(modal->focusWidget() ? modal->focusWidget() : modal, keys);
            }
            RunQueued(); // what the keys queued, if anything, runs under the stray poll too
            // Copied out because the counter ends with this handler, and before the close, while
            // the modal window is still up.
            strays = stray.Count;
            modal->close();
        });
        // A real message box is needed here: the window's own Boxes only take notes and hand back
        // prepared answers, so they would open nothing modal.
        TQtBoxes real;
        if (editDialog)
            w.Window.EditEntry(1);
        else
            real.ShowMessage(QStringLiteral("Open"));
        QCOMPARE(strays, 0);
        QVERIFY(w.Boxes.Warnings.isEmpty());
        QVERIFY(w.Boxes.FileRequests.empty());
        QCOMPARE(ReadAll(list), before);
        QCOMPARE(w.State().Settings.FileName, list);
        QVERIFY(w.State().Modified);
    }

    void withTheUsersSettingsTheDialogsOpenInTheHomeFolder() {
        TTempDir dir;
        std::filesystem::create_directory(dir.File("home"));
        // Both variables are set before ForUser() is called below, so the user's settings are
        // looked for under the temporary folder and not in the real home of whoever runs the test.
        const TEnvVar xdg("XDG_CONFIG_HOME", dir.File("config").c_str());
        const TEnvVar home("HOME", dir.File("home").c_str());
        StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir, {.Settings = TSettingsPlace::ForUser()});
        QVERIFY(w.ShowActive());
        Press(&w.Window, CtrlShiftS);
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        // The list lies one level above "home", so the folder of the list file would not pass
        // here.
        QCOMPARE(w.Boxes.FileRequests[0].Folder, QString::fromStdString(dir.File("home")));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDesktop)
#include "desktop_test.moc"
