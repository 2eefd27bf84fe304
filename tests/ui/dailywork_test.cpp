// Delete, undo and redo, find, the grid's context menu and the About box.

#include "core/petcsvwriter.h"
#include "core/windowkeys.h"
#include "support/entries.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/petlistpage.h"
#include "ui/windowactions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

using namespace furwatch;
using namespace furwatch::test;

namespace {

TPetListPage* Page(const TWindow& w) {
    return Find<TPetListPage>(w.Window, "PetListPage");
}

// Entries are numbered from 1, so slot 0 is passed over. The names are read as UTF-8, which suits
// the plain ASCII names compared here; the Windows-1252 name in the find test is checked by its
// row instead.
QStringList Names(const TWindow& w) {
    QStringList names;
    for (int i = 1; i <= w.State().PetCount; ++i)
        names << QString::fromStdString(w.State().Pets[i].Name);
    return names;
}

QAction& Action(TWindow& w, TWindowCommand command) {
    return w.Window.Actions().Of(command);
}

// Del on the grid, or the menu's Delete.
void Delete(TWindow& w, bool byKey) {
    if (byKey) {
        // The key goes through the grid and the other branch straight to the action, so a test can
        // show that both ways end in the same command.
        QTest::keyClick(Grid(w.Window), Qt::Key_Delete);
    } else {
        Action(w, TWindowCommand::Delete).trigger();
    }
}

void CtrlZ(TWindow& w) {
    QTest::keyClick(Grid(w.Window), Qt::Key_Z, Qt::ControlModifier);
}

const std::vector<TPet> Five = {Pet("Rex"), Pet("Tom"), Pet("Kitty"), Pet("Bello"), Pet("Fifi")};

} // namespace

