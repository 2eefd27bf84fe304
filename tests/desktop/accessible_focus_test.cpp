// What the edit dialog tells assistive tools as the keyboard enters its fields, with Qt's
// accessibility bridge on (offscreen, Qt tells nothing).

#include "core/entryedit.h"
#include "support/entries.h"
#include "support/eventlog.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "ui/peteditdialog.h"
#include "xdisplay.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <algorithm>

using namespace furwatch;
using namespace furwatch::test;

class TestAccessibleFocus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Connection());
        QVERIFY(WaitForWindowManager());
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    }

    // A screen reader takes a caret move that comes before the focus for the field entered
    // already, and then reads nothing of it: each time the dialog opens, Tab must bring the
    // focus first.
    void tabIntoTheDateAndTimeTellsTheFocusFirst_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("date") << QByteArray("CalcEdit") << QByteArray("DateEdit");
        QTest::newRow("time") << QByteArray("DateEdit") << QByteArray("TimeEdit");
    }
    void tabIntoTheDateAndTimeTellsTheFocusFirst() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, field);
        TFakeBoxes boxes;
        TPetEditDialog form(boxes);
        FillEditModel(form.Model(), Rex(), "Alive");
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* before = Find<QWidget>(form, from.constData());
        before->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before->hasFocus());
        auto* edit = Find<QLineEdit>(form, field.constData());
        TEventLog log(*edit);
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(edit->hasFocus());
        const auto focus = std::find(log.Events.begin(), log.Events.end(), QAccessible::Focus);
        QVERIFY(focus != log.Events.end());
        QVERIFY2(std::find(log.Events.begin(), focus, QAccessible::TextCaretMoved) == focus,
                 "the caret moved before the focus came");
    }
};

QTEST_MAIN(TestAccessibleFocus)
#include "accessible_focus_test.moc"
