// Add and Edit in the main window, through the real edit dialog.

#include "core/entryedit.h"
#include "core/pet.h"
#include "core/pettable.h"
#include "support/entries.h"
#include "support/failallocation.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/window.h"
#include "ui/cp1252validator.h"
#include "ui/focusgroupbox.h"
#include "ui/mainwindow.h"
#include "ui/maskedit.h"
#include "ui/peteditdialog.h"
#include "ui/petlistpage.h"
#include "ui/quantityedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Compares exactly, the birth date with its milliseconds too, so a date that was merely rounded to
// whole seconds counts as different.
bool Same(const TPet& a, const TPet& b) {
    return a.Name == b.Name && a.Source == b.Source && a.Status == b.Status &&
           a.BirthDate == b.BirthDate && a.Actual == b.Actual && a.Calc == b.Calc &&
           a.Price == b.Price && a.TaxRate == b.TaxRate;
}

// The window's list holds `pets`, the first of them current.
void Hold(TWindow& w, const std::vector<TPet>& pets) {
    // The grid's row 0 is its heading, so entry 1 is row 1, and an empty list leaves the heading
    // as the current row.
    w.Fill(pets);
    Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(pets.empty() ? 0 : 1);
}

// Runs `steps` in the edit dialog once it is up, then closes it by `close` if it is still
// open; Opened tells whether it came up.
class TInEditor {
public:
    // Only sets the handler; nothing happens until the dialog comes up, so the object is made
    // before the click that opens it. The two functions are copied into the handler, while the
    // dialog is held by reference and must outlive it.
    TInEditor(TPetEditDialog& editor, const std::function<void(TPetEditDialog&)>& steps,
              const std::function<void(TPetEditDialog&)>& close) {
        OnNextModal([this, &editor, steps, close](QWidget*) {
            Opened = true;
            // If the dialog never becomes active the steps are skipped, as their keys could go
            // astray, but it is still closed below.
            if (QTest::qWaitForWindowActive(&editor))
                steps(editor);
            // The steps may have closed the dialog themselves, in which case there is nothing left
            // to do.
            if (editor.isVisible())
                close(editor);
            if (editor.isVisible())
                editor.done(QDialog::Rejected); // a failed step must not leave the loop running
        });
    }
    // The handler keeps the address of this object to set Opened, and a copy would not be the one
    // it reports to.
    TInEditor(const TInEditor&) = delete;
    TInEditor& operator=(const TInEditor&) = delete;
    bool Opened = false;
};

// Clicks the button as a user would, so the dialog's own checks run and may keep it open.
void Ok(TPetEditDialog& form) {
    QTest::mouseClick(Find<QPushButton>(form, "OkButton"), Qt::LeftButton);
}
void Cancel(TPetEditDialog& form) {
    QTest::mouseClick(Find<QPushButton>(form, "CancelButton"), Qt::LeftButton);
}
// For tests that care only about how the dialog is closed.
void Nothing(TPetEditDialog&) {}

// Entry 2, "Tom", current, has the odd status byte 7; its grid row still shows "Dead" from
// before, or nothing when a shorter list came between.
void HoldAnOddStatus(TWindow& w, bool shrunkBetween) {
    // Three fills in order: Tom as Dead so that row 2 shows the word, then perhaps a list of one
    // so that the row goes away, then Tom again with a status that has no word. What the row shows
    // after that is what the tests look at.
    TPet tom = Rex();
    tom.Name = "Tom";
    tom.Status = psDead;
    Hold(w, {Rex(), tom});
    if (shrunkBetween)
        w.Fill({Rex()});
    // No name exists for 7 here; the cast makes the value a list from elsewhere might carry.
    tom.Status = TPetStatus(7);
    w.Fill({Rex(), tom});
    Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(2);
}

