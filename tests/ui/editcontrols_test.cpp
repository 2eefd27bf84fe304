// The small controls of the edit dialog on their own.

#include "ui/cp1252validator.h"
#include "ui/daysspin.h"
#include "ui/focusgroupbox.h"
#include "ui/quantityedit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using namespace furwatch;

namespace {

// QTest::keyClicks takes Latin-1 only.
void Type(QWidget& widget, const QString& text) {
    // Sends one key event per QChar, that is per UTF-16 unit. A character such as an emoji takes
    // two units and would arrive in halves, so the test that types one sends it whole by itself.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Opens the spin box's context menu, notes the texts of its actions (separators as "-"),
// then chooses the action numbered `choice` among them, or closes the menu for -1.
QStringList RunContextMenu(QAbstractSpinBox& spin, int choice) {
    // The menu is worked from a timer because the event sent at the end does not return while the
    // menu is open. By the time it does return, the timer has filled `texts`.
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null as long as no menu is up; the next tick then looks again.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before any key is sent, so that a further tick cannot handle the same menu
        // twice.
        poll.stop();
        const QList<QAction*> actions = menu->actions();
        for (const QAction* action : actions)
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // With -1, or a number past the end, nothing is chosen and the menu is just closed below.
        if (choice >= 0 && choice < actions.size()) {
            menu->setActiveAction(actions[choice]);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        // Return need not close the menu, for example on a separator. Left open, it would keep the
        // caller waiting.
        if (menu->isVisible())
            menu->close();
    });
    poll.start(10);
    const QPoint at = spin.rect().center();
    // Qt wants the place twice, within the widget and on the screen.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, spin.mapToGlobal(at));
    QApplication::sendEvent(&spin, &event);
    return texts;
}

} // namespace

// Each control is made without the main window or the edit dialog, and driven by the same key,
// mouse and clipboard events a user would cause. Only the tests that need focus, a real place on
// the screen or a menu show it first.
class TestEditControls : public QObject {
    Q_OBJECT

private slots:
    void textTakesOnlyListCharacters() {
        QLineEdit edit;
        edit.setValidator(new TCp1252Validator(&edit));
        QSignalSpy refused(&edit, &QLineEdit::inputRejected);
        edit.setText(QStringLiteral("Rex"));
        edit.setCursorPosition(3);
        Type(edit, QString::fromUtf8("é€"));
        QCOMPARE(edit.text(), QString::fromUtf8("Rexé€"));
        QCOMPARE(refused.count(), 0);
        Type(edit, QString::fromUtf8("中"));
        QCOMPARE(edit.text(), QString::fromUtf8("Rexé€")); // refused
        // Three letters of "Rex" and the two accepted characters put the cursor at 5; the refused
        // one must not move it.
        QCOMPARE(edit.cursorPosition(), 5);
        QCOMPARE(refused.count(), 1);
    }

    // A refused character, typed or pasted over a selection, leaves the text and the
    // selection as they were; a paste with one such character in it is refused whole.
    void refusedTextChangesNothing_data() {
        // The rows cover both ways in and both kinds of character: one that fits in a single
        // UTF-16 unit and one that takes two. The last row mixes good and bad ones in one paste.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("given");
        QTest::newRow("typed") << "type" << QString::fromUtf8("中");
        QTest::newRow("typed emoji") << "type" << QString::fromUtf8("😀");
        QTest::newRow("pasted") << "paste" << QString::fromUtf8("中");
        QTest::newRow("mixed paste") << "paste" << QString::fromUtf8("a中b😀c ");
    }

