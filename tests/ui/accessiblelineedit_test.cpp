// The program's line edit interface against Qt's own, which it stands in for.

#include "ui/accessiblelineedit.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

using namespace furwatch;

namespace {

using TSetUp = std::function<void(QLineEdit&)>;

// Only these six bits are compared. Whether a field is focused is left out because two fields of
// one window cannot both have the focus.
QList<bool> Flags(const QAccessible::State& state) {
    // State keeps its flags as integer bit-fields, and a braced list refuses to narrow those to
    // bool, so each is converted by hand.
    return {bool(state.editable),       bool(state.readOnly),  bool(state.passwordEdit),
            bool(state.selectableText), bool(state.focusable), bool(state.disabled)};
}

} // namespace

class TestAccessibleLineEdit : public QObject {
    Q_OBJECT

private slots:
    void tellsWhatQtsOwnTells_data() {
        // The column holds code rather than values, so that one row can do exactly the same to
        // both fields.
        QTest::addColumn<TSetUp>("setUp");
        QTest::newRow("words, part selected") << TSetUp([](QLineEdit& edit) {
            edit.setText(QStringLiteral("Happy Tails shop"));
            // Starts at 2 and takes 7 characters, "ppy Tai", so the selection runs from 2 to 9 and
            // is neither empty nor the whole text.
            edit.setSelection(2, 7);
        });
        QTest::newRow("mask") << TSetUp([](QLineEdit& edit) {
            // The display text of a masked field has the mask's length, here 2+1+2+1+4 = 10, with
            // underscores where no digit was given.
            edit.setInputMask(QStringLiteral("00/00/0000;_"));
            edit.setText(QStringLiteral("4/2/2024"));
            edit.setCursorPosition(3);
        });
        QTest::newRow("password") << TSetUp([](QLineEdit& edit) {
            edit.setEchoMode(QLineEdit::Password);
            edit.setText(QStringLiteral("secret"));
        });
        QTest::newRow("read-only") << TSetUp([](QLineEdit& edit) {
            edit.setReadOnly(true);
            edit.setText(QStringLiteral("Rex"));
        });
        QTest::newRow("empty with a placeholder") << TSetUp([](QLineEdit& edit) {
            edit.setPlaceholderText(QStringLiteral("Name"));
            // The field stays without text, so the offset loop below runs once, at offset 0.
            edit.setAccessibleName(QStringLiteral("Pet name"));
        });
    }
    void tellsWhatQtsOwnTells() {
        QFETCH(TSetUp, setUp);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* theirs = new QLineEdit(&window);
        layout->addWidget(theirs);
        // Made after Qt's is asked for, so that nothing has asked for its interface yet.
        QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(theirs);
        // Factories are global to the process. This one is in place for a single query and taken
        // out again, so that the next row's first field gets Qt's own interface once more.
        QAccessible::installFactory(&TAccessibleLineEdit::For);
        auto* ours = new QLineEdit(&window);
        layout->addWidget(ours);
        QAccessibleInterface* program = QAccessible::queryAccessibleInterface(ours);
        QAccessible::removeFactory(&TAccessibleLineEdit::For);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Guards the comparison itself: with the same class on both sides, all that follows would
        // pass without showing anything.
        QVERIFY(!dynamic_cast<TAccessibleLineEdit*>(qt));
        QVERIFY(dynamic_cast<TAccessibleLineEdit*>(program));
        // Runs after both interfaces were made, so they have to read the field when asked and not
        // when created.
        for (QLineEdit* edit : {theirs, ours})
            setUp(*edit);

        QCOMPARE(program->role(), qt->role());
        QCOMPARE(Flags(program->state()), Flags(qt->state()));
        for (QAccessible::Text t :
             {QAccessible::Name, QAccessible::Value, QAccessible::Description})
            QCOMPARE(program->text(t), qt->text(t));
        QAccessibleTextInterface& a = *program->textInterface();
        QAccessibleTextInterface& b = *qt->textInterface();
        QVERIFY(program->editableTextInterface());
        QCOMPARE(a.characterCount(), b.characterCount());
        QCOMPARE(a.text(0, a.characterCount()), b.text(0, b.characterCount()));
        // The start lies behind the end on purpose: an odd range must get the same answer from
        // both.
        QCOMPARE(a.text(2, 1), b.text(2, 1));
        QCOMPARE(a.cursorPosition(), b.cursorPosition());
        QCOMPARE(a.selectionCount(), b.selectionCount());
        // Slot 0 is the program's and slot 1 is Qt's. They start at zero so that they stay
        // comparable if a call without a selection writes nothing.
        int starts[2] = {};
        int ends[2] = {};
        a.selection(0, &starts[0], &ends[0]);
        b.selection(0, &starts[1], &ends[1]);
        QCOMPARE(starts[0], starts[1]);
        QCOMPARE(ends[0], ends[1]);
        // Goes one past the last character, where the cursor can stand too.
        for (int offset = 0; offset <= a.characterCount(); ++offset) {
            QCOMPARE(a.characterRect(offset).isValid(), b.characterRect(offset).isValid());
            if (!b.characterRect(offset).isValid())
                continue;
            // Each from its own field's corner.
            const QRect mine = a.characterRect(offset).translated(-ours->mapToGlobal(QPoint()));
            const QRect its = b.characterRect(offset).translated(-theirs->mapToGlobal(QPoint()));
            QCOMPARE(mine, its);
        }
        int start = 0;
        int end = 0;
        // An offset before the first character must mean the same to both, in the text and in the
        // bounds. Qt's slots are free for reuse, as the selection was compared above.
        QCOMPARE(a.textAtOffset(-2, QAccessible::CharBoundary, &start, &end),
                 b.textAtOffset(-2, QAccessible::CharBoundary, &starts[1], &ends[1]));
        QCOMPARE(start, starts[1]);
        QCOMPARE(end, ends[1]);
    }
};

QTEST_MAIN(TestAccessibleLineEdit)
#include "accessiblelineedit_test.moc"