// Replaces the whole contents by keys: the old text is selected and deleted first, or the new text
// would be added to it. This also empties the date field, whose mask then takes the bare digits.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// Most tests go the same way: Hold fills the list, TInEditor prepares what happens in the dialog,
// a button click opens it, and the checks follow. The click returns only once the dialog is
// closed, so they see the final state. Pets and grid rows both count from 1, with the heading as
// row 0.
class TestEntryEdit : public QObject {
    Q_OBJECT

private slots:
    // Start-up leaves the dialog unmade; the first Edit makes it, and every showing after
    // that shows the same one.
    void theEditDialogIsMadeAtItsFirstShowing() {
        TWindow w;
        Hold(w, {Rex()});
        // Finds the dialog by its object name among the top-level windows. Asking EditDialog()
        // instead would not do, since it has to hand out a dialog and so could not show that there
        // is none.
        const auto dialogs = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
                return window->objectName() == QLatin1String("PetEditDialog");
            });
        };
        QCOMPARE(dialogs(), 0);
        std::vector<QWidget*> shown;
        for (int showing = 0; showing < 2; ++showing) {
            // Set anew in each round, as a handler serves one modal window only.
            OnNextModal([&](QWidget* modal) {
                shown.push_back(modal);
                modal->close();
            });
            Find<QPushButton>(w.Window, "EditButton")->click();
        }
        QCOMPARE(shown.size(), std::size_t(2));
        QCOMPARE(shown[0], &w.Window.EditDialog());
        // The same address twice, together with the count of one below, shows that the dialog is
        // reused and not made again.
        QCOMPARE(shown[1], shown[0]);
        QCOMPARE(dialogs(), 1);
    }

    void addAlwaysEndsInTheEditorOnTheLastEntry_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("modified");
        // From 199 entries Add reaches the limit of 200 and shows the new one. From 200 it gives
        // the message, adds nothing, and still opens the editor on the entry that was last.
        QTest::newRow("199 entries") << 199 << ""
                                     << "New" << true;
        QTest::newRow("200 entries")
            << 200 << "Furwatch does not support more than 200 pet entries."
            << "Last" << false;
    }

    void addAlwaysEndsInTheEditorOnTheLastEntry() {
        QFETCH(int, count);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(bool, modified);
        TWindow w;
        Hold(w, std::vector<TPet>(std::size_t(count), Rex()));
        // Marks the old last entry, so the name in the editor tells whether it shows that one or a
        // new one called "New".
        w.Window.Document().TableForTests().Pets[count].Name = "Last";
        // The name was written straight into the table, past the window, so the grid has to be
        // told to read it again.
        w.Window.RefreshGrid();
        const QString title = w.Window.windowTitle();
        int row = -1;
        QString name;
        // Begins as the opposite of what is expected, so a handler that never ran cannot pass.
        bool modifiedInEditor = !modified;
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                // Read while the editor is open, which shows that Add moves to the entry before
                // the dialog comes up and not after.
                row = Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow();
                name = Find<QLineEdit>(form, "NameEdit")->text();
                modifiedInEditor = w.Window.Document().Modified();
            },
            Cancel);
        Find<QPushButton>(w.Window, "AddButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(w.Boxes.Messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(int(w.Window.Document().State().PetCount), 200);
        QCOMPARE(row, 200);
        QCOMPARE(name, shown);
        // 200 entries and the heading row.
        QCOMPARE(GridRows(w.Window), 201);
        // A new entry is a change from before the editor opens; a full table is none.
        QCOMPARE(modifiedInEditor, modified);
        QCOMPARE(w.Window.Document().State().Modified, modified);
        QCOMPARE(w.Window.windowTitle(), title);
    }

    void addThenCancelKeepsTheNewEntry() {
        // Gives the first entry a status, price and tax rate of its own, so that values copied
        // from it can be told from defaults.
        TPet first = Rex();
        first.Status = psDead;
        first.Price = 999;
        first.TaxRate = 80;
        TWindow w;
        Hold(w, {first});
        TInEditor editor(w.Window.EditDialog(), Nothing, Cancel);
        Find<QPushButton>(w.Window, "AddButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(int(w.Window.Document().State().PetCount), 2);
        // A new entry takes over the fields of the last one, except for its name and the two
        // quantities, which start at 1. Cancel drops what was done in the dialog, not the entry.
        TPet expected = first;
        expected.Name = "New";
        expected.Actual = expected.Calc = 1;
        QVERIFY(Same(w.State().Pets[2], expected));
        QVERIFY(w.Window.Document().State().Modified); // the new entry is a change
        QCOMPARE(w.Cell(2, 0), QStringLiteral("New"));
    }

    void addOnAnEmptyListMakesTheFirstEntry() {
        TWindow w;
        // With no entry to copy from, the new one gets the built-in source and birth date.
        Hold(w, {});
        TInEditor editor(w.Window.EditDialog(), Nothing, Ok);
        Find<QPushButton>(w.Window, "AddButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(int(w.Window.Document().State().PetCount), 1);
        QCOMPARE(w.State().Pets[1].Source, std::string("Wuffle's Pets"));
        QCOMPARE(w.State().Pets[1].BirthDate, March10At14);
        QVERIFY(w.Window.Document().State().Modified);
    }

    void addThenCancelLeavesAChangeToSaveOrAskAbout_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Save writes the new entry") << "SaveButton"
                                                   << "";
        QTest::newRow("the close asks") << "close"
                                        << "Save your changes before leaving?";
        QTest::newRow("New asks") << "NewButton"
                                  << "Your changes will be lost.  Save file now?";
    }

    // Cancel in the editor must not hide that an entry was added: Save has to write it, and
    // closing or New has to ask.
    void addThenCancelLeavesAChangeToSaveOrAskAbout() {
        QFETCH(QString, command);
        QFETCH(QString, prompt);
        TWindow w;
        Hold(w, {Rex(), Rex(), Rex()});
        const std::string list = w.Dir.File("list.pet");
        // Names the list file directly in the table, and the next line writes the same three
        // entries there, so the window and the file agree before Add.
        w.Window.Document().TableForTests().Settings.FileName = list;
        WriteAll(list, ListFileBytes({Rex(), Rex(), Rex()}));
        TInEditor editor(w.Window.EditDialog(), Nothing, Cancel);
        Find<QPushButton>(w.Window, "AddButton")->click();
        QVERIFY(editor.Opened);
        if (command == "close") {
            w.Window.show();
            QVERIFY(!w.Window.close()); // the fake prompt answers Cancel
        } else {
            Find<QPushButton>(w.Window, qPrintable(command))->click();
        }
        QCOMPARE(w.Boxes.Warnings, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        QVERIFY(w.Boxes.Errors.isEmpty());
        if (prompt.isEmpty()) {
            const std::vector<std::uint8_t> bytes = ReadAll(list);
            // Four entries of 529 bytes each, with nothing before or between them.
            QCOMPARE(bytes.size(), std::size_t(2116));
            TPet added = Rex();
            added.Name = "New";
            added.Actual = added.Calc = 1;
            QCOMPARE(bytes, ListFileBytes({Rex(), Rex(), Rex(), added}));
            QVERIFY(!w.Window.Document().State().Modified);
        }
    }

    void addWithoutStorageChangesNothing() {
        TWindow w;
        Hold(w, {Rex(), Rex(), Rex()});
        const QString title = w.Window.windowTitle();
        // Made before the click, because an editor opened by mistake would hold the click up and
        // the test with it.
        TStrayModals editors; // the click runs the editor's loop inside itself, if it opens
        // The next allocation of exactly this size fails. The value goes back to 0 when that
        // happens, which the check after the click uses to show that the failure really struck.
        FailAllocationOfSize = sizeof(TPet);
        Find<QPushButton>(w.Window, "AddButton")->click();
        QCOMPARE(FailAllocationOfSize, std::size_t(0)); // the new entry's storage was refused
        QCOMPARE(w.Boxes.Errors, QStringList{QStringLiteral("Out of memory")});
        QCOMPARE(int(w.Window.Document().State().PetCount), 3);
        QVERIFY(!w.Window.Document().State().Modified);
        // Three entries and the heading: no blank row may be left over from the attempt.
        QCOMPARE(GridRows(w.Window), 4);
        QCOMPARE(w.Window.windowTitle(), title);
        QCOMPARE(editors.Count, 0);
    }

    void editShowsTheEntryAndOkWithoutChangeKeepsIt() {
        TWindow w;
        Hold(w, {Rex()});
        QString date, time, price;
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                date = Find<TMaskEdit>(form, "DateEdit")->displayText();
                time = Find<TMaskEdit>(form, "TimeEdit")->displayText();
                price = Find<QLineEdit>(form, "PriceEdit")->text();
            },
            Ok);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        // The mask shows an underscore where a one-digit part leaves its place blank, so July 4
        // reads "_7/_4".
        QCOMPARE(date, QStringLiteral("_7/_4/1995"));
        QCOMPARE(time, QStringLiteral("_9:_5:_7"));
        QCOMPARE(price, QStringLiteral("$1.50"));
        // The dialog shows whole seconds only. Storing what it shows would lose the milliseconds,
        // so an OK without a change has to leave the entry as it was.
        QVERIFY(Same(w.State().Pets[1], Rex())); // the milliseconds too
        QVERIFY(!w.Window.Document().State().Modified);
    }

    void confirmedEditStoresEveryField() {
        TPet rex = Rex();
        rex.Actual = 0; // from a list made elsewhere
        TWindow w;
        Hold(w, {rex});
        int shownActual = -1;
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                // The entry holds 0, which is below the least quantity the field can show, so 1
                // appears instead.
                shownActual = Find<QSpinBox>(form, "ActualEdit")->value();
                Type(Find<QLineEdit>(form, "NameEdit"), QStringLiteral("Rex II"));
                // One step up adds a dollar: $1.50 becomes $2.50, stored as 250 cents.
                QTest::keyClick(Find<QLineEdit>(form, "PriceEdit"), Qt::Key_Up);
                Type(Find<QLineEdit>(form, "TaxRateEdit"), QStringLiteral("9%"));
            },
            Ok);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(shownActual, 1);
        const TPet& pet = w.State().Pets[1];
        QCOMPARE(pet.Name, std::string("Rex II"));
        // Once something was changed the date is stored as the dialog shows it, so its
        // milliseconds become 0.
        QCOMPARE(pet.BirthDate, EncodeDate(1995, 7, 4) + EncodeTime(9, 5, 7, 0));
        // The quantity was not touched, yet OK stores the 1 that the field showed in place of the
        // 0.
        QCOMPARE(int(pet.Actual), 1);
        QCOMPARE(int(pet.Price), 250);
        // Tax rates are kept in tenths of a percent, so 9% is 90.
        QCOMPARE(int(pet.TaxRate), 90);
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Rex II"));
    }

    void aTypedPriceReachesTheGridAndTheFile() {
        TWindow w;
        Hold(w, {Rex()});
        const std::string list = w.Dir.File("list.pet");
        // Gives Save a file to write to, so that it does not have to ask for a name.
        w.Window.Document().TableForTests().Settings.FileName = list;
        TInEditor editor(
            w.Window.EditDialog(),
            [](TPetEditDialog& form) {
                Type(Find<QLineEdit>(form, "PriceEdit"), QStringLiteral("2.50"));
            },
            Ok);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        QVERIFY(w.Boxes.Errors.isEmpty());
        QVERIFY(w.Window.Document().State().Modified);
        QCOMPARE(w.Cell(1, 7), QStringLiteral("$2.50"));
        QCOMPARE(w.Cell(1, 8), QStringLiteral("$5.00")); // two of them

        Find<QPushButton>(w.Window, "SaveButton")->click();
        const std::vector<std::uint8_t> bytes = ReadAll(list);
        // A list of one entry is exactly one record. This check has to come before the span below,
        // which takes the length for granted; a failed QCOMPARE leaves the test at once.
        QCOMPARE(bytes.size(), PetRecordSize);
        const std::span<const std::uint8_t, PetRecordSize> record(bytes.data(), PetRecordSize);
        // Reads the price back from the bytes on their own, so a wrong price shows as a number
        // before the whole file is compared.
        QCOMPARE(int(DecodePet(record).Price), 250);
        TPet saved = Rex();
        saved.Price = 250;
        saved.BirthDate = EncodeDate(1995, 7, 4) + EncodeTime(9, 5, 7, 0); // whole seconds
        QCOMPARE(bytes, ListFileBytes({saved}));
    }

    void aTypedTextThatDoesNotReadKeepsTheEditorOpen() {
        TWindow w;
        Hold(w, {Rex()});
        bool open = false;
        QString focus;
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                Type(Find<QLineEdit>(form, "NameEdit"), QStringLiteral("Rex II"));
                Type(Find<QLineEdit>(form, "PriceEdit"), QStringLiteral("2,50"));
                // OK is clicked within the steps so that the dialog can be looked at afterwards.
                // Had it closed, these two readings would show it.
                Ok(form);
                open = form.isVisible();
                focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QString();
            },
            Cancel);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(w.Boxes.Errors, QStringList{"'2,50' is not a valid price"});
        QVERIFY(open);
        QCOMPARE(focus, QStringLiteral("PriceEdit"));
        // The name typed first was valid, but nothing is stored unless all the fields can be read.
        QVERIFY(Same(w.State().Pets[1], Rex()));
        QVERIFY(!w.Window.Document().State().Modified);
        QCOMPARE(w.Cell(1, 7), QStringLiteral("$1.50"));
    }

    void statusWordsAreReadInAnyLetterCase_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::newRow("picked Dead") << true << "" << int(psDead);
        QTest::newRow("typed dead") << false << "dead" << int(psDead);
        QTest::newRow("typed GONE in blanks") << false << " GONE " << int(psGone);
    }

    void statusWordsAreReadInAnyLetterCase() {
        QFETCH(bool, pick);
        QFETCH(QString, typed);
        QFETCH(int, status);
        TWindow w;
        Hold(w, {Rex()});
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                QComboBox* combo = Find<QComboBox>(form, "StatusCombo");
                if (pick) {
                    combo->showPopup();
                    QAbstractItemView* view = combo->view();
                    // The list of the combo box may take a moment to appear, and the click needs
                    // its rows in place.
                    QTRY_VERIFY(view->isVisible());
                    // Row 1 of the drop-down list is its second word, "Dead".
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(view->model()->index(1, 0)).center());
                } else {
                    Type(combo->lineEdit(), typed);
                }
            },
            Ok);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(int(w.State().Pets[1].Status), status);
        QVERIFY(w.Window.Document().State().Modified);
        // The grid shows the standard word for the status, not the letters as typed: " GONE " is
        // stored as psGone and shown in its own spelling.
        QCOMPARE(w.Cell(1, 6), QString::fromLatin1(*StatusText(TPetStatus(status))));
    }

    void anOddStatusStartsTheEditorFromWhatTheRowShowed_data() {
        QTest::addColumn<bool>("shrunkBetween");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the row kept Dead") << false << "Dead";
        QTest::newRow("a row removed by a shrink held nothing") << true << "";
    }

    void anOddStatusStartsTheEditorFromWhatTheRowShowed() {
        QFETCH(bool, shrunkBetween);
        QFETCH(QString, shown);
        TWindow w;
        HoldAnOddStatus(w, shrunkBetween);
        // An empty text is the right answer in one of the rows, so the start value has to be
        // something else.
        QString status = QStringLiteral("unread");
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                status = Find<QComboBox>(form, "StatusCombo")->currentText();
            },
            Cancel);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        QCOMPARE(status, shown);
        // Looking at the entry and cancelling must not swap the odd byte for the word on show.
        QCOMPARE(int(w.State().Pets[2].Status), 7);
    }

    void anOddStatusLeftAsShownSurvivesAnEdit_data() {
        QTest::addColumn<bool>("shrunkBetween");
        QTest::newRow("the row kept Dead") << false;
        QTest::newRow("the row shows nothing") << true;
    }

    void anOddStatusLeftAsShownSurvivesAnEdit() {
        QFETCH(bool, shrunkBetween);
        TWindow w;
        HoldAnOddStatus(w, shrunkBetween);
        TInEditor editor(
            w.Window.EditDialog(),
            [](TPetEditDialog& form) {
                // Only the name is changed; the status field stays as it came up, with "Dead" or
                // nothing in it.
                Type(Find<QLineEdit>(form, "NameEdit"), QStringLiteral("Tom II"));
            },
            Ok);
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        QVERIFY(w.Boxes.Errors.isEmpty());
        // An empty status would not be a word to read, yet as it was left alone it must not keep
        // the dialog open.
        QVERIFY(!w.Window.EditDialog().isVisible());
        QCOMPARE(w.State().Pets[2].Name, std::string("Tom II"));
        // The stored 7 has to survive although the dialog can only show a word or nothing for it,
        // since the user never touched that field.
        QCOMPARE(int(w.State().Pets[2].Status), 7);
    }

    void anInvalidDateAtCloseChangesNothing() {
        TWindow w;
        Hold(w, {Rex()});
        TInEditor editor(
            w.Window.EditDialog(),
            [&](TPetEditDialog& form) {
                Type(Find<QLineEdit>(form, "NameEdit"), QStringLiteral("Rex II"));
                // The digits fill the mask from the left: month 13, day 45, year 1995.
                Type(Find<TMaskEdit>(form, "DateEdit"), QStringLiteral("13451995"));
            },
            [](TPetEditDialog& form) { form.close(); });
        Find<QPushButton>(w.Window, "EditButton")->click();
        QVERIFY(editor.Opened);
        // The message quotes the date and time as joined from the two fields, with a blank where a
        // one-digit part leaves its place empty.
        QCOMPARE(w.Boxes.Errors, QStringList{"'13/45/1995  9: 5: 7' is not a valid date and time"});
        // The valid new name is dropped along with the bad date, so the entry is wholly old and
        // never half changed.
        QVERIFY(Same(w.State().Pets[1], Rex()));
        QVERIFY(!w.Window.Document().State().Modified);
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Rex"));
    }

    void editOnANonEntryRowOpensNothing() {
        TWindow w;
        Hold(w, {});
        // Makes sure that the heading is the current row, as that is the case Edit has to turn
        // down with a message.
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 0);
        TStrayModals editors;
        Find<QPushButton>(w.Window, "EditButton")->click();
        QCOMPARE(w.Boxes.Messages, QStringList{"Select a pet entry to edit."});
        QCOMPARE(editors.Count, 0);
        QVERIFY(!w.Window.EditDialog().isVisible());
    }
};

// As each test makes its own TWindow, no list or dialog passes from one slot to the next.
QTEST_MAIN(TestEntryEdit)
#include "entryedit_test.moc"