    void refusedTextChangesNothing() {
        QFETCH(QString, how);
        QFETCH(QString, given);
        QLineEdit edit;
        edit.setValidator(new TCp1252Validator(&edit));
        edit.setText(QStringLiteral("Rex Rover"));
        // "Rex " takes positions 0 to 3, so five characters from 4 on are "Rover".
        edit.setSelection(4, 5);
        QSignalSpy refused(&edit, &QLineEdit::inputRejected);
        if (how == "type") {
            // The text goes in as one key event, so the emoji is offered whole and is refused
            // once, not once for each half.
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, given, Qt::NoModifier);
        } else {
            QApplication::clipboard()->setText(given);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(edit.text(), QStringLiteral("Rex Rover"));
        QCOMPARE(edit.selectedText(), QStringLiteral("Rover"));
        QCOMPARE(edit.selectionStart(), 4);
        // One refusal for each attempt, even for the paste that holds two characters the list
        // cannot take.
        QCOMPARE(refused.count(), 1);

        // What can be held is taken as ever.
        QApplication::clipboard()->setText(QString::fromUtf8("Rüde"));
        // The selection that outlived the refusal is what this paste replaces: "Rex " stays and
        // "Rover" becomes "Rüde".
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString::fromUtf8("Rex Rüde"));
    }

    void quantityStepsByArrowsOnly() {
        TQuantityEdit spin;
        QCOMPARE(spin.minimum(), 1);
        QCOMPARE(spin.maximum(), 10000);
        spin.setValue(3);
        // Typing, Backspace and Page Up are all without effect. In a plain QSpinBox the digit
        // would change the number and Page Up would add ten steps.
        QTest::keyClicks(&spin, QStringLiteral("5x"));
        QTest::keyClick(&spin, Qt::Key_Backspace);
        QTest::keyClick(&spin, Qt::Key_PageUp);
        QCOMPARE(spin.value(), 3);
        QCOMPARE(spin.text(), QStringLiteral("3"));
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.value(), 4);
        QTest::keyClick(&spin, Qt::Key_Down);
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(spin.value(), 2);

        // Values from outside are pulled to the nearest limit, 0 to 1 and 20000 to 10000, and a
        // step at a limit stays there and does not wrap round.
        spin.setValue(0);
        QCOMPARE(spin.value(), 1);
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(spin.value(), 1);
        spin.setValue(20000);
        QCOMPARE(spin.value(), 10000);
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.value(), 10000);
    }

    void quantityMovesOneStepWhateverIsHeld_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("value");
        const int ctrl = Qt::ControlModifier;
        // All rows start from 5, so 6 and 4 are one step, where a plain spin box takes ten with
        // Ctrl held. The wheel must leave the 5 alone.
        QTest::newRow("Ctrl+Up") << "Up" << ctrl << 6;
        QTest::newRow("Ctrl+Down") << "Down" << ctrl << 4;
        QTest::newRow("Ctrl+click on the up arrow") << "arrow" << ctrl << 6;
        QTest::newRow("wheel") << "wheel" << int(Qt::NoModifier) << 5;
        QTest::newRow("Ctrl+wheel") << "wheel" << ctrl << 5;
    }

    void quantityMovesOneStepWhateverIsHeld() {
        QFETCH(QString, how);
        QFETCH(int, modifiers);
        QFETCH(int, value);
        const auto held = Qt::KeyboardModifiers(modifiers);
        QWidget window;
        auto* spin = new TQuantityEdit(&window);
        spin->setGeometry(8, 8, 40, 22);
        spin->setValue(5);
        window.show();
        // The click on the arrow needs a window that is really on the screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (how == "Up") {
            QTest::keyClick(spin, Qt::Key_Up, held);
        } else if (how == "Down") {
            QTest::keyClick(spin, Qt::Key_Down, held);
        } else if (how == "arrow") {
            // The style is asked where the up arrow lies, so the click lands on it whatever style
            // the test runs under.
            QStyleOptionSpinBox option;
            option.initFrom(spin);
            option.subControls = QStyle::SC_SpinBoxUp;
            const QRect up = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                           QStyle::SC_SpinBoxUp, spin);
            QTest::mouseClick(spin, Qt::LeftButton, held, up.center());
        } else {
            const QPointF at = spin->rect().center();
            // An angle of 120 is one notch of a usual wheel, turned up.
            QWheelEvent wheel(at, spin->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, held,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(spin, &wheel);
        }
        QCOMPARE(spin->value(), value);
    }

    void spinMenusOfferNoSteps_data() {
        QTest::addColumn<bool>("days");
        QTest::newRow("quantity") << false;
        QTest::newRow("day count") << true;
    }

    void spinMenusOfferNoSteps() {
        QFETCH(bool, days);
        std::unique_ptr<QSpinBox> spin;
        if (days)
            spin = std::make_unique<TDaysSpin>();
        else
            spin = std::make_unique<TQuantityEdit>();
        spin->setValue(5);
        spin->show();
        QVERIFY(QTest::qWaitForWindowExposed(spin.get()));
        // Qt's menu, less its last part: "&Step up", "Step &down".
        const QStringList texts = RunContextMenu(*spin, -1);
        QCOMPARE(texts, (QStringList{"&Copy\tCtrl+C", "-", "&Select All"}));
        // Clears the selection first, so that the "5" found selected below can only come from
        // Select All, which is action 2 after Copy and the separator.
        spin->findChild<QLineEdit*>()->deselect();
        RunContextMenu(*spin, 2);
        QCOMPARE(spin->findChild<QLineEdit*>()->selectedText(), QStringLiteral("5"));
        // Goes through each position, the separator too: nothing in this menu may alter the
        // number.
        for (int choice = 0; choice < texts.size(); ++choice) {
            RunContextMenu(*spin, choice);
            QCOMPARE(spin->value(), 5);
        }
    }

    void groupBoxKeepsTheFocusItGets() {
        QWidget window;
        auto* box = new TFocusGroupBox(QStringLiteral("Name"), &window);
        auto* edit = new QLineEdit(box);
        auto* after = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus given to the box itself must stay there and not pass on to the field inside it;
        // the Tab after it then enters that field.
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        // `after` is last in the chain, so Tab wraps to the start, where it has to skip the box
        // and land in the field.
        QTest::keyClick(after, Qt::Key_Tab); // Tab never stops on the frame
        QCOMPARE(QApplication::focusWidget(), edit);
    }
};

QTEST_MAIN(TestEditControls)
#include "editcontrols_test.moc"
