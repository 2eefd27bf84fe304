// The window's commands as actions: one per command, shared by its button and its keys.

#include "core/windowkeys.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/windowactions.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace furwatch;
using namespace furwatch::test;

class TestActions : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // A button stands for its action: a click triggers it, and its state and tooltip follow.
    void eachButtonFollowsItsAction() {
        TWindow w;
        const struct {
            const char* Button;
            TWindowCommand Command;
        } buttons[] = {
            {"AddButton", TWindowCommand::Add},   {"EditButton", TWindowCommand::Edit},
            {"TestButton", TWindowCommand::Test}, {"NewButton", TWindowCommand::New},
            {"OpenButton", TWindowCommand::Open}, {"SaveButton", TWindowCommand::Save},
        };
        for (const auto& b : buttons) {
            auto* button = Find<QPushButton>(w.Window, b.Button);
            QAction& action = w.Window.Actions().Of(b.Command);
            QVERIFY2(button->isEnabled(), b.Button);
            action.setEnabled(false);
            QVERIFY2(!button->isEnabled(), b.Button);
            action.setEnabled(true);
            action.setToolTip(QStringLiteral("tip"));
            QCOMPARE(button->toolTip(), QStringLiteral("tip"));
        }
        // The reminder test of an entry without a birthday today asks nothing.
        QAction& test = w.Window.Actions().Of(TWindowCommand::Test);
        const QSignalSpy triggered(&test, &QAction::triggered);
        Find<QPushButton>(w.Window, "TestButton")->click();
        QCOMPARE(triggered.count(), 1);
    }

    // The keys of an action are its Ctrl or function keys only: an Alt key is a button's
    // mnemonic and Enter the grid's age report.
    void noActionTakesAnAltKeyOrEnter() {
        TWindow w;
        for (const TWindowKey& key : WindowKeys) {
            for (const QKeySequence& keys : w.Window.Actions().Of(key.Id).shortcuts()) {
                const QKeyCombination first = keys[0];
                QVERIFY(!(first.keyboardModifiers() & Qt::AltModifier));
                QVERIFY(first.key() != Qt::Key_Return && first.key() != Qt::Key_Enter);
            }
        }
    }
};

QTEST_MAIN(TestActions)
#include "actions_test.moc"
