// The small controls of the edit dialog on their own.

#include "ui/editcontrols.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace furwatch;

namespace {

// QTest::keyClicks takes Latin-1 only.
void Type(QWidget& widget, const QString& text) {
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestEditControls : public QObject {
    Q_OBJECT

private slots:
    void textTakesOnlyListCharacters() {
        QLineEdit edit;
        edit.setValidator(new TCp1252Validator(&edit));
        edit.setText(QStringLiteral("Rex"));
        edit.setCursorPosition(3);
        Type(edit, QString::fromUtf8("é€"));
        QCOMPARE(edit.text(), QString::fromUtf8("Rexé€"));
        Type(edit, QString::fromUtf8("中"));
        QCOMPARE(edit.text(), QString::fromUtf8("Rexé€")); // refused
        QCOMPARE(edit.cursorPosition(), 5);

        edit.setCursorPosition(0);
        QApplication::clipboard()->setText(QString::fromUtf8("a中b😀c "));
        edit.paste();
        QCOMPARE(edit.text(), QString::fromUtf8("abc Rexé€"));
        QCOMPARE(edit.cursorPosition(), 4);
    }

    void quantityStepsByArrowsOnly() {
        TQuantityEdit spin;
        QCOMPARE(spin.minimum(), 1);
        QCOMPARE(spin.maximum(), 10000);
        spin.setValue(3);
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

        spin.setValue(0);
        QCOMPARE(spin.value(), 1);
        QTest::keyClick(&spin, Qt::Key_Down);
        QCOMPARE(spin.value(), 1);
        spin.setValue(20000);
        QCOMPARE(spin.value(), 10000);
        QTest::keyClick(&spin, Qt::Key_Up);
        QCOMPARE(spin.value(), 10000);
    }

    void groupBoxKeepsTheFocusItGets() {
        QWidget window;
        auto* box = new TFocusGroupBox(QStringLiteral("Name"), &window);
        auto* edit = new QLineEdit(box);
        auto* after = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Tab); // Tab never stops on the frame
        QCOMPARE(QApplication::focusWidget(), edit);
    }
};

QTEST_MAIN(TestEditControls)
#include "editcontrols_test.moc"