// The window's questions are answered from lists that a test fills in beforehand: Answers,
// FileChoices and TextAnswers. What was asked is recorded, and tests count the records to show
// that a question did or did not come. Grid rows are numbered like the entries, from 1, with the
// header band as row 0.
class TestDailyWork : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so a box left open by one shows up at the start of
    // the next.
    void init() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void deleteTakesTheEntryOutAfterAsking_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("current");
        // After Kitty in row 3 is gone, row 3 stays current and now holds Bello.
        QTest::newRow("the middle, by Del")
            << 3 << true << QStringList{"Rex", "Tom", "Bello", "Fifi"} << 3;
        QTest::newRow("the middle, from the menu")
            << 2 << false << QStringList{"Rex", "Kitty", "Bello", "Fifi"} << 2;
        // There is no row 5 any more, so the current row moves up to the new last one.
        QTest::newRow("the last") << 5 << true << QStringList{"Rex", "Tom", "Kitty", "Bello"} << 4;
    }

    void deleteTakesTheEntryOutAfterAsking() {
        QFETCH(int, row);
        QFETCH(bool, byKey);
        QFETCH(QStringList, left);
        QFETCH(int, current);
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", Five);
        TWindow w(dir);
        // Shortcuts work only in an active window, so the rows that use keys need it shown and
        // active.
        QVERIFY(w.ShowActive());
        Grid(w.Window)->setFocus();
        Page(w)->SetCurrentRow(row);
        // No first (Esc), then Yes.
        w.Boxes.Answers = {TAnswer::No, TAnswer::Yes};
        Delete(w, byKey);
        // After No the list is whole and still counts as unchanged.
        QCOMPARE(Names(w).size(), 5);
        QVERIFY(!w.State().Modified);
        Delete(w, byKey);
        QCOMPARE(w.Boxes.Warnings.size(), 2);
        // The row counts from 1 and the vector from 0, hence the row - 1.
        QCOMPARE(w.Boxes.Warnings.at(1), QStringLiteral("Delete the entry \"%1\"?")
                                             .arg(QString::fromStdString(Five[row - 1].Name)));
        QCOMPARE(Names(w), left);
        QCOMPARE(int(w.State().PetCount), 4);
        QVERIFY(w.State().Modified);
        QCOMPARE(Page(w)->CurrentRow(), current);
        // Four entries and the header band make five grid rows.
        QCOMPARE(GridRows(w.Window), 5);
        QCOMPARE(w.Cell(4, 0), left.at(3));
        QCOMPARE(Find<QLabel>(w.Window, "PetCountLabel")->text(),
                 QStringLiteral("Pets: 4  A/D/G: 4/0/0"));
        QCOMPARE(
            Action(w, TWindowCommand::Undo).text(),
            QStringLiteral("Undo Delete \"%1\"").arg(QString::fromStdString(Five[row - 1].Name)));

        // Undone and saved, the file is what it was.
        CtrlZ(w);
        QCOMPARE(Names(w).size(), 5);
        // Undo also brings the current row back to the entry it restored.
        QCOMPARE(Page(w)->CurrentRow(), row);
        // The list is again what was loaded, so undo takes back the modified mark along with the
        // delete.
        QVERIFY(!w.State().Modified);
        w.Window.Document().Save();
        QCOMPARE(ReadAll(list), ListFileBytes(Five));
        // Back at the loaded list, the close asks nothing.
        w.Close();
        QVERIFY(w.Closed);
        // Still the two questions of the deletes: closing added none.
        QCOMPARE(w.Boxes.Warnings.size(), 2);
    }

    void deletingTheOnlyEntryLeavesAnEmptyList() {
        TWindow w;
        w.Fill({Pet("Rex")});
        Page(w)->SetCurrentRow(1);
        w.Boxes.Answers = {TAnswer::Yes};
        Delete(w, false);
        QCOMPARE(int(w.State().PetCount), 0);
        // Only the header band is left, and its first cell is empty.
        QCOMPARE(GridRows(w.Window), 1);
        QCOMPARE(w.Cell(0, 0), QString());
        QCOMPARE(Find<QLabel>(w.Window, "PetCountLabel")->text(),
                 QStringLiteral("Pets: 0  A/D/G: 0/0/0"));
        // Nothing more to delete: Del asks nothing.
        Delete(w, false);
        // The count stays at the one question asked for Rex.
        QCOMPARE(w.Boxes.Warnings.size(), 1);
        Action(w, TWindowCommand::Undo).trigger();
        QCOMPARE(Names(w), QStringList{"Rex"});
    }

    void deleteOnTheHeaderBandDoesNothing() {
        TWindow w;
        w.Fill(Five);
        Page(w)->SetCurrentRow(0);
        Delete(w, false);
        QVERIFY(w.Boxes.Warnings.isEmpty());
        QCOMPARE(Names(w).size(), 5);
    }

    // A status byte none of the three knows shows the row's earlier text; that text moves up
    // with its entry.
    void theRowsAfterKeepTheirStatusTexts() {
        TWindow w;
        w.Fill(
            {Pet("Rex"), Pet("Tom", March10In1996, psDead), Pet("Kitty", March10In1996, psGone)});
        // Gives write access to the window's own list, as a status outside the known ones is put
        // in by hand here.
        TState& state = w.Window.Document().TableForTests();
        state.Pets[3].Status = static_cast<TPetStatus>(3);
        // Row 3 was drawn as "Gone" before its status changed, and drawing it again must keep that
        // text.
        w.Window.RefreshGrid();
        QCOMPARE(w.Cell(3, 6), QStringLiteral("Gone"));
        Page(w)->SetCurrentRow(1);
        w.Boxes.Answers = {TAnswer::Yes};
        Delete(w, false);
        QCOMPARE(w.Cell(1, 6), QStringLiteral("Dead"));
        // Before the delete, row 2 held Tom's "Dead". Had the texts stayed with their rows, Kitty
        // would now show that one.
        QCOMPARE(w.Cell(2, 6), QStringLiteral("Gone"));
        QCOMPARE(QString::fromLatin1(*w.State().StatusTexts.Text(2)), QStringLiteral("Gone"));
        Action(w, TWindowCommand::Undo).trigger();
        QCOMPARE(w.Cell(1, 6), QStringLiteral("Alive"));
        // Undo moves the texts down again: Rex is back in row 1 with "Alive", and Kitty's text
        // returns to row 3.
        QCOMPARE(w.Cell(3, 6), QStringLiteral("Gone"));
    }

    void redoMakesTheChangeAgain() {
        TWindow w;
        QVERIFY(w.ShowActive());
        w.Fill(Five);
        Page(w)->SetCurrentRow(2);
        w.Boxes.Answers = {TAnswer::Yes};
        Delete(w, false);
        Action(w, TWindowCommand::Undo).trigger();
        QCOMPARE(Action(w, TWindowCommand::Redo).text(), QStringLiteral("Redo Delete \"Tom\""));
        // The delete was the only change, so nothing is left to undo.
        QVERIFY(!Action(w, TWindowCommand::Undo).isEnabled());
        QTest::keyClick(Grid(w.Window), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Names(w), (QStringList{"Rex", "Kitty", "Bello", "Fifi"}));
        // Undone once more so that the second key for redo, Ctrl+Shift+Z, has something to do
        // after Ctrl+Y.
        Action(w, TWindowCommand::Undo).trigger();
        QTest::keyClick(Grid(w.Window), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Names(w), (QStringList{"Rex", "Kitty", "Bello", "Fifi"}));
        QVERIFY(w.State().Modified);
        QCOMPARE(Action(w, TWindowCommand::Undo).text(), QStringLiteral("Undo Delete \"Tom\""));
    }

    // New and Open start a history of their own.
    void newAndOpenClearTheHistory() {
        TTempDir dir;
        const std::string other = dir.File("other.pet");
        WriteAll(other, ListFileBytes({Pet("Bello")}));
        TWindow w(dir);
        w.Fill(Five);
        Page(w)->SetCurrentRow(2);
        // Yes is for the delete and No for the question that New asks about the changed list.
        w.Boxes.Answers = {TAnswer::Yes, TAnswer::No};
        Delete(w, false);
        QVERIFY(Action(w, TWindowCommand::Undo).isEnabled());
        w.Window.Document().New(); // answered No
        QVERIFY(!Action(w, TWindowCommand::Undo).isEnabled());
        // Modified after No, so no state of the new history is clean.
        QVERIFY(w.State().Modified);

        // Cleared by hand so that the next delete starts from a list that counts as unchanged.
        w.Window.Document().TableForTests().Modified = false;
        Page(w)->SetCurrentRow(1);
        w.Boxes.Answers = {TAnswer::Yes};
        Delete(w, false);
        w.Boxes.FileChoices = {Chosen(other)};
        // The Yes was used up by the delete; this No answers the question OpenFile asks about the
        // changed list.
        w.Boxes.Answers = {TAnswer::No};
        w.Window.Document().OpenFile();
        QCOMPARE(Names(w), QStringList{"Bello"});
        QVERIFY(!Action(w, TWindowCommand::Undo).isEnabled());
    }

    // Undoing an import brings back the list, its file and title, and its unchanged state.
    void undoOfAnImportBringsTheListBack() {
        TTempDir dir;
        const std::string list = StartOnList(dir, "list.pet", Five);
        const std::string csv = dir.File("stock.csv");
        const std::string text = PetsCsv(std::vector<TPet>{Pet("Ann")});
        WriteAll(csv, std::vector<std::uint8_t>(text.begin(), text.end()));
        TWindow w(dir);
        w.Boxes.FileChoices = {Chosen(csv)};
        Action(w, TWindowCommand::ImportCsv).trigger();
        QCOMPARE(Names(w), QStringList{"Ann"});
        // The imported entries do not belong to list.pet, so the title must not name that file any
        // longer.
        QCOMPARE(w.Window.windowTitle(), QStringLiteral("Furwatch - Untitled"));
        QCOMPARE(Action(w, TWindowCommand::Undo).text(), QStringLiteral("Undo Import from CSV"));
        Action(w, TWindowCommand::Undo).trigger();
        QCOMPARE(Names(w).size(), 5);
        QCOMPARE(w.Window.windowTitle(), Title(list));
        // The list was unchanged when the import replaced it, and undo restores that as well.
        QVERIFY(!w.State().Modified);
        Action(w, TWindowCommand::Redo).trigger();
        QCOMPARE(Names(w), QStringList{"Ann"});
        // Redo brings back the modified mark together with the imported entries.
        QVERIFY(w.State().Modified);
    }

    void findGoesToTheNextRowThatContainsTheText() {
        TWindow w;
        QVERIFY(w.ShowActive());
        std::vector<TPet> pets = Five;
        // Index 3 is row 4. Its name, Bello, does not contain the text, so only a search of the
        // source finds it.
        pets[3].Source = "Kitten Farm";
        // The escape ends before the l, which is no hex digit, so it makes a single byte.
        pets[4].Name = "\xC9lise"; // É in Windows-1252
        w.Fill(pets);
        Page(w)->SetCurrentRow(1);
        w.Boxes.TextAnswers = {QStringLiteral("KIT")};
        QTest::keyClick(Grid(w.Window), Qt::Key_F, Qt::ControlModifier);
        // The search goes on from row 1 and ignores case: "KIT" is found in "Kitty".
        QCOMPARE(Page(w)->CurrentRow(), 3);
        // The third item of a request is the text offered to the user, which is empty the first
        // time.
        QCOMPARE(w.Boxes.TextRequests.at(0).at(2), QString());
        // F3 again without asking: the source of row 4, then round to row 3.
        QTest::keyClick(Grid(w.Window), Qt::Key_F3);
        QCOMPARE(Page(w)->CurrentRow(), 4);
        // Row 5 does not match, so the search wraps to the top, passes rows 1 and 2 and stops at
        // 3.
        QTest::keyClick(Grid(w.Window), Qt::Key_F3);
        QCOMPARE(Page(w)->CurrentRow(), 3);
        QCOMPARE(w.Boxes.TextRequests.size(), 1);
        // The letters of Windows-1252 fold as their Unicode does.
        w.Boxes.TextAnswers = {QStringLiteral("élise")};
        Action(w, TWindowCommand::Find).trigger();
        // The box now offers what was searched for last.
        QCOMPARE(w.Boxes.TextRequests.at(1).at(2), QStringLiteral("KIT"));
        QCOMPARE(Page(w)->CurrentRow(), 5);
        // No match: a plain box says so and the row stays.
        w.Boxes.TextAnswers = {QStringLiteral("Zebra")};
        Action(w, TWindowCommand::Find).trigger();
        QCOMPARE(w.Boxes.Messages, QStringList{QStringLiteral("No entry contains \"Zebra\".")});
        QCOMPARE(Page(w)->CurrentRow(), 5);
    }

    void theContextMenuShowsTheCommandsWithTheirKeys() {
        TWindow w;
        w.Fill(Five);
        QVERIFY(w.ShowActive());
        Page(w)->SetCurrentRow(2);
        QMenu& menu = w.Window.ContextMenu();
        QTest::keyClick(Grid(w.Window), Qt::Key_F10, Qt::ShiftModifier);
        // The menu opens without blocking the test, so its appearance is waited for.
        QTRY_VERIFY(menu.isVisible());
        QStringList entries;
        QStringList greyed;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            QString text = action->text();
            // shortcut() gives only the first of an action's keys, which is why Redo is listed
            // with Ctrl+Shift+Z although Ctrl+Y works too. The portable form keeps the text the
            // same on each platform.
            if (!action->shortcut().isEmpty())
                text += u'\t' + action->shortcut().toString(QKeySequence::PortableText);
            entries << text;
            if (!action->isEnabled())
                greyed << action->text();
        }
        QCOMPARE(entries,
                 (QStringList{"Edit\tAlt+E", "Delete\tDel", "Age\tEnter", "Find...\tCtrl+F",
                              "Print...\tCtrl+P", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z",
                              "Import from CSV...", "Export to CSV..."}));
        // Filling the list leaves no history, so there is nothing to undo or redo yet.
        QCOMPARE(greyed, (QStringList{"Undo", "Redo"}));
        menu.close();
        QTRY_VERIFY(!menu.isVisible());
        // On the header band there is no entry to work on.
        Page(w)->SetCurrentRow(0);
        QTest::keyClick(Grid(w.Window), Qt::Key_Menu);
        QTRY_VERIFY(menu.isVisible());
        // The open menu greys what needs an entry, as row 0 has none.
        QVERIFY(!Action(w, TWindowCommand::Delete).isEnabled());
        QVERIFY(!Action(w, TWindowCommand::Age).isEnabled());
        menu.close();
        QTRY_VERIFY(!menu.isVisible());
        // Enabled again once the menu has closed, although row 0 is still current. A disabled
        // action ignores its shortcut, so Del would otherwise stay dead after moving to an entry.
        QVERIFY(Action(w, TWindowCommand::Delete).isEnabled());
    }

    void f1ShowsTheAboutBox() {
        TWindow w;
        QVERIFY(w.ShowActive());
        QTest::keyClick(Grid(w.Window), Qt::Key_F1);
        QCOMPARE(w.Boxes.Abouts.size(), 1);
        QCOMPARE(w.Boxes.Abouts.at(0).at(0), QStringLiteral("About Furwatch"));
        const QString text = w.Boxes.Abouts.at(0).at(1);
        QVERIFY(QRegularExpression(QStringLiteral("^Furwatch \\d+\\.\\d+\\.\\d+\n"))
                    .match(text)
                    .hasMatch());
        // The box is checked against the key table itself, so a key added there must turn up in
        // the text as well.
        for (const TWindowKey& key : WindowKeys) {
            // A command without keys has nothing to look for.
            if (!key.Keys.empty())
                QVERIFY2(text.contains(QString::fromLatin1(key.Keys.data(), key.Keys.size())),
                         key.Keys.data());
        }
        // File("") gives the folder with a separator at its end, which chopped(1) takes off to
        // match the text.
        QVERIFY(text.contains(QStringLiteral("\"pet.dat\" is kept in ") +
                              QString::fromStdString(w.Dir.File("")).chopped(1)));
        QVERIFY(text.contains(QStringLiteral("MIT License")));
    }
};

QTEST_MAIN(TestDailyWork)
#include "dailywork_test.moc"
