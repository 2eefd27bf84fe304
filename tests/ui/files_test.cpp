// New, Open and Save, the prompts about unsaved changes, the close query and the title;
// the real prompt and the real file dialog.

#include "core/error.h"
#include "core/pet.h"
#include "core/settings.h"
#include "support/entries.h"
#include "support/events.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/boxes.h"
#include "ui/mainwindow.h"
#include "ui/petlistpage.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Shared by the test that changes the list file behind the window's back and by the test of the
// real Yes/No prompt.
const QString OverwriteText =
    QStringLiteral("The list file has been changed by another program. Overwrite it?");

// Test data columns carry these as int and the tests cast them back with TCommand(command). The
// enum is unscoped, so a fetched int can also be compared directly, as in command == Open.
enum TCommand { New, Open, Close, Save };

/// Runs the command as the user does: by its button, or by closing the window.
void Run(TWindow& w, TCommand command) {
    // The buttons are found by object name, so renaming one in the window breaks the tests here.
    // Run() does not process queued events; a test that needs them done uses RunAnswered().
    switch (command) {
    case New:
        QTest::mouseClick(Find<QPushButton>(w.Window, "NewButton"), Qt::LeftButton);
        break;
    case Open:
        QTest::mouseClick(Find<QPushButton>(w.Window, "OpenButton"), Qt::LeftButton);
        break;
    case Save:
        QTest::mouseClick(Find<QPushButton>(w.Window, "SaveButton"), Qt::LeftButton);
        break;
    case Close:
        w.Close();
        break;
    }
}

/// Runs the command with its file dialogs answered from `choices` (a cancel for any beyond
/// them); what the command left queued runs before the caller checks.
void RunAnswered(TWindow& w, TCommand command, std::deque<TListFileChoice> choices = {}) {
    // The choices must be in place before the command starts, because the dialog is answered while
    // the click is still being handled. The assignment also drops choices left over from an
    // earlier command.
    w.Boxes.FileChoices = std::move(choices);
    Run(w, command);
    RunQueued();
}

/// What a file dialog showed when it opened.
struct TDialogSeen {
    QString Title, Folder, Name, Filter, Suffix;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode Files = QFileDialog::AnyFile;
    // Native and Owner start with values the test does not expect, so a record that was never
    // filled in fails the comparison.
    bool Native = true;
    QWidget* Owner = nullptr;
};

using TAction = std::function<void(QWidget*)>;

/// Answers the modal boxes that open while it lives with its actions, in turn. A box for
/// which no action is left is counted and closed, so that a test never hangs on it.
class TModalScript {
public:
    // The timer fires every 10 ms in whichever event loop is running, including the nested loop of
    // a modal box. That is how a box gets answered while the call that opened it is still blocked.
    // The script must therefore exist before the box opens, and must stay where it is, since the
    // connection holds its address.
    explicit TModalScript(std::vector<TAction> actions) : Actions(std::move(actions)) {
        QObject::connect(&Poll, &QTimer::timeout, [this] { Step(); });
        Poll.start(10);
    }
    // Also the index of the next action in Actions.
    int Answered = 0;
    int Unexpected = 0;

private:
    // One poll handles at most one box: it answers a new one with the next action, or, with no
    // action left, closes it and counts it unexpected. Nothing happens while no modal widget is
    // visible or while the current one is the box handled last.
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == Last)
            return;
        if (Answered < int(Actions.size())) {
            // Last keeps the following polls from spending a second action on the same box while
            // the first is still waiting or running. AnsweredBoxes remembers it for longer,
            // because Last moves on as soon as another box opens on top.
            Last = modal;
            AnsweredBoxes.append(modal);
            // Not from this timer's own slot: a box the action opens must get polled too.
            QTimer::singleShot(0, modal,
                               [action = Actions[std::size_t(Answered)], modal] { action(modal); });
            // Counted when the action is queued, not when it has finished; the queued call holds
            // its own copy of the action. If the box is destroyed first, the call is dropped,
            // since the box is its context object.
            ++Answered;
            return;
        }
        // A box answered before is active again for a moment when a box it opened closes and
        // it then closes itself; only one that stays is unexpected.
        if (AnsweredBoxes.contains(modal)) {
            // Take a file dialog whose typed name opens an overwrite question. Once the question
            // is answered, Last points to it, and the file dialog becomes active again without
            // being new. The first poll that sees this only starts the clock, and the dialog has
            // 300 ms to close itself before it is closed and counted as unexpected.
            if (Lingering != modal) {
                Lingering = modal;
                LingeringSince.start();
                return;
            }
            if (LingeringSince.elapsed() < 300)
                return;
        }
        // Recording it first means a box that ignores close() is counted once and not at every
        // poll.
        Last = modal;
        ++Unexpected;
        modal->close();
    }
    std::vector<TAction> Actions;
    // These are QPointers because boxes are destroyed while the script lives on. A cleared pointer
    // cannot match a later box that happens to get the same address.
    QPointer<QWidget> Last;
    QList<QPointer<QWidget>> AnsweredBoxes;
    QPointer<QWidget> Lingering;
    QElapsedTimer LingeringSince;
    // Declared last and so destroyed first: the timer has stopped before the members that Step()
    // uses go away.
    QTimer Poll;
};

