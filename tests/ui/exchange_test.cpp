// The list's exchange with other files in the window: CSV import and export, and a file
// dropped on the window.

#include "core/listprintout.h"
#include "core/petcsvfile.h"
#include "core/petcsvwriter.h"
#include "core/settings.h"
#include "support/entries.h"
#include "support/events.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/boxes.h"
#include "ui/listdocument.h"
#include "ui/mainwindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Compared character for character with the warnings the window raised, including the two spaces
// after the first full stop. Import and drop both expect this text, since either one replaces the
// list as Open does; a new wording in the program must be followed here.
const QString OpenPrompt = QStringLiteral(
    "You have not saved changes to your current file.  Would you like to do so before "
    "opening another file?");

// Copies the text byte by byte, so the "\r\n" in a CSV row is handed to WriteAll as those two
// bytes.
void WriteText(const std::string& path, const std::string& text) {
    WriteAll(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Entries are counted from 1: the loop reads Pets[1] up to and including Pets[PetCount] and leaves
// Pets[0] out. With a PetCount of 0 the result is empty.
std::vector<std::string> Names(const TState& state) {
    std::vector<std::string> names;
    for (int i = 1; i <= state.PetCount; ++i)
        names.push_back(state.Pets[i].Name);
    return names;
}

/// Drags `data` over the window and drops it there; returns whether the window took the
/// drag when it entered.
bool Drop(QWidget& window, QMimeData& data) {
    // The three events go out in the order of a real drag, because Qt sends moves and the drop to
    // a widget only once it has accepted the enter. sendEvent() returns after the event was
    // handled, so the events and `data` can live on the caller's stack.
    const QPoint at(200, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    RunQueued();
    // A refused enter gives false whatever the later events say. After an accepted enter the move
    // and the drop must be accepted too: enter yes, move no gives false, so a test expecting true
    // fails if the window changes its mind on the way.
    const bool taken = enter.isAccepted();
    // What the pointer shows follows the enter and every move alike.
    return taken && move.isAccepted() == taken && drop.isAccepted() == taken;
}

bool DropUrls(QWidget& window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    return Drop(window, data);
}

/// A list unchanged, and changed with each answer to Open's prompt.
void OpenPromptCases() {
    // The unchanged row carries Cancel although no prompt is expected. If one came up after all,
    // Cancel would stop the command, and the checks for the new list would fail along with the
    // check on the warnings.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::newRow("unchanged list") << false << int(TAnswer::Cancel);
    QTest::newRow("changed, yes") << true << int(TAnswer::Yes);
    QTest::newRow("changed, no") << true << int(TAnswer::No);
    QTest::newRow("changed, cancel") << true << int(TAnswer::Cancel);
}

} // namespace

// Each test prepares files in a temporary folder, starts a window there, queues the answers its
// boxes will give, and only then imports, exports or drops. Afterwards it compares what the boxes
// were asked with the list in memory, the grid, the title and the bytes on disk. Qt Test runs the
// private slots as tests, once for each row of a slot with the same name and "_data", so the
// answers have to be queued anew in each run.
class TestExchange : public QObject {
    Q_OBJECT

private slots:
    void importReplacesTheListAfterOpensPrompt_data() { OpenPromptCases(); }

    void importReplacesTheListAfterOpensPrompt() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom"), Pet("Kit")});
        const std::string csv = dir.File("stock.csv");
        WriteText(csv, PetsCsv(std::vector<TPet>{Pet("Ann"), Pet("Bob")}));
        TWindow w(dir);
        // Change() renames the first entry to "Changed" and sets the modified flag, as the
        // cancelled case below checks.
        if (modified)
            w.Change();
        // Both snapshots must come before the import. `changed` is what answering Yes has to write
        // to list.pet, and once the import is done the state no longer holds those entries;
        // `before` is what the file must still hold after No or Cancel.
        const std::vector<std::uint8_t> changed = TableBytes(w.State());
        const std::vector<std::uint8_t> before = ReadAll(list);
        w.Boxes.Answers = {TAnswer(answer)};
        w.Boxes.FileChoices = {Chosen(csv)};

        const std::optional<TListContent> replaced = w.Window.ImportCsv();
        RunQueued();

        QCOMPARE(w.Boxes.Warnings, modified ? QStringList{OpenPrompt} : QStringList{});
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(ReadAll(list), TAnswer(answer) == TAnswer::Yes ? changed : before);
        // The import goes on for an unchanged list and for Yes or No; only a changed list with
        // Cancel stops it. It then stops before the file dialog, so no request is recorded and
        // ImportCsv() returns an empty optional.
        const bool goesOn = !modified || TAnswer(answer) != TAnswer::Cancel;
        QCOMPARE(w.Boxes.FileRequests.size(), goesOn ? 1u : 0u);
        QCOMPARE(replaced.has_value(), goesOn);
        if (!goesOn) {
            QCOMPARE(Names(w.State()), (std::vector<std::string>{"Changed", "Tom", "Kit"}));
            QCOMPARE(w.State().Settings.FileName, list);
            QVERIFY(w.State().Modified);
            return;
        }
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::CsvImport);
        QCOMPARE(Names(w.State()), (std::vector<std::string>{"Ann", "Bob"}));
        // The grid has one row above the entries, so two entries make three rows and the second
        // entry, Bob, is in row 2.
        QCOMPARE(GridRows(w.Window), 3);
        QCOMPARE(w.Cell(2, 0), QStringLiteral("Bob"));
        // The imported entries belong to no list file yet: the name is the untitled one, there is
        // no file stamp, and the list counts as modified although nobody has edited it.
        QCOMPARE(w.State().Settings.FileName, std::string(UntitledName));
        QVERIFY(!w.State().ListFile);
        QVERIFY(w.State().Modified);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));

        // What it replaced, as an undo puts it back: entries, file, title and flag.
        QCOMPARE(replaced->Pets.size(), 3u);
        QCOMPARE(replaced->FileName, list);
        // Yes saved the old list before it was replaced, so its content is handed back unmodified;
        // after No it keeps its flag. An unchanged list is unmodified in either case.
        QCOMPARE(replaced->Modified, modified && TAnswer(answer) == TAnswer::No);
        // ReplaceContent() puts the given content in and returns what it pushed out. `imported` is
        // therefore the untitled CSV list again, which is checked at the end, so the same call can
        // step back and forth.
        const TListContent imported = w.Window.Document().ReplaceContent(*replaced);
        QCOMPARE(Names(w.State()).size(), 3u);
        QCOMPARE(w.State().Settings.FileName, list);
        QVERIFY(w.State().ListFile.has_value());
        QCOMPARE(w.State().Modified, replaced->Modified);
        QCOMPARE(w.Window.windowTitle(), Title(list));
        QCOMPARE(GridRows(w.Window), 4);
        // Saving the list back as it was writes nothing new: its file is its own again.
        QVERIFY(!ListFileChanged(w.State(), w.FileSystem));
        QCOMPARE(imported.FileName, std::string(UntitledName));
        QVERIFY(imported.Modified);
    }

    void badCsvNamesLineAndColumnAndChangesNothing_data() {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("error");
        const std::string good = PetsCsv(std::vector<TPet>{Pet("Ann"), Pet("Bob")});
        std::string badPrice = good;
        badPrice.replace(badPrice.rfind("1.00"), 4, "1.2.3");
        QTest::newRow("price of the second record")
            << QString::fromStdString(badPrice)
            << QStringLiteral("bad.csv:3: price: '1.2.3' is not an amount");
        QTest::newRow("no header")
            << QStringLiteral("Rex,Shop\r\n") << QStringLiteral("bad.csv:1: header: ");
    }

    void badCsvNamesLineAndColumnAndChangesNothing() {
        QFETCH(QString, csv);
        QFETCH(QString, error);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        const std::string file = dir.File("bad.csv");
        WriteText(file, csv.toStdString());
        TWindow w(dir);
        w.Boxes.FileChoices = {Chosen(file)};
        // The list file was loaded unchanged, so no prompt comes before the file dialog. The
        // failed import must leave one error in the boxes and the first list, its name and its
        // flag as they were.
        RunGuarded(w.Boxes, [&] { w.Window.ImportCsv(); });
        QCOMPARE(w.Boxes.Errors.size(), 1);
        // Compared by its start, since the "no header" row gives the message only as far as
        // "header: ". The message begins with the bare file name, without its folder.
        QVERIFY2(w.Boxes.Errors[0].startsWith(error), qPrintable(w.Boxes.Errors[0]));
        QCOMPARE(Names(w.State()), (std::vector<std::string>{"Rex", "Tom"}));
        QCOMPARE(w.State().Settings.FileName, list);
        QVERIFY(!w.State().Modified);
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch")); // not yet shown
    }

    // A file that cannot be opened gives the plain file error, without the line and column a
    // malformed CSV gets. The window was started without a list file and still has its single
    // entry afterwards.
    void missingCsvFailsAsAFile() {
        TWindow w;
        w.Boxes.FileChoices = {Chosen(w.Dir.File("gone.csv"))};
        RunGuarded(w.Boxes, [&] { w.Window.ImportCsv(); });
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("File not found")});
        QCOMPARE(w.State().PetCount, std::int16_t(1));
    }

    void exportWritesTheCsvAndLeavesTheList_data() {
        QTest::addColumn<bool>("modified");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed") << true;
    }

    void exportWritesTheCsvAndLeavesTheList() {
        QFETCH(bool, modified);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Rex()});
        const std::string csv = dir.File("out.csv");
        WriteText(csv, "old"); // replaced whole
        TWindow w(dir);
        if (modified)
            w.Change();
        // Title, file stamp and flag are taken after the optional change and before the export, so
        // that the checks at the end show the export touched none of them: it is a copy, not a
        // save of the list.
        const QString title = w.Window.windowTitle();
        const std::optional<TFileStamp> stamp = w.State().ListFile;
        w.Boxes.FileChoices = {Chosen(csv)};
        RunGuarded(w.Boxes, [&] { w.Window.ExportCsv(); });
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QCOMPARE(w.Boxes.FileRequests[0].Kind, TListFileRequest::CsvExport);
        // Built from the state after the export and compared byte for byte. Because the file held
        // "old" before, this also shows that nothing of the earlier content was left in it.
        const std::string expected = PetsCsv(ListEntries(w.State()));
        QCOMPARE(ReadAll(csv), std::vector<std::uint8_t>(expected.begin(), expected.end()));
        // It reads back as the same entries.
        QCOMPARE(ReadPetsCsvFile(csv, "out.csv", HostFileSystem()).size(), 2u);
        QCOMPARE(w.State().Settings.FileName, list);
        QCOMPARE(w.State().Modified, modified);
        QCOMPARE(w.State().ListFile, stamp);
        QCOMPARE(w.Window.windowTitle(), title);
    }

    void cancelledExportWritesNothing() {
        TWindow w;
        // Lists the paths in the folder, not their contents, which is enough to show that no file
        // was created. No choice is queued, so the file dialog counts as cancelled.
        const auto files = [&] {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(w.Dir.Path()))
                found.push_back(entry.path());
            return found;
        };
        const auto before = files();
        RunGuarded(w.Boxes, [&] { w.Window.ExportCsv(); });
        QCOMPARE(w.Boxes.FileRequests.size(), 1u);
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(files(), before);
    }

    void droppedListFileOpensAsOpenDoes_data() { OpenPromptCases(); }

    void droppedListFileOpensAsOpenDoes() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex"), Pet("Tom")});
        const std::string other = dir.File("other.pet");
        WriteAll(other, ListFileBytes({Pet("Kit"), Pet("Max"), Pet("Sam")}));
        TWindow w(dir);
        QVERIFY(w.Window.acceptDrops());
        if (modified)
            w.Change();
        // Taken before the drop, because a successful one replaces the entries that Yes must have
        // written to list.pet.
        const std::vector<std::uint8_t> changed = TableBytes(w.State());
        const std::vector<std::uint8_t> before = ReadAll(list);
        w.Boxes.Answers = {TAnswer(answer)};

        QVERIFY(DropUrls(w.Window, {QUrl::fromLocalFile(QString::fromStdString(other))}));

        QCOMPARE(w.Boxes.Warnings, modified ? QStringList{OpenPrompt} : QStringList{});
        QVERIFY(w.Boxes.FileRequests.empty()); // no dialog: the drop chose the file
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(ReadAll(list), TAnswer(answer) == TAnswer::Yes ? changed : before);
        const bool opened = !modified || TAnswer(answer) != TAnswer::Cancel;
        QCOMPARE(w.State().Settings.FileName, opened ? other : list);
        QCOMPARE(int(w.State().PetCount), opened ? 3 : 2);
        QCOMPARE(GridRows(w.Window), opened ? 4 : 3);
        // Only Yes clears the flag, by saving. After No, other.pet is loaded with its three
        // entries and the list still counts as modified; after Cancel the old two remain, modified
        // as before.
        QCOMPARE(w.State().Modified, modified && TAnswer(answer) != TAnswer::Yes);
        if (opened)
            QCOMPARE(w.Window.windowTitle(), Title(other));
    }

    void droppedFileThatFailsShowsTheError() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        const std::string cut = dir.File("cut.pet");
        WriteAll(cut, {1, 2, 3});
        TWindow w(dir);
        // The drop itself is accepted, although the three bytes are no valid list; the failure
        // appears only when the file is read. It must leave the loaded list in place.
        QVERIFY(DropUrls(w.Window, {QUrl::fromLocalFile(QString::fromStdString(cut))}));
        QCOMPARE(w.Boxes.Errors.size(), 1);
        QCOMPARE(w.State().Settings.FileName, list);
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Rex"));
    }

    void otherDropsAreRefused() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", {Pet("Rex")});
        const std::string other = dir.File("other.pet");
        WriteAll(other, ListFileBytes({Pet("Kit")}));
        std::filesystem::create_directory(dir.File("folder.pet"));
        TWindow w(dir);
        // The list is changed on purpose: a drop that got as far as opening a file would raise the
        // prompt, so the empty warnings at the end show that none did.
        w.Change();
        const QUrl file = QUrl::fromLocalFile(QString::fromStdString(other));
        // Each refusal differs from an accepted drop in one respect: a folder with the right
        // extension, two files at once, an address that is not local, a file that does not exist,
        // and last a path given as plain text instead of a URL.
        QVERIFY(!DropUrls(w.Window,
                          {QUrl::fromLocalFile(QString::fromStdString(dir.File("folder.pet")))}));
        QVERIFY(!DropUrls(w.Window, {file, file}));
        QVERIFY(!DropUrls(w.Window, {QUrl(QStringLiteral("https://example.org/list.pet"))}));
        QVERIFY(!DropUrls(w.Window,
                          {QUrl::fromLocalFile(QString::fromStdString(dir.File("gone.pet")))}));
        QMimeData text;
        text.setText(QString::fromStdString(other));
        QVERIFY(!Drop(w.Window, text));
        QVERIFY(w.Boxes.Warnings.isEmpty());
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(w.State().Settings.FileName, list);
        QCOMPARE(w.State().Pets[1].Name, std::string("Changed"));
    }
};

QTEST_MAIN(TestExchange)
#include "exchange_test.moc"
