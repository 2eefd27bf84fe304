// The masked date and time field on its own, in a small dialog with a default button.

#include "core/editmask.h"
#include "support/fakeboxes.h"
#include "ui/maskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Drives the masked field through real key, mouse, clipboard and focus events, then compares its
// text, selection, focus and the recorded error boxes. Apart from the alignment test, every test
// builds a THost, whose constructor shows and activates a dialog and puts the focus in the field.
// Tests check Active first, because keyboard focus means nothing in an inactive window. Errors
// land in a list instead of opening a box, so a refused exit shows up as one more entry in
// Boxes.Errors.
const char* InvalidInput = "Invalid input value.  Use escape key to abandon changes";

struct THost {
    THost() {
        Edit = new TMaskEdit(DateMask(), Boxes, &Dialog);
        Edit->setGeometry(8, 8, 81, 20);
        Other = new QLineEdit(&Dialog);
        Other->setGeometry(8, 40, 81, 20);
        Ok = new QPushButton(QStringLiteral("OK"), &Dialog);
        Ok->setGeometry(100, 8, 77, 27);
        Ok->setDefault(true);
        // An accepted dialog hides itself, so the tests read isVisible() to learn whether a click
        // or Return got past the field.
        QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
        // Set before the field gets the focus, so this is the text it is entered with and the one
        // Esc brings back.
        Edit->SetText(QStringLiteral("7/4/1995"));
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
        // Kept in a member because a QVERIFY here would end the constructor and not the test; each
        // test that uses the host checks it.
        Active = QTest::qWaitForWindowActive(&Dialog);
        Edit->setFocus(Qt::TabFocusReason);
    }
    // A click as the window system delivers it: to the window, which passes it on.
    void ClickOn(QWidget* widget) {
        // The event goes to the window handle, so the widget's centre must first be mapped into
        // dialog coordinates.
        QTest::mouseClick(Dialog.windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(&Dialog, widget->rect().center()));
    }
    // Puts the caret on the first position and types `keys`.
    void TypeAtStart(const char* keys) {
        Edit->setCursorPosition(0);
        QTest::keyClicks(Edit, QLatin1String(keys));
    }
    // Declared before Dialog, so it is destroyed after it: the field is a child of Dialog and was
    // constructed with these boxes.
    TFakeBoxes Boxes;
    QDialog Dialog;
    TMaskEdit* Edit;
    QLineEdit* Other;
    QPushButton* Ok;
    bool Active = false;
};

// Opens the field's context menu and chooses the action whose text begins with `text`.
void ChooseFromMenu(QLineEdit& edit, const QString& text) {
    const QPoint at = edit.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit.mapToGlobal(at));
    QApplication::sendEvent(&edit, &event);
    QMenu* menu = nullptr;
    // The popup may take a few turns of the event loop to appear, so this polls. A failed check
    // here leaves this helper alone; the calling test runs on, already marked as failed.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    const QList<QAction*> actions = menu->actions();
    // Compared by its beginning, since Qt can append the shortcut to the text of an edit menu's
    // action.
    const auto action = std::find_if(actions.begin(), actions.end(),
                                     [&](QAction* a) { return a->text().startsWith(text); });
    QVERIFY(action != actions.end());
    (*action)->trigger();
    // trigger() runs the action without closing the popup, which would otherwise stay active and
    // take the keys that follow.
    menu->close();
}

} // namespace

class TestMaskEdit : public QObject {
    Q_OBJECT

private slots:
    // "shown" has underscores in the blank positions, "read" has spaces in the same places. A
    // short part is padded on its left: the year of "0/0/0" becomes "___0".
    void setTextAlignsEachPartRight_data() {
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("read");
        QTest::newRow("date") << false << "7/4/1995"
                              << "_7/_4/1995"
                              << " 7/ 4/1995";
        QTest::newRow("full date") << false << "12/25/1995"
                                   << "12/25/1995"
                                   << "12/25/1995";
        QTest::newRow("no date") << false << "0/0/0"
                                 << "_0/_0/___0"
                                 << " 0/ 0/   0";
        QTest::newRow("empty date") << false << ""
                                    << "__/__/____"
                                    << "  /  /    ";
        QTest::newRow("time") << true << "9:5:7"
                              << "_9:_5:_7"
                              << " 9: 5: 7";
        QTest::newRow("afternoon") << true << "14:30:0"
                                   << "14:30:_0"
                                   << "14:30: 0";
    }

    void setTextAlignsEachPartRight() {
        QFETCH(bool, time);
        QFETCH(QString, set);
        QFETCH(QString, shown);
        QFETCH(QString, read);
        TFakeBoxes boxes;
        TMaskEdit edit(time ? TimeMask() : DateMask(), boxes);
        edit.SetText(set);
        QCOMPARE(edit.displayText(), shown);
        QCOMPARE(edit.Text(), read);
        // Text set by the program does not count as typing, so it cannot trigger the check on
        // leaving.
        QVERIFY(!edit.Typed());
    }