// The edit field has this object name in Qt's own file dialog. A native dialog has no such child,
// so the helpers below work only with the non-native one.
QLineEdit* NameEdit(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The returned action ignores its argument and reads `dialog`, or does nothing without a place to
// record to. The helpers call it before they type or cancel, since both could change the name or
// folder the dialog opened with.
TAction Record(TDialogSeen* seen, QFileDialog* dialog) {
    return [seen, dialog](QWidget*) {
        if (!seen)
            return;
        seen->Title = dialog->windowTitle();
        seen->Folder = dialog->directory().absolutePath();
        seen->Name = NameEdit(dialog)->text();
        seen->Filter = dialog->nameFilters().join(u'|');
        seen->Suffix = dialog->defaultSuffix();
        seen->Mode = dialog->acceptMode();
        seen->Files = dialog->fileMode();
        seen->Native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        seen->Owner = dialog->parentWidget();
    };
}

/// Types `name` into the file dialog and presses Enter, as the user does.
TAction Choose(const QString& name, TDialogSeen* seen = nullptr) {
    // The action keeps copies of the name and the pointer, so `seen` must outlive the script. A
    // failed QVERIFY here leaves only the action; the test is marked as failed but runs on.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        Record(seen, dialog)(modal);
        QLineEdit* edit = NameEdit(dialog);
        // Typing replaces the selection; without it the name would be added to the one the dialog
        // starts with, such as "*.pet".
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

/// Optionally goes to `folder` first, as the user does in the dialog, then cancels.
TAction Cancel(TDialogSeen* seen = nullptr, const QString& folder = {}) {
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        Record(seen, dialog)(modal);
        // Changed only after recording, so that Folder holds the one the dialog opened in. The
        // dialog is then cancelled in the new folder, which ChooseListFile() must still report
        // back.
        if (!folder.isEmpty())
            dialog->setDirectory(folder);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
}

TAction Key(Qt::Key key) {
    return [key](QWidget* modal) {
        QTest::keyClick(modal, key);
    };
}

/// What a warning prompt showed.
struct TPromptSeen {
    QString Caption, Text, DefaultText, EscapeText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::TextFormat Format = Qt::AutoText;
    QStringList Buttons; ///< from left to right
    // Stays true only if each button has an icon; the first one without turns it false for good.
    bool Pictures = true;
};

/// Records the prompt, then answers it `how`: "enter", "esc", "close", "no" (the second
/// button) or "n" (its letter).
TAction InspectPrompt(TPromptSeen& seen, const QString& how) {
    // `seen` is captured by reference and filled in when the box opens, so it must outlive the
    // script. Everything is read before the answer is given, because the answer closes the box.
    return [&seen, how](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        seen.Caption = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        seen.Format = box->textFormat();
        seen.DefaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.EscapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        QList<QPushButton*> list = box->findChildren<QPushButton*>();
        // findChildren() does not return the buttons in screen order, so they are sorted by their
        // x position within the box. Both the recorded order and "no", which clicks the second
        // from the left, depend on this.
        std::sort(list.begin(), list.end(), [box](QPushButton* a, QPushButton* b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QPushButton* button : list) {
            seen.Buttons << button->text();
            seen.Pictures = seen.Pictures && !button->icon().isNull();
        }
        // Any other value falls to the last branch, which presses N without a modifier. Enter and
        // Esc go to the box and not to a button, so they test which buttons are its default and
        // its escape button.
        if (how == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == "esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == "close")
            box->close();
        else if (how == "no")
            list.at(1)->click();
        else
            QTest::keyClick(box, Qt::Key_N);
    };
}

/// Runs `body` and checks that the script answered `expected` boxes. Every box `body` opens
/// runs its loop inside it, where the script answers it or counts it unexpected, and what it
/// left queued runs here before the check.
void RunScripted(TModalScript& script, int expected, const std::function<void()>& body) {
    // A failed comparison returns only from this function, so the caller's later checks still run.
    // Unexpected boxes are not checked here; the tests compare script.Unexpected themselves.
    body();
    RunQueued();
    QCOMPARE(script.Answered, expected);
}

/// The real boxes, with the file dialogs answered by a fake.
class TRealPrompts final : public TBoxes {
public:
    void ShowMessage(const QString& text, TOpening opening = TOpening::Asked) override {
        Real.ShowMessage(text, opening);
    }
    void ShowError(const QString& message) override { Real.ShowError(message); }
    TAnswer AskWarning(const QString& text) override { return Real.AskWarning(text); }
    TAnswer AskWarningYesNo(const QString& text) override { return Real.AskWarningYesNo(text); }
    TAnswer AskWarningDefaultNo(const QString& text) override {
        return Real.AskWarningDefaultNo(text);
    }
    std::optional<QString> AskText(const QString& title, const QString& label,
                                   const QString& start) override {
        return Real.AskText(title, label, start);
    }
    void ShowAbout(const QString& title, const QString& text) override {
        Real.ShowAbout(title, text);
    }
    // The only call that does not go to Real. A test queues its choices in Dialogs.FileChoices and
    // reads the requests back from Dialogs.FileRequests, while the prompts open as real boxes for
    // a TModalScript to answer.
    TListFileChoice ChooseListFile(QWidget* window, const TListFileRequest& request) override {
        return Dialogs.ChooseListFile(window, request);
    }
    TQtBoxes Real;
    TFakeBoxes Dialogs;
};

/// A path of exactly `length` bytes inside the folder, its folders made.
std::string PathOfLength(const TTempDir& dir, std::size_t length) {
    // The name fills what the folder and one slash leave, ".pet" included. If the folder path has
    // 171 bytes, a length of 255 leaves 83 for the name: 79 times 'n' and the extension. `length`
    // must be at least 5 more than the folder path, or the unsigned subtraction wraps round.
    const std::string folder = dir.File(std::string(150, 'd'));
    std::filesystem::create_directories(folder);
    const std::size_t nameLength = length - folder.size() - 1;
    return folder + "/" + std::string(nameLength - 4, 'n') + ".pet";
}

} // namespace

// Most tests work in a temporary folder with a window whose boxes are fakes: they take snapshots,
// queue answers and file choices, run a command, then compare the questions asked with the state,
// the title and the files. The tests of the real prompt and the real file dialog use a
// TModalScript instead, created before the call that blocks. Write errors come from the window's
// fake file system. Snapshots of the state have to be taken before a command that can replace the
// list.
class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. A modal box left open by the previous one would
    // take the input meant for the next, so it is reported here, where it first matters.
    void init() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void unchangedListAsksNothing_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("new") << int(New);
        QTest::newRow("open") << int(Open);
        QTest::newRow("close") << int(Close);
    }

    void unchangedListAsksNothing() {
        QFETCH(int, command);
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        RunAnswered(w, TCommand(command)); // the open dialog, if asked, is cancelled
        QCOMPARE(w.Boxes.FileRequests.size(), command == Open ? 1u : 0u); // only the open dialog
        QVERIFY(w.Boxes.Warnings.isEmpty());
        if (command == New) {
            // New does not give an empty list but one entry named "New", which with the grid's
            // extra top row makes two rows. The list loaded from list.pet also loses its file
            // name.
            QCOMPARE(int(w.Window.Document().State().PetCount), 1);
            QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("New"));
            QCOMPARE(w.Window.Document().State().Settings.FileName, std::string(UntitledName));
            QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));
            QCOMPARE(GridRows(w.Window), 2);
        }
        if (command == Close)
            QVERIFY(w.Closed);
    }

    void promptAnswers_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("prompt");
        const QString newText = QStringLiteral("Your changes will be lost.  Save file now?");
        const QString openText = QStringLiteral(
            "You have not saved changes to your current file.  Would you like to do so before "
            "opening another file?");
        const QString closeText = QStringLiteral("Save your changes before leaving?");
        const std::pair<const char*, TAnswer> answers[] = {
            {"yes", TAnswer::Yes}, {"no", TAnswer::No}, {"cancel", TAnswer::Cancel}};
        // Three commands with three answers give nine rows. They differ only in the wording of the
        // question; promptAnswers() works out the expected results from the command and the
        // answer.
        for (const auto& [name, answer] : answers) {
            QTest::addRow("new, %s", name) << int(New) << int(answer) << newText;
            QTest::addRow("open, %s", name) << int(Open) << int(answer) << openText;
            QTest::addRow("close, %s", name) << int(Close) << int(answer) << closeText;
        }
    }

    void promptAnswers() {
        QFETCH(int, command);
        QFETCH(int, answer);
        QFETCH(QString, prompt);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        const std::string other = dir.File("other.pet");
        WriteAll(other, ListFileBytes({Pet("Kit")}));
        TWindow w(dir);
        // Removed once the window has started, so finding it at the end means the window wrote it.
        // That must happen only when a close goes through.
        std::filesystem::remove(dir.File("pet.dat"));
        w.Change();
        // A marker: New and Open set the title when they go on, and a cancelled command must leave
        // this text standing.
        w.Window.setWindowTitle(QStringLiteral("before"));
        const std::vector<std::uint8_t> before = ReadAll(list);
        // Taken while the changed list is still loaded; after New or Open the state holds other
        // entries.
        const std::vector<std::uint8_t> changed = TableBytes(w.Window.Document().State());
        w.Boxes.Answers = {TAnswer(answer)};

        const bool goesOn = TAnswer(answer) != TAnswer::Cancel;
        RunAnswered(w, TCommand(command), {Chosen(other)});
        // Cancel shows no file dialog; a list with a file saves without one.
        QCOMPARE(w.Boxes.FileRequests.size(), command == Open && goesOn ? 1u : 0u);
        QCOMPARE(w.Boxes.Warnings, QStringList{prompt});
        QVERIFY(w.Boxes.Errors.isEmpty());

        // For "open, no", list.pet keeps its old bytes, other.pet is loaded with its one entry,
        // and the flag stays set. For "open, yes" the changed bytes are in list.pet first and the
        // flag is clear.
        const bool saved = TAnswer(answer) == TAnswer::Yes;
        QCOMPARE(ReadAll(list), saved ? changed : before);
        QCOMPARE(w.Window.Document().State().Modified, !saved); // neither New nor Open clears it
        std::string expectedName = list;
        int expectedCount = 2;
        if (goesOn && command == New) {
            expectedName = UntitledName;
            expectedCount = 1;
        } else if (goesOn && command == Open) {
            expectedName = other;
            expectedCount = 1;
        }
        QCOMPARE(w.Window.Document().State().Settings.FileName, expectedName);
        QCOMPARE(int(w.Window.Document().State().PetCount), expectedCount);
        QCOMPARE(GridRows(w.Window), expectedCount + 1);
        if (command == Close) {
            QCOMPARE(w.Closed, goesOn);
            QCOMPARE(std::filesystem::exists(dir.File("pet.dat")), goesOn);
        } else {
            QCOMPARE(w.Window.windowTitle(),
                     goesOn ? Title(expectedName) : QStringLiteral("before"));
        }
    }

    void listFileChangedOnDiskAsksBeforeOverwriting_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("answer");
        // In the row names the "yes" after the command answers the question about saving, and the
        // last word answers the question about overwriting. Save has no first question, so its
        // rows carry one answer.
        for (const auto& [name, answer] :
             {std::pair{"yes", TAnswer::Yes}, std::pair{"no", TAnswer::No}}) {
            QTest::addRow("save, %s", name) << int(Save) << int(answer);
            QTest::addRow("new, yes, %s", name) << int(New) << int(answer);
            QTest::addRow("open, yes, %s", name) << int(Open) << int(answer);
            QTest::addRow("close, yes, %s", name) << int(Close) << int(answer);
        }
    }

    void listFileChangedOnDiskAsksBeforeOverwriting() {
        QFETCH(int, command);
        QFETCH(int, answer);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        const std::string other = dir.File("other.pet");
        WriteAll(other, ListFileBytes({Pet("Kit")}));
        TWindow w(dir);
        std::filesystem::remove(dir.File("pet.dat"));
        w.Change();
        const std::vector<std::uint8_t> changed = TableBytes(w.Window.Document().State());
        const std::vector<std::uint8_t> theirs = ListFileBytes({Pet("Theirs")});
        // Written after the window loaded the list and after `changed` was taken, so the file no
        // longer matches what the window remembers of it.
        WriteAll(list, theirs); // another program, after the list was loaded
        // Answers are used in the order asked. New, Open and Close first ask about the unsaved
        // changes and then, as that save begins, about overwriting; Save asks only the second
        // question.
        if (command != Save)
            w.Boxes.Answers.push_back(TAnswer::Yes); // save the changes first
        w.Boxes.Answers.push_back(TAnswer(answer));

        const bool overwrite = TAnswer(answer) == TAnswer::Yes;
        RunAnswered(w, TCommand(command), {Chosen(other)});
        // Open reaches its own dialog only if the save before it went through. After No to
        // overwriting, the other program's file stays as it is and the command stops, although the
        // first answer was Yes.
        QCOMPARE(w.Boxes.FileRequests.size(), command == Open && overwrite ? 1u : 0u);
        QCOMPARE(w.Boxes.Warnings.size(), command == Save ? 1 : 2);
        QCOMPARE(w.Boxes.Warnings.last(), OverwriteText);
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(ReadAll(list), overwrite ? changed : theirs);
        QCOMPARE(w.Window.Document().State().Modified, !overwrite);
        if (!overwrite) { // the command ends as a cancelled save dialog ends it
            QCOMPARE(w.Window.Document().State().Settings.FileName, list);
            QCOMPARE(int(w.Window.Document().State().PetCount), 2);
            QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("Changed"));
        }
        if (command == Close) {
            QCOMPARE(w.Closed, overwrite);
            QCOMPARE(std::filesystem::exists(dir.File("pet.dat")), overwrite);
        }
        // Save sets the title even when the overwriting was declined.
        if (command == Save)
            QCOMPARE(w.Window.windowTitle(), Title(list));
    }

    void listFileAsThisProgramLeftItAsksNothing_data() {
        QTest::addColumn<QString>("meanwhile"); // what happens to the file before the save
        QTest::newRow("saved by this program") << "saved";
        QTest::newRow("mode changed") << "chmod";
        QTest::newRow("gone") << "removed";
    }

    void listFileAsThisProgramLeftItAsksNothing() {
        QFETCH(QString, meanwhile);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        w.Change();
        // Saves twice. The first save changes the file itself, so the window must take note of the
        // file's new state, or the second save would ask about the window's own write.
        if (meanwhile == "saved") {
            Run(w, Save);
            w.Change();
        } else if (meanwhile == "chmod") {
            // Changes the file's mode but not its content, which must not count as a change by
            // another program. With 0600 the owner can still write it.
            QVERIFY(chmod(list.c_str(), 0600) == 0);
        } else {
            std::filesystem::remove(list); // a file that disappeared is simply written
        }
        Run(w, Save);
        QVERIFY(w.Boxes.Warnings.isEmpty());
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(ReadAll(list), TableBytes(w.Window.Document().State()));
        QVERIFY(!w.Window.Document().State().Modified);
    }

    void aNameFromTheSaveDialogHasNoEarlierState() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        TWindow w(dir);
        // New gives up the file name and with it what was known about list.pet. When the same path
        // is then chosen in the save dialog, the two entries written meanwhile are replaced
        // without the window's own question.
        Run(w, New);
        WriteAll(list, ListFileBytes({Pet("Theirs"), Pet("Kit")})); // another program
        w.Change();
        RunAnswered(w, Save, {Chosen(list)});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QVERIFY(w.Boxes.Warnings.isEmpty()); // the dialog asked about overwriting
        QCOMPARE(ReadAll(list), TableBytes(w.Window.Document().State()));
        QCOMPARE(w.Window.Document().State().Settings.FileName, list);
    }

    void noLeavesTheFlagSoTheNextCommandAsksAgain() {
        TTempDir dir;
        TWindow w(dir);
        w.Change();
        // After No, New replaces the list but leaves it marked as modified. The close that follows
        // therefore asks again, and Cancel keeps the window open.
        w.Boxes.Answers = {TAnswer::No, TAnswer::Cancel};
        Run(w, New);
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("New"));
        Run(w, Close);
        QCOMPARE(w.Boxes.Warnings.size(), 2);
        QVERIFY(!w.Closed);
    }

    void saveOfAnUntitledListAsksForAName_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed") << true;
    }

    void saveOfAnUntitledListAsksForAName() {
        QFETCH(bool, changed);
        TTempDir dir;
        TWindow w(dir);
        if (changed)
            w.Change();
        const std::string file = dir.File("mine.pet");
        // An untitled list goes through the dialog and is written even when nothing was changed,
        // whereas an unchanged list with a file name is not written at all. The chosen path then
        // becomes the list's file name.
        RunAnswered(w, Save, {Chosen(file)});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0], SaveRequest(dir.Path())); // the start folder, no name

        QCOMPARE(w.Window.Document().State().Settings.FileName, file);
        QCOMPARE(ReadAll(file), TableBytes(w.Window.Document().State()));
        QVERIFY(!w.Window.Document().State().Modified);
        QCOMPARE(w.Window.windowTitle(), Title(file));
        QVERIFY(w.Boxes.Errors.isEmpty());
    }

    void realListFileDialog_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name");     // the name it is asked to start with
        QTest::addColumn<QString>("typed");    // empty: cancelled
        QTest::addColumn<bool>("elsewhere");   // the user goes to another folder first
        QTest::addColumn<QString>("existing"); // over a file there: "replace" or "keep"
        QTest::addColumn<QString>("chosen");   // the name returned; empty: none
        // Elsewhere has an effect only in a cancelled row, because Choose() never changes the
        // folder. Existing decides both whether mine.pet is there beforehand and how the question
        // about replacing it is answered.
        const struct {
            const char* Row;
            bool Save;
            const char *Name, *Typed;
            bool Elsewhere;
            const char *Existing, *Chosen;
        } cases[] = {
            {"open", false, "*.pet", "list.pet", false, "", "list.pet"},
            {"open, cancelled in another folder", false, "a.pet", "", true, "", ""},
            {"save, a name without its extension", true, "", "mine", false, "", "mine.pet"},
            {"save, cancelled", true, "a.pet", "", false, "", ""},
            {"save over a file, replace", true, "", "mine", false, "replace", "mine.pet"},
            {"save over a file, keep", true, "", "mine", false, "keep", ""},
        };
        for (const auto& c : cases)
            QTest::newRow(c.Row) << c.Save << QString(c.Name) << QString(c.Typed) << c.Elsewhere
                                 << QString(c.Existing) << QString(c.Chosen);
    }

    void realListFileDialog() {
        QFETCH(bool, save);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, elsewhere);
        QFETCH(QString, existing);
        QFETCH(QString, chosen);
        TTempDir dir;
        const QString folder = QString::fromStdString(dir.Path());
        const QString sub = QString::fromStdString(dir.File("sub"));
        std::filesystem::create_directory(sub.toStdString());
        WriteAll(dir.File("list.pet"), ListFileBytes({Pet("Rex")}));
        if (!existing.isEmpty())
            WriteAll(dir.File("mine.pet"), ListFileBytes({Pet("Old")}));

        TDialogSeen seen;
        // One action for each box, in the order they open. A plain row has one; "replace" has two,
        // the typed name and the question; "keep" has three, as the dialog comes back after No and
        // must be cancelled.
        std::vector<TAction> actions{typed.isEmpty() ? Cancel(&seen, elsewhere ? sub : QString())
                                                     : Choose(typed, &seen)};
        QString question;
        if (!existing.isEmpty()) {
            // Captures the test's locals by reference, which works because the script runs and
            // ends within this function.
            actions.push_back([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                question = box->text();
                box->button(existing == "replace" ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            if (existing == "keep")
                actions.push_back(Cancel()); // the dialog stays open after No
        }
        // Copied, not moved: the size of `actions` is still needed as the expected number of
        // answers.
        TModalScript script(actions);
        QWidget window;
        TQtBoxes boxes;
        TListFileChoice choice;
        RunScripted(script, int(actions.size()), [&] {
            choice = boxes.ChooseListFile(
                &window, {.Kind = save ? TListFileRequest::Save : TListFileRequest::Open,
                          .Folder = folder,
                          .Name = name});
        });
        QCOMPARE(script.Unexpected, 0);
        QCOMPARE(seen.Title,
                 save ? QStringLiteral("Save Pet List As") : QStringLiteral("Open Pet List"));
        QCOMPARE(seen.Owner, &window);
        QCOMPARE(seen.Folder, folder);
        QCOMPARE(seen.Name, name);
        QCOMPARE(seen.Filter, QStringLiteral("Furwatch files (*.pet)"));
        QCOMPARE(seen.Suffix, QStringLiteral("pet"));
        QCOMPARE(seen.Mode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        QCOMPARE(seen.Files, save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Must be Qt's own dialog, since the script types into a child widget that a native dialog
        // does not have.
        QVERIFY(!seen.Native);
        if (!existing.isEmpty())
            QVERIFY(question.contains(QStringLiteral("mine.pet")));

        // "mine" comes back as mine.pet through the default suffix. A cancelled dialog returns no
        // path but still the folder it was left in, here `sub` if the user went there, so that the
        // next dialog can start from it.
        QCOMPARE(choice.Path.has_value(), !chosen.isEmpty());
        if (choice.Path)
            QCOMPARE(*choice.Path, folder + u'/' + chosen);
        QCOMPARE(choice.Folder, elsewhere ? sub : folder);
    }

    void saveOfAnUnchangedNamedListWritesNothing() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        TWindow w(dir);
        // With the file gone, any write would bring it back, so its absence afterwards shows that
        // an unchanged list was not saved.
        std::filesystem::remove(list);
        w.Window.setWindowTitle(QStringLiteral("before"));
        RunAnswered(w, Save);
        QVERIFY(w.Boxes.FileRequests.empty());
        QVERIFY(!std::filesystem::exists(list));
        QCOMPARE(w.Window.windowTitle(), Title(list)); // set again all the same
    }

    void saveDialogCancelledWritesNothing() {
        TTempDir dir;
        TWindow w(dir);
        w.Change();
        w.Window.setWindowTitle(QStringLiteral("before"));
        RunAnswered(w, Save, {Cancelled()});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Window.Document().State().Settings.FileName, std::string(UntitledName));
        QVERIFY(w.Window.Document().State().Modified);
        // A cancelled save still sets the title, replacing the marker, unlike a save that fails
        // while writing.
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));
        // Counts the entries in the folder. It was empty at the start, so zero means that neither
        // a list file nor a settings file was written.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.Path()),
                               std::filesystem::directory_iterator()),
                 0);
    }

    void cancelledSaveDialogCancelsTheCommand_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("new") << int(New);
        QTest::newRow("open") << int(Open);
        QTest::newRow("close") << int(Close);
    }

    void cancelledSaveDialogCancelsTheCommand() {
        QFETCH(int, command);
        TTempDir dir;
        TWindow w(dir);
        w.Change();
        // Yes leads to the save dialog because the list has no file name. Cancelling that dialog
        // has to count as cancelling the whole command, or New, Open and Close would discard the
        // changes the user asked to keep.
        w.Boxes.Answers = {TAnswer::Yes};
        RunAnswered(w, TCommand(command), {Cancelled()});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u); // the save dialog; no open dialog follows
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::Save);
        QCOMPARE(w.Boxes.Warnings.size(), 1);
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("Changed"));
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(w.Window.Document().State().Settings.FileName, std::string(UntitledName));
        if (command == Close) {
            QVERIFY(!w.Closed);
            QVERIFY(!std::filesystem::exists(dir.File("pet.dat")));
        }
    }

    void openLoadsTheChosenFile_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("three records") << 3;
        QTest::newRow("empty file") << 0;
    }

    void openLoadsTheChosenFile() {
        QFETCH(int, records);
        TTempDir dir;
        const std::vector<TPet> pets{Pet("Rex"), Pet("Tom"), Pet("Kit")};
        // Writes the first `records` pets. With 0 the file is empty, which opens without an error
        // as a list with no entries and a grid of one row.
        WriteAll(dir.File("list.pet"), ListFileBytes({pets.begin(), pets.begin() + records}));
        TWindow w(dir);
        RunAnswered(w, Open, {Chosen(dir.File("list.pet"))});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0], OpenRequest(dir.Path(), QStringLiteral("*.pet")));

        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(int(w.Window.Document().State().PetCount), records);
        QCOMPARE(GridRows(w.Window), records + 1);
        // State entries count from 1 and the vector from 0: with three records, Pets[3] is
        // compared with pets[2]. An empty list has no last entry to compare.
        if (records > 0)
            QCOMPARE(w.Window.Document().State().Pets[records].Name,
                     pets[std::size_t(records - 1)].Name);
        QCOMPARE(w.Window.Document().State().Settings.FileName, dir.File("list.pet"));
        QCOMPARE(w.Window.windowTitle(), Title(dir.File("list.pet")));
        QVERIFY(!w.Window.Document().State().Modified);
    }

    void failedOpenKeepsTheList() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        WriteAll(dir.File("bad.pet"), std::vector<std::uint8_t>(1000, 7)); // ends in a record
        TWindow w(dir);
        w.Change();
        w.Window.setWindowTitle(QStringLiteral("before"));
        const QString firstCell = CellText(w.Window, 1, 0);
        // No lets Open go on to the broken file without saving. The read fails part way through,
        // so entries, grid, flag and title can only be unchanged if the new list replaces the old
        // one after it was read completely.
        w.Boxes.Answers = {TAnswer::No};
        RunAnswered(w, Open, {Chosen(dir.File("bad.pet"))});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("Read beyond end of file")});
        QCOMPARE(int(w.Window.Document().State().PetCount), 2);
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("Changed"));
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(w.Window.Document().State().Settings.FileName, list);
        QCOMPARE(GridRows(w.Window), 3);
        QCOMPARE(CellText(w.Window, 1, 0), firstCell);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("before"));
    }

    void dialogsRememberTheirNameAndShareTheFolder() {
        TTempDir dir;
        const QString sub = QString::fromStdString(dir.File("sub"));
        std::filesystem::create_directory(sub.toStdString());
        const std::string a = dir.File("sub/a.pet");
        TWindow w(dir);
        w.Boxes.FileChoices = {
            Cancelled(sub), // went to sub, then cancelled
            Chosen(a),      // opens where the open dialog was left
            Cancelled(),    // starts with the name it returned
            Chosen(a),      // no choice yet: still "*.pet"
            Cancelled(),
        };
        // Six commands open five dialogs: New needs none, as the list was just saved. Open and
        // Save each remember the last name returned to them, while the folder is shared. So the
        // second save starts with a.pet, but the open after it still shows "*.pet" in the folder
        // reached by the first.
        Run(w, Open);
        Run(w, Save);
        Run(w, New);
        Run(w, Save);
        Run(w, Open);
        Run(w, Open);
        const std::string subFolder = sub.toStdString();
        const std::vector<TListFileRequest> asked = w.Boxes.FileRequests;
        QCOMPARE(asked.size(), 5u);
        QCOMPARE(asked[0], OpenRequest(dir.Path(), QStringLiteral("*.pet")));
        QCOMPARE(asked[1], SaveRequest(subFolder));
        QCOMPARE(asked[2], SaveRequest(subFolder, QStringLiteral("a.pet")));
        QCOMPARE(asked[3], OpenRequest(subFolder, QStringLiteral("*.pet")));
        QCOMPARE(asked[4], OpenRequest(subFolder, QStringLiteral("a.pet")));
        QCOMPARE(w.Window.Document().State().Settings.FileName, a);

        Run(w, Close); // the settings file stays in the start folder
        QVERIFY(w.Closed);
        QVERIFY(std::filesystem::exists(dir.File("pet.dat")));
        QVERIFY(!std::filesystem::exists(dir.File("sub/pet.dat")));
    }

    void failedWriteStopsTheCommand_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("save") << int(Save);
        QTest::newRow("new") << int(New);
        QTest::newRow("open") << int(Open);
        QTest::newRow("close") << int(Close);
    }

    void failedWriteStopsTheCommand() {
        QFETCH(int, command);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        TWindow w(dir);
        std::filesystem::remove(dir.File("pet.dat"));
        w.Change();
        w.Window.setWindowTitle(QStringLiteral("before"));
        const std::vector<std::uint8_t> before = ReadAll(list);
        // Save raises no question and leaves this answer unused; the other three save because of
        // it.
        w.Boxes.Answers = {TAnswer::Yes};
        // No byte may be written, so the save fails at once with ENOSPC, which must reach the user
        // as "Disk full". The old list file has to survive this, and New, Open and Close must
        // stop, with the changes still in memory and the flag set.
        w.FileSystem.WriteBudget = 0; // a full disk
        w.FileSystem.WriteError = ENOSPC;
        RunAnswered(w, TCommand(command));
        w.FileSystem.WriteBudget.reset();
        QVERIFY(w.Boxes.FileRequests.empty()); // Open ends before its dialog
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("Disk full")});
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(ReadAll(list), before);
        QCOMPARE(int(w.Window.Document().State().PetCount), 2);
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("Changed"));
        QCOMPARE(w.Window.Document().State().Settings.FileName, list);
        if (command == Close) {
            QVERIFY(!w.Closed);
            QVERIFY(!std::filesystem::exists(dir.File("pet.dat")));
        } else {
            QCOMPARE(w.Window.windowTitle(), QStringLiteral("before"));
        }
    }

    void failedWriteKeepsTheChosenName() {
        TTempDir dir;
        TWindow w(dir);
        w.Change();
        w.Window.setWindowTitle(QStringLiteral("before"));
        w.FileSystem.WriteBudget = 0;
        w.FileSystem.WriteError = ENOSPC;
        RunAnswered(w, Save, {Chosen(dir.File("mine.pet"))});
        w.FileSystem.WriteBudget.reset();
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("Disk full")});
        // The name chosen in the dialog is taken over before the write, so it stays after the
        // failure. The title is set only after a successful write and still shows the marker.
        QCOMPARE(w.Window.Document().State().Settings.FileName, dir.File("mine.pet"));
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("before"));
    }

    void longPaths_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("length");
        QTest::newRow("save, 255 bytes") << int(Save) << 255;
        QTest::newRow("save, 256 bytes") << int(Save) << 256;
        QTest::newRow("open, 255 bytes") << int(Open) << 255;
        QTest::newRow("open, 256 bytes") << int(Open) << 256;
    }

    void longPaths() {
        QFETCH(int, command);
        QFETCH(int, length);
        TTempDir dir;
        const std::string path = PathOfLength(dir, std::size_t(length));
        if (command == Open)
            WriteAll(path, ListFileBytes({Pet("Kit"), Pet("Rex")}));
        TWindow w(dir);
        w.Change();
        // Used only by Open, which asks about the changed list; Save goes straight to its dialog.
        w.Boxes.Answers = {TAnswer::No};
        RunAnswered(w, TCommand(command), {Chosen(path)});
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        // Both sides of the limit: 255 bytes are accepted, while 256 are refused with an error,
        // leaving the list untitled and, for Save, no file on disk.
        const bool fits = length <= 255;
        QCOMPARE(w.Boxes.Errors,
                 fits ? QStringList() : QStringList{QStringLiteral("Invalid filename")});
        QCOMPARE(w.Window.Document().State().Settings.FileName,
                 fits ? path : std::string(UntitledName));
        // The count becomes 2 only when the file with Kit and Rex was opened; otherwise the single
        // starting entry remains. The flag is cleared only by the successful save, since No before
        // opening leaves it set.
        QCOMPARE(int(w.Window.Document().State().PetCount), fits && command == Open ? 2 : 1);
        QCOMPARE(w.Window.Document().State().Modified, !(fits && command == Save));
        if (command == Save)
            QCOMPARE(std::filesystem::exists(path), fits);
    }

    void titleFollowsTheFileOnceShown_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("shown") << false;
        QTest::newRow("started minimised") << true;
    }

    void titleFollowsTheFileOnceShown() {
        QFETCH(bool, minimised);
        TTempDir dir;
        TWindow w(dir);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch"));
        if (minimised) {
            // The counter must be there before the window is shown, or the first paint could pass
            // unseen. That paint happens while the window is minimised and must not set the title
            // yet.
            TEventCount paints(w.Window, QEvent::Paint);
            w.Window.showMinimized();
            QTRY_VERIFY(paints.Count > 0); // the title is set when a paint finds it shown
            QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch"));
            w.Window.showNormal();
        } else {
            w.Window.show();
        }
        // Exposure can come before the paint that sets the title, so the comparison after it keeps
        // trying for a while.
        QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
        QTRY_COMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));
    }

    void titleShowsTheNameAsWritten() {
        TTempDir dir;
        // In a widget's title Qt treats "[*]" as the place for the modified mark and removes it
        // from what is displayed. A file name may contain these characters, so the check reads the
        // title of the native window handle and not windowTitle(), which returns the text as it
        // was set.
        const std::string list = StartOnList(dir, "a[*].pet", {Pet("Rex")});
        TWindow w(dir);
        w.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
        QTRY_COMPARE(w.Window.windowHandle()->title(), Title(list));
    }

    void sessionEndAsksWhereItMayAsk_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("mayEnd");
        QTest::addColumn<int>("warnings");
        QTest::newRow("unchanged") << false << true << int(TAnswer::Cancel) << true << 0;
        QTest::newRow("no interaction") << true << false << int(TAnswer::Cancel) << true << 0;
        QTest::newRow("yes") << true << true << int(TAnswer::Yes) << true << 1;
        QTest::newRow("no") << true << true << int(TAnswer::No) << true << 1;
        QTest::newRow("cancel") << true << true << int(TAnswer::Cancel) << false << 1;
    }

    void sessionEndAsksWhereItMayAsk() {
        QFETCH(bool, changed);
        QFETCH(bool, interaction);
        QFETCH(int, answer);
        QFETCH(bool, mayEnd);
        QFETCH(int, warnings);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        TWindow w(dir);
        if (changed)
            w.Change();
        w.Boxes.Answers = {TAnswer(answer)};
        bool asked = false;
        // The callback stands for asking the session manager whether the user may be questioned
        // now. It is called only for a changed list. If it returns false, the session may end
        // without a question and the changes stay unsaved.
        QCOMPARE(w.Window.Document().CommitSession([&] {
            asked = true;
            return interaction;
        }),
                 mayEnd);
        QCOMPARE(asked, changed); // an unchanged list need not wait for its turn to ask
        QCOMPARE(w.Boxes.Warnings.size(), warnings);
        // In the "no interaction" row the flag stays set, as nothing was saved; only Yes on a
        // changed list clears it.
        QCOMPARE(w.Window.Document().State().Modified, changed && TAnswer(answer) != TAnswer::Yes);
    }

    void failedSaveAtTheSessionsEndIsThrown() {
        // The session manager's request shows it and refuses the end, as a close is refused.
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        TWindow w(dir);
        w.Change();
        w.Boxes.Answers = {TAnswer::Yes};
        w.FileSystem.WriteBudget = 0;
        w.FileSystem.WriteError = ENOSPC;
        // The error leaves CommitSession() as an exception and no box is shown, so the caller has
        // to handle it. The flag stays set because the changes were not written.
        QVERIFY_THROWS_EXCEPTION(EInOutError,
                                 w.Window.Document().CommitSession([] { return true; }));
        w.FileSystem.WriteBudget.reset();
        QVERIFY(w.Boxes.Errors.isEmpty());
        QVERIFY(w.Window.Document().State().Modified);
    }

    void sessionEndClosesWithoutAskingAgain() {
        TTempDir dir;
        StartOnList(dir, "list.pet", {Pet("Rex")});
        TWindow w(dir);
        std::filesystem::remove(dir.File("pet.dat"));
        w.Window.show();
        w.Change();
        w.Boxes.Answers = {TAnswer::No};
        // No allows the session to end but leaves the list marked as modified. Closing afterwards
        // must remember this answer, or it would ask a second time; only one warning is accepted
        // below.
        QVERIFY(w.Window.Document().CommitSession([] { return true; }));
        // The session manager then ends the program through a quit request.
        QTimer::singleShot(0, qApp, [] {
            // Qt answers a quit event by closing the windows first and leaves the loop only if
            // none of them refuses. It is sent from a timer so that it arrives once exec() is
            // running.
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        // If the window refuses to close, nothing else would end the loop. After five seconds this
        // ends it with 1, and the comparison with 0 fails instead of hanging.
        QTimer refused;
        refused.setSingleShot(true);
        QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        refused.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(w.Boxes.Warnings.size(), 1);
        QVERIFY(!w.Window.isVisible());
        QVERIFY(std::filesystem::exists(dir.File("pet.dat")));
    }

    void realWarningPrompt_data() {
        QTest::addColumn<bool>("withCancel"); // the Yes/No form answers No in its place
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("enter") << true << "enter" << int(TAnswer::Yes);
        QTest::newRow("esc") << true << "esc" << int(TAnswer::Cancel);
        QTest::newRow("closed") << true << "close" << int(TAnswer::Cancel);
        QTest::newRow("no button") << true << "no" << int(TAnswer::No);
        QTest::newRow("letter n") << true << "n" << int(TAnswer::No);
        QTest::newRow("yes/no, enter") << false << "enter" << int(TAnswer::Yes);
        QTest::newRow("yes/no, esc") << false << "esc" << int(TAnswer::No);
        QTest::newRow("yes/no, closed") << false << "close" << int(TAnswer::No);
        QTest::newRow("yes/no, no button") << false << "no" << int(TAnswer::No);
        QTest::newRow("yes/no, letter n") << false << "n" << int(TAnswer::No);
    }

    void realWarningPrompt() {
        QFETCH(bool, withCancel);
        QFETCH(QString, how);
        QFETCH(int, answer);
        const QString text = withCancel
                                 ? QStringLiteral("Your changes will be lost.  Save file now?")
                                 : OverwriteText;
        TPromptSeen seen;
        // Must exist before the prompt is opened, because the call to ask blocks in the prompt's
        // own loop until the script has answered it.
        TModalScript script({InspectPrompt(seen, how)});
        TQtBoxes boxes;
        QCOMPARE(int(withCancel ? boxes.AskWarning(text) : boxes.AskWarningYesNo(text)), answer);
        QCOMPARE(seen.Caption, QStringLiteral("Warning"));
        QCOMPARE(seen.Text, text);
        QCOMPARE(seen.Icon, QMessageBox::Warning);
        // As plain text, nothing in the message can be taken for markup.
        QCOMPARE(seen.Format, Qt::PlainText);
        QStringList buttons{QStringLiteral("&Yes"), QStringLiteral("&No")};
        if (withCancel)
            buttons << QStringLiteral("&Cancel");
        QCOMPARE(seen.Buttons, buttons);
        QVERIFY(seen.Pictures);
        QCOMPARE(seen.DefaultText, QStringLiteral("&Yes"));
        // Esc and closing the box both give the escape button's answer. Without a Cancel button
        // that is No, so dismissing the overwrite question never overwrites the file.
        QCOMPARE(seen.EscapeText, withCancel ? QStringLiteral("&Cancel") : QStringLiteral("&No"));
    }

    void closeWithTheRealPromptThenTheSaveDialog() {
        TTempDir dir;
        const std::string file = dir.File("mine.pet");
        // Declared before the window, which is given a pointer to it, and so destroyed after it.
        TRealPrompts boxes;
        boxes.Dialogs.FileChoices = {Chosen(file)};
        TWindow w(dir, {.Boxes = &boxes});
        w.Change();
        // Enter presses Yes, the prompt's default. The list is untitled, so the save dialog
        // follows; it is answered by the fake, which is why the script expects one box and not
        // two.
        TModalScript script({Key(Qt::Key_Return)});
        RunScripted(script, 1, [&] { Run(w, Close); });
        QCOMPARE(script.Unexpected, 0);
        QCOMPARE(boxes.Dialogs.FileRequests.size(), 1u);
        QVERIFY(w.Closed);
        QCOMPARE(ReadAll(file), TableBytes(w.Window.Document().State()));
        const std::vector<std::uint8_t> settings = ReadAll(dir.File("pet.dat"));
        // The size is checked before decoding, because the span has a fixed extent of 264 and may
        // be built only over exactly that many bytes. The stored name is the one just chosen, so
        // the settings are written after the save.
        QCOMPARE(settings.size(), std::size_t(264));
        QCOMPARE(DecodeSettings(std::span<const std::uint8_t, 264>(settings.data(), 264)).FileName,
                 file);
    }
};

// The real boxes and windows of these tests need the application object created here.
QTEST_MAIN(TestFiles)
#include "files_test.moc"
