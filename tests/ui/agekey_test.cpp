// Enter on a grid row reports the entry's age in the plain message box.

#include "core/pettable.h"
#include "support/entries.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/window.h"
#include "ui/boxes.h"
#include "ui/mainwindow.h"
#include "ui/petlistpage.h"
#include "ui/qtboxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// The expected ages count up to 10 March 2000. A date is a number of days with the time as its
// fraction, so Rex's 20:00 and the Kittens' 23:59 test that the time of day does not spoil the
// count of days.
const std::vector<TPet> Three = {
    Pet("Rex", EncodeDate(1995, 8, 15) + EncodeTime(20, 0, 0, 0)),
    Pet("Kittens", EncodeDate(2000, 3, 9) + EncodeTime(23, 59, 0, 0), psAlive, 4),
    Pet("Tom", EncodeDate(1990, 3, 10), psDead, 5),
};

} // namespace

// Most tests send the key straight to the grid, which needs no focus, and read what the window
// reported from the recorded messages. Only the test of Tab needs an active window, and only the
// last one opens a real box.
class TestAgeKey : public QObject {
    Q_OBJECT

private slots:
    void enterReportsTheCurrentRow_data() {
        QTest::addColumn<int>("row");
        // Key and modifiers travel as int and are cast back where the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("message");
        // From 15 August 1995 to 15 February 2000 is 4 years and 6 months. The rest is 14 days to
        // 29 February, as 2000 is a leap year, and 10 in March, which makes 24.
        const QString rex = "Rex is 4 year(s) 6 month(s) and 24 day(s) old.";
        QTest::newRow("Enter") << 1 << int(Qt::Key_Return) << 0 << rex;
        QTest::newRow("Shift+Enter") << 1 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << rex;
        QTest::newRow("Ctrl+Enter") << 1 << int(Qt::Key_Return) << int(Qt::ControlModifier) << rex;
        QTest::newRow("Alt+Enter") << 1 << int(Qt::Key_Return) << int(Qt::AltModifier) << rex;
        // The keypad's Enter is a key code of its own and comes with a modifier, so it needs its
        // own row beside Key_Return.
        QTest::newRow("keypad Enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << rex;
        // Born one minute before midnight, the group still counts as a day old on the next date.
        // Its message has the plural "are".
        QTest::newRow("a group, born yesterday")
            << 2 << int(Qt::Key_Return) << 0
            << "Kittens are 0 year(s) 0 month(s) and 1 day(s) old.";
        // A dead entry is told the age it would have reached: 10 March 1990 to 10 March 2000 is
        // ten years to the day.
        QTest::newRow("a dead entry")
            << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier | Qt::ShiftModifier)
            << "Tom would have been 10 year(s) 0 month(s) and 0 day(s) old.";
    }

    void enterReportsTheCurrentRow() {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, message);
        TWindow w;
        w.Fill(Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(row);
        // Has to exist before the key is sent, as a spy counts only what comes after it. The
        // signal belongs to a base class of both view types, so it can be named through
        // QTableWidget.
        QSignalSpy activated(Find<QTableView>(w.Window, "PetGrid"), &QTableWidget::activated);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Comparing the whole list also catches a second report for the same key.
        QCOMPARE(w.Boxes.Messages, QStringList{message});
        QVERIFY(w.Boxes.Errors.isEmpty());
        QCOMPARE(activated.count(), 1); // the grid still had the key
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), row);
    }

    void otherKeysReportNothingAndStillReachTheGrid() {
        TWindow w;
        w.Fill(Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(1);
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Escape, Qt::Key_F2, Qt::Key_Tab})
            QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), key);
        // Two steps down from row 1 end on row 3, which shows that the grid still handles its own
        // keys.
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Down);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Down);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 3);
        QVERIFY(w.Boxes.Messages.isEmpty());
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"),
                        Qt::Key_Return); // the row the keys moved to
        QCOMPARE(w.Boxes.Messages,
                 QStringList{"Tom would have been 10 year(s) 0 month(s) and 0 day(s) old."});
    }

    void noReportWithoutAnEntryOrAnAge_data() {
        QTest::addColumn<bool>("emptiedFirst");
        QTest::addColumn<double>("born");
        QTest::newRow("row 0 after an empty list") << true << EncodeDate(1995, 8, 15);
        // A quarter of a day is 06:00 on the current date. No whole day has passed, so there is no
        // age to tell.
        QTest::newRow("born today before now") << false << EncodeDate(2000, 3, 10) + 0.25;
        QTest::newRow("born at midnight today") << false << EncodeDate(2000, 3, 10);
        // The birth date lies ahead, so the age would be negative.
        QTest::newRow("born tomorrow") << false << EncodeDate(2000, 3, 11);
    }

    void noReportWithoutAnEntryOrAnAge() {
        QFETCH(bool, emptiedFirst);
        QFETCH(double, born);
        const std::vector<TPet> rex = {Pet("Rex", born)};
        TWindow w;
        // The first fill decides the current row: after an empty list it stays at 0 when the entry
        // arrives, otherwise it is 1. Row 0 is the header band and has no entry to report.
        w.Fill(emptiedFirst ? std::vector<TPet>{} : rex);
        w.Fill(rex);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), emptiedFirst ? 0 : 1);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Return);
        QVERIFY(w.Boxes.Messages.isEmpty());
        QVERIFY(w.Boxes.Errors.isEmpty());
    }

    void aHeldEnterReportsOnEveryKeyDown() {
        TWindow w;
        w.Fill(Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(1);
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The last argument marks the event as an auto-repeat, which is what a held key sends.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         true);
        QApplication::sendEvent(grid, &first);
        QApplication::sendEvent(grid, &repeat);
        QApplication::sendEvent(grid, &repeat);
        // One report for the first press and one for each of the two repeats.
        QCOMPARE(w.Boxes.Messages.size(), 3);
    }

    void tabLeavesTheGrid() {
        TWindow w;
        w.Fill(Three);
        // Focus moves between widgets only in an active window, so the window must be shown and
        // active before Tab is tried.
        QVERIFY(w.ShowActive());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(w.Window, "AddButton"));
        // Tab left the row alone: it moved the focus out of the grid and not the cell within it.
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid);
        // Coming back with Shift+Tab must not move the current cell to another column either.
        QCOMPARE(grid->currentIndex().column(), 0);
    }

    void theRealBoxShowsTheReport() {
        TQtBoxes boxes;
        TWindow w({.Boxes = &boxes});
        w.Fill(Three);
        QVERIFY(w.Show());
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(2);
        QString shown;
        // Has to be set up before the key is sent: the box runs its own event loop, so the
        // keyClick below returns only once this handler has closed the box.
        OnNextModal([&](QWidget* box) {
            // Without the label the text stays empty and the comparison below fails, instead of
            // the test crashing here.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("MessageText")))
                shown = label->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Return);
        QCOMPARE(shown, QStringLiteral("Kittens are 0 year(s) 0 month(s) and 1 day(s) old."));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestAgeKey)
#include "agekey_test.moc"