    void onlyDigitsGoIntoDigitPositions() {
        THost host;
        QVERIFY(host.Active);
        QStringList seen;
        QObject::connect(host.Edit, &TMaskEdit::TextChanged, [&](const QString& t) { seen << t; });
        host.TypeAtStart("x-");
        QCOMPARE(host.Edit->Text(), QStringLiteral(" 7/ 4/1995"));
        // A digit overwrites the position at the caret and shifts nothing: " 7" becomes "17". The
        // single entry in `seen` also proves that the refused "x-" signalled no change.
        host.TypeAtStart("1");
        QCOMPARE(host.Edit->Text(), QStringLiteral("17/ 4/1995"));
        QVERIFY(host.Edit->Typed());
        QCOMPARE(seen, QStringList{QStringLiteral("17/ 4/1995")});
        host.Edit->SetText(QString());
        host.TypeAtStart("12251995");
        QCOMPARE(host.Edit->Text(), QStringLiteral("12/25/1995")); // separators are skipped
        QVERIFY(host.Boxes.Errors.isEmpty());
    }

    void aRefusedCharacterLeavesTextAndSelection_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("given");
        QTest::newRow("typed") << false << QString::fromUtf8("中");
        QTest::newRow("pasted") << true << QString::fromUtf8("中");
        // A paste is taken whole or not at all: the digits around the refused character must not
        // go in either.
        QTest::newRow("mixed paste") << true << QString::fromUtf8("12中25");
        QTest::newRow("menu paste") << true << QString::fromUtf8("中");
    }

    void aRefusedCharacterLeavesTextAndSelection() {
        QFETCH(bool, paste);
        QFETCH(QString, given);
        THost host;
        QVERIFY(host.Active);
        // Selects the day, positions 3 and 4, so that a refusal which first deleted the selection
        // would be seen.
        host.Edit->setSelection(3, 2);
        QSignalSpy refused(host.Edit, &QLineEdit::inputRejected);
        if (paste) {
            QApplication::clipboard()->setText(given);
            if (QByteArray(QTest::currentDataTag()) == "menu paste")
                ChooseFromMenu(*host.Edit, QStringLiteral("&Paste"));
            else
                QTest::keyClick(host.Edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            // The character has no key code of its own, so it travels as the text of an event with
            // an unknown key.
            QTest::sendKeyEvent(QTest::Click, host.Edit, Qt::Key_unknown, given, Qt::NoModifier);
        }
        QCOMPARE(host.Edit->displayText(), QStringLiteral("_7/_4/1995"));
        QCOMPARE(host.Edit->selectionStart(), 3);
        QCOMPARE(host.Edit->selectedText(), QStringLiteral("_4"));
        QVERIFY(!host.Edit->Typed());
        QCOMPARE(refused.count(), 1);
    }

    void leavingAfterTypingNeedsTheRequiredDigits_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Shift+Tab") << "Backtab";
        QTest::newRow("click on a button") << "click";
        QTest::newRow("click on a field") << "field";
    }

    void leavingAfterTypingNeedsTheRequiredDigits() {
        QFETCH(QString, how);
        THost host;
        QVERIFY(host.Active);
        // The year fills positions 6 to 9. Backspace from 7 blanks position 6 and leaves the other
        // digits where they are, which makes the year too short.
        host.Edit->setCursorPosition(7);
        QTest::keyClick(host.Edit, Qt::Key_Backspace); // the year's first digit
        QCOMPARE(host.Edit->Text(), QStringLiteral(" 7/ 4/ 995"));
        const auto leave = [&] {
            if (how == "Tab")
                QTest::keyClick(host.Edit, Qt::Key_Tab);
            else if (how == "Backtab")
                QTest::keyClick(host.Edit, Qt::Key_Backtab);
            else
                host.ClickOn(how == "click" ? static_cast<QWidget*>(host.Ok) : host.Other);
        };
        leave();
        QCOMPARE(host.Boxes.Errors, QStringList{InvalidInput});
        QCOMPARE(QApplication::focusWidget(), host.Edit);
        QVERIFY(host.Dialog.isVisible()); // the click never reached OK

        // Filling position 6 again completes the date, so the same way out now succeeds and the
        // error count stays at 1.
        host.Edit->setCursorPosition(6);
        QTest::keyClicks(host.Edit, QStringLiteral("1"));
        leave();
        QCOMPARE(host.Boxes.Errors.size(), 1);
        QVERIFY(QApplication::focusWidget() != host.Edit);
    }

    void leavingWithoutTypingIsNotChecked() {
        THost host;
        QVERIFY(host.Active);
        // The blank date is incomplete too, but since it was not typed the field lets go of it.
        host.Edit->SetText(QString());
        QTest::keyClick(host.Edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), host.Other);
        host.Edit->setFocus();
        QTest::keyClick(host.Edit, Qt::Key_Return); // nothing typed: the dialog's default
        QVERIFY(host.Boxes.Errors.isEmpty());
        QVERIFY(!host.Dialog.isVisible());
    }

    void enterAndEscBelongToTheFieldWhileTyped() {
        THost host;
        QVERIFY(host.Active);
        host.TypeAtStart("1");
        QTest::keyClick(host.Edit, Qt::Key_Return); // complete: checked and passed
        QVERIFY(host.Boxes.Errors.isEmpty());
        QVERIFY(host.Dialog.isVisible());

        // Backspace from 9 blanks position 8, giving "17/ 4/19 5", which Enter refuses.
        host.Edit->setCursorPosition(9);
        QTest::keyClick(host.Edit, Qt::Key_Backspace);
        QTest::keyClick(host.Edit, Qt::Key_Enter);
        QCOMPARE(host.Boxes.Errors, QStringList{InvalidInput});
        QVERIFY(host.Dialog.isVisible());

        // The Return that passed the check earlier did not move the restore point: Esc gives " 7",
        // not "17".
        QTest::keyClick(host.Edit, Qt::Key_Escape); // back to the text it had on entry
        QCOMPARE(host.Edit->Text(), QStringLiteral(" 7/ 4/1995"));
        QVERIFY(!host.Edit->Typed());
        QVERIFY(host.Dialog.isVisible());
        // Typed() is false again after the first Esc, so the second one reaches the dialog and
        // rejects it.
        QTest::keyClick(host.Edit, Qt::Key_Escape); // now the dialog's
        QVERIFY(!host.Dialog.isVisible());
        QCOMPARE(host.Dialog.result(), int(QDialog::Rejected));
    }

    void theKeypadEnterIsTheFieldsToo() {
        THost host;
        QVERIFY(host.Active);
        host.Edit->setCursorPosition(9);
        QTest::keyClick(host.Edit, Qt::Key_Backspace);
        QTest::keyClick(host.Edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host.Boxes.Errors, QStringList{InvalidInput});
        QVERIFY(host.Dialog.isVisible());
    }

    void escRestoresTheTextOfTheLastEntry() {
        THost host;
        QVERIFY(host.Active);
        host.TypeAtStart("1");
        QTest::keyClick(host.Edit, Qt::Key_Tab);
        // Coming back makes the current text the new restore point, so Esc below gives "17" and
        // not the original " 7".
        host.Edit->setFocus(Qt::MouseFocusReason); // enters again with "17/ 4/1995"
        host.TypeAtStart("0");
        QCOMPARE(host.Edit->Text(), QStringLiteral("07/ 4/1995"));
        QTest::keyClick(host.Edit, Qt::Key_Escape);
        QCOMPARE(host.Edit->Text(), QStringLiteral("17/ 4/1995"));
    }

    // A screen reader takes a caret move that comes before the focus for the field entered
    // already, and then reads nothing of it. Qt tells assistive tools of a caret move where
    // it emits cursorPositionChanged; it tells of the focus after the field's focus-in, so
    // entering by Tab must move no caret. (Offscreen, Qt never turns its accessibility on:
    // an update handler hears nothing there.)
    void enteredByTabTheFieldMovesNoCaret_data() {
        QTest::addColumn<bool>("setAway");
        QTest::newRow("text set while away") << true;
        QTest::newRow("caret left at the end") << false;
    }
    void enteredByTabTheFieldMovesNoCaret() {
        QFETCH(bool, setAway);
        THost host;
        QVERIFY(host.Active);
        if (setAway) {
            host.Other->setFocus(Qt::TabFocusReason);
            host.Edit->SetText(QStringLiteral("12/31/2024"));
        } else {
            // End leaves the caret behind the last digit, so the field has to bring it back to 0
            // before the next focus-in.
            QTest::keyClick(host.Edit, Qt::Key_End);
            QTest::keyClick(host.Edit, Qt::Key_Tab);
        }
        QVERIFY(!host.Edit->hasFocus());
        // Installed after the field was left, so caret moves made while leaving are not counted.
        // No moves and a caret at 0 together mean that it was already there when the focus came.
        QSignalSpy moves(host.Edit, &QLineEdit::cursorPositionChanged);
        host.Edit->setFocus(Qt::TabFocusReason);
        QVERIFY(host.Edit->hasFocus());
        QCOMPARE(moves.count(), 0);
        QCOMPARE(host.Edit->cursorPosition(), 0);
    }
};

QTEST_MAIN(TestMaskEdit)
#include "maskedit_test.moc"
