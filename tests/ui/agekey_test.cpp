// Enter on a grid row reports the entry's age in the plain message box.

#include "core/pettable.h"
#include "support/fakeboxes.h"
#include "support/find.h"
#include "support/modal.h"
#include "support/testsupport.h"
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

const TDateTime March10At14 = 730189.0 + 14.0 / 24; // 10 March 2000, 14:00

TPet Pet(const std::string& name, TDateTime born, TPetStatus status = psAlive,
         std::int16_t actual = 1) {
    TPet pet;
    pet.Name = name;
    pet.Source = "Shop";
    pet.Status = status;
    pet.BirthDate = born;
    pet.Actual = actual;
    pet.Calc = 1;
    pet.Price = 100;
    pet.TaxRate = 50;
    return pet;
}

const std::vector<TPet> Three = {
    Pet("Rex", EncodeDate(1995, 8, 15) + EncodeTime(20, 0, 0, 0)),
    Pet("Kittens", EncodeDate(2000, 3, 9) + EncodeTime(23, 59, 0, 0), psAlive, 4),
    Pet("Tom", EncodeDate(1990, 3, 10), psDead, 5),
};

struct TWindow {
    TWindow(TBoxes& boxes, const std::vector<TPet>& pets)
        : Clock(March10At14), Window(boxes, Clock, TDateTimeForm{}, Dir.File("pet.dat")) {
        Window.Start({});
        Fill(pets);
    }
    void Fill(const std::vector<TPet>& pets) { SetTable(Window, pets); }

    TTempDir Dir;
    TFixedClock Clock;
    TMainWindow Window;
};

} // namespace

class TestAgeKey : public QObject {
    Q_OBJECT

private slots:
    void enterReportsTheCurrentRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("message");
        const QString rex = "Rex is 4 year(s) 6 month(s) and 24 day(s) old.";
        QTest::newRow("Enter") << 1 << int(Qt::Key_Return) << 0 << rex;
        QTest::newRow("Shift+Enter") << 1 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << rex;
        QTest::newRow("Ctrl+Enter") << 1 << int(Qt::Key_Return) << int(Qt::ControlModifier) << rex;
        QTest::newRow("Alt+Enter") << 1 << int(Qt::Key_Return) << int(Qt::AltModifier) << rex;
        QTest::newRow("keypad Enter") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << rex;
        QTest::newRow("a group, born yesterday")
            << 2 << int(Qt::Key_Return) << 0
            << "Kittens are 0 year(s) 0 month(s) and 1 day(s) old.";
        QTest::newRow("a dead entry")
            << 3 << int(Qt::Key_Enter) << int(Qt::KeypadModifier | Qt::ShiftModifier)
            << "Tom would have been 10 year(s) 0 month(s) and 0 day(s) old.";
    }

    void enterReportsTheCurrentRow() {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, message);
        TFakeBoxes boxes;
        TWindow w(boxes, Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(row);
        QSignalSpy activated(Find<QTableView>(w.Window, "PetGrid"), &QTableWidget::activated);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(boxes.Messages, QStringList{message});
        QVERIFY(boxes.Errors.isEmpty());
        QCOMPARE(activated.count(), 1); // the grid still had the key
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), row);
    }

    void otherKeysReportNothingAndStillReachTheGrid() {
        TFakeBoxes boxes;
        TWindow w(boxes, Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(1);
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_A, Qt::Key_Escape, Qt::Key_F2, Qt::Key_Tab})
            QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), key);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Down);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Down);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 3);
        QVERIFY(boxes.Messages.isEmpty());
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"),
                        Qt::Key_Return); // the row the keys moved to
        QCOMPARE(boxes.Messages,
                 QStringList{"Tom would have been 10 year(s) 0 month(s) and 0 day(s) old."});
    }

    void noReportWithoutAnEntryOrAnAge_data() {
        QTest::addColumn<bool>("emptiedFirst");
        QTest::addColumn<double>("born");
        QTest::newRow("row 0 after an empty list") << true << EncodeDate(1995, 8, 15);
        QTest::newRow("born today before now") << false << EncodeDate(2000, 3, 10) + 0.25;
        QTest::newRow("born at midnight today") << false << EncodeDate(2000, 3, 10);
        QTest::newRow("born tomorrow") << false << EncodeDate(2000, 3, 11);
    }

    void noReportWithoutAnEntryOrAnAge() {
        QFETCH(bool, emptiedFirst);
        QFETCH(double, born);
        const std::vector<TPet> rex = {Pet("Rex", born)};
        TFakeBoxes boxes;
        TWindow w(boxes, emptiedFirst ? std::vector<TPet>{} : rex);
        w.Fill(rex);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), emptiedFirst ? 0 : 1);
        QTest::keyClick(Find<QTableView>(w.Window, "PetGrid"), Qt::Key_Return);
        QVERIFY(boxes.Messages.isEmpty());
        QVERIFY(boxes.Errors.isEmpty());
    }

    void aHeldEnterReportsOnEveryKeyDown() {
        TFakeBoxes boxes;
        TWindow w(boxes, Three);
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(1);
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                         true);
        QApplication::sendEvent(grid, &first);
        QApplication::sendEvent(grid, &repeat);
        QApplication::sendEvent(grid, &repeat);
        QCOMPARE(boxes.Messages.size(), 3);
    }

    void tabLeavesTheGrid() {
        TFakeBoxes boxes;
        TWindow w(boxes, Three);
        w.Window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.Window));
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(w.Window, "AddButton"));
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->currentIndex().column(), 0);
    }

    void theRealBoxShowsTheReport() {
        TQtBoxes boxes;
        TWindow w(boxes, Three);
        w.Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.Window));
        Find<TPetListPage>(w.Window, "PetListPage")->SetCurrentRow(2);
        QString shown;
        OnNextModal([&](QWidget* box) {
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
