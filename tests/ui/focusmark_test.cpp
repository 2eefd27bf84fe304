// The focus mark of the grid's current cell, the tab row and the check boxes: where the
// keyboard puts the focus, a closed frame appears that stands at least 3:1 against what it
// covers and what lies beside it; nothing else of the control changes.

#include "core/contrast.h"
#include "support/entries.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

TRgb Rgb(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
            static_cast<std::uint8_t>(qBlue(pixel))};
}

double Contrast(QRgb a, QRgb b) {
    return ContrastRatio(Rgb(a), Rgb(b));
}

QString At(const QPoint& p) {
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

struct TMark {
    QString Fault; ///< what is wrong with it; empty when nothing is
    QRect Frame;   ///< where it is
};

// The focus mark that `focused` shows in `area` where `plain` showed the control without
// the focus: every pixel that the focus changed.
TMark Mark(const QImage& plain, const QImage& focused, const QRect& area) {
    if (plain.size() != focused.size())
        return {QStringLiteral("the control changed its size"), {}};
    const QRect inside = area & focused.rect();
    const auto changed = [&](const QPoint& p) {
        return plain.pixel(p) != focused.pixel(p);
    };
    QRect frame;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (changed({x, y}))
                frame |= QRect(x, y, 1, 1);
    if (frame.isEmpty())
        return {QStringLiteral("no mark"), {}};
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QPoint p(x, y);
            const bool edge =
                x == frame.left() || x == frame.right() || y == frame.top() || y == frame.bottom();
            if (edge && !changed(p))
                return {QStringLiteral("the frame is open at ") + At(p), frame};
            if (!changed(p))
                continue;
            const double covered = Contrast(focused.pixel(p), plain.pixel(p));
            if (covered < FocusMarkContrast)
                return {QStringLiteral("%1:1 against what it covers at %2").arg(covered).arg(At(p)),
                        frame};
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = p + step;
                if (!focused.rect().contains(q) || changed(q))
                    continue;
                const double beside = Contrast(focused.pixel(p), focused.pixel(q));
                if (beside < FocusMarkContrast)
                    return {QStringLiteral("%1:1 against its neighbour at %2 of %3")
                                .arg(beside)
                                .arg(At(q), At(p)),
                            frame};
            }
        }
    return {{}, frame};
}

// Where a check box's mark goes: around the caption. The box itself keeps the style's own
// tint when focused.
QRect Caption(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QRect caption = box->rect();
    caption.setLeft(indicator.right() + 1);
    return caption;
}

// The focus moves as the keyboard moves it, so the window shows focus marks.
void PressTab(Qt::Key key = Qt::Key_Tab) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

std::unique_ptr<TWindow> ShownActive() {
    auto w = std::make_unique<TWindow>();
    w->Fill({Pet("Rex"), Pet("Tom"), Pet("Kit"), Pet("Bo")});
    Find<QTimer>(w->Window, "ClockTimer")->stop();
    if (!w->ShowActive())
        return nullptr;
    return w;
}

} // namespace

class TestFocusMark : public QObject {
    Q_OBJECT

private slots:
    void gridCell_data() {
        QTest::addColumn<QRect>("selected"); // cells as columns x rows
        QTest::addColumn<QPoint>("current"); // column, row
        QTest::newRow("selected alone") << QRect(0, 1, 1, 1) << QPoint(0, 1);
        QTest::newRow("inside a selected block") << QRect(0, 1, 3, 3) << QPoint(1, 2);
        QTest::newRow("at a block's corner") << QRect(2, 2, 2, 2) << QPoint(2, 2);
        QTest::newRow("unselected beside a selection") << QRect(1, 1, 1, 1) << QPoint(1, 2);
    }

    void gridCell() {
        QFETCH(QRect, selected);
        QFETCH(QPoint, current);
        const auto w = ShownActive();
        QVERIFY(w);
        QTableView* grid = Grid(w->Window);
        QAbstractItemModel* model = grid->model();
        grid->setFocus(Qt::OtherFocusReason);
        QItemSelectionModel* selection = grid->selectionModel();
        selection->setCurrentIndex(model->index(current.y(), current.x()),
                                   QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(model->index(selected.top(), selected.left()),
                                         model->index(selected.bottom(), selected.right())),
                          QItemSelectionModel::ClearAndSelect);

        PressTab(); // to the Add button
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("AddButton"));
        const QImage plain = grid->grab().toImage();
        PressTab(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid);
        const QImage focused = grid->grab().toImage();

        // Nothing but the mark changes anywhere in the grid; it lies on the edge of the cell,
        // inside the grid lines, and the cell keeps the colour of its selection state inside.
        const TMark mark = Mark(plain, focused, focused.rect());
        QVERIFY2(mark.Fault.isEmpty(), qPrintable(mark.Fault));
        const QModelIndex index = model->index(current.y(), current.x());
        const QRect cell(grid->viewport()->mapTo(grid, grid->visualRect(index).topLeft()),
                         grid->visualRect(index).size());
        QCOMPARE(mark.Frame, cell);
        const QColor inside = focused.pixelColor(cell.topLeft() + QPoint(1, 1));
        const QPalette::ColorRole role =
            selection->isSelected(index) ? QPalette::Highlight : QPalette::Base;
        QCOMPARE(inside, grid->palette().color(QPalette::Active, role));
    }

    void tabRow_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Pet List") << 0;
        QTest::newRow("Reminder Options") << 1;
        QTest::newRow("Blank Page") << 2;
    }

    void tabRow() {
        QFETCH(int, page);
        const auto w = ShownActive();
        QVERIFY(w);
        auto* notebook = Find<QTabWidget>(w->Window, "Notebook");
        QTabBar* tabs = notebook->tabBar();
        Grid(w->Window)->setFocus(Qt::OtherFocusReason);
        PressTab(Qt::Key_Backtab); // from the grid to the tab row
        QCOMPARE(QApplication::focusWidget(), tabs);
        for (int i = 0; i < page; ++i)
            QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(notebook->currentIndex(), page);

        const QImage focused = tabs->grab().toImage();
        tabs->clearFocus();
        const QImage plain = tabs->grab().toImage();
        // The mark is on the current tab only.
        const TMark mark = Mark(plain, focused, focused.rect());
        QVERIFY2(mark.Fault.isEmpty(), qPrintable(mark.Fault));
        QVERIFY(tabs->tabRect(page).contains(mark.Frame));
    }

    // Focus that only the mouse moved shows no mark, as the style has it.
    void noMarkAfterClicks() {
        const auto w = ShownActive();
        QVERIFY(w);
        QTabBar* tabs = Find<QTabWidget>(w->Window, "Notebook")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto* box = Find<QCheckBox>(w->Window, "TimeAlarmBox");
        for (QWidget* control : std::vector<QWidget*>{tabs, box}) {
            if (control == box)
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->width() / 2, box->height() / 2));
            QCOMPARE(QApplication::focusWidget(), control);
            const QImage focused = control->grab().toImage();
            control->clearFocus();
            QCOMPARE(focused, control->grab().toImage());
        }
    }

    // A key taken after a click shows the mark, as a focus move by keyboard does.
    void markAfterAKey() {
        const auto w = ShownActive();
        QVERIFY(w);
        QTabBar* tabs = Find<QTabWidget>(w->Window, "Notebook")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 2);
        QImage focused = tabs->grab().toImage();
        tabs->clearFocus();
        TMark mark = Mark(tabs->grab().toImage(), focused, focused.rect());
        QVERIFY2(mark.Fault.isEmpty(), qPrintable(mark.Fault));
        QVERIFY(tabs->tabRect(2).contains(mark.Frame));

        // Each window on its own: the key was the main window's.
        const auto other = ShownActive();
        QVERIFY(other);
        QTabBar* otherTabs = Find<QTabWidget>(other->Window, "Notebook")->tabBar();
        QTest::mouseClick(otherTabs, Qt::LeftButton, {}, otherTabs->tabRect(1).center());
        auto* box = Find<QCheckBox>(other->Window, "TimeAlarmBox");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        const QImage clicked = box->grab().toImage();
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClick(box, Qt::Key_Space); // back to what the click made it
        focused = box->grab().toImage();
        mark = Mark(clicked, focused, Caption(box));
        QVERIFY2(mark.Fault.isEmpty(), qPrintable(mark.Fault));
    }

    void checkBoxes() {
        const auto w = ShownActive();
        QVERIFY(w);
        auto* notebook = Find<QTabWidget>(w->Window, "Notebook");
        notebook->tabBar()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(notebook->tabBar(), Qt::Key_Right);
        const char* const names[] = {"TestOnLoadBox",       "SkipDeadPetsBox",
                                     "TimeAlarmBox",        "AdvanceRemindersBox",
                                     "SameDayRemindersBox", "BelatedRemindersBox"};
        // Some on, some off: the mark stands out on either.
        Find<QCheckBox>(w->Window, "SkipDeadPetsBox")->setChecked(true);
        Find<QCheckBox>(w->Window, "SameDayRemindersBox")->setChecked(true);
        for (const char* name : names) {
            auto* box = Find<QCheckBox>(w->Window, name);
            const QImage plain = box->grab().toImage();
            PressTab();
            QCOMPARE(QApplication::focusWidget(), box);
            const QImage focused = box->grab().toImage();
            const TMark mark = Mark(plain, focused, Caption(box));
            QVERIFY2(mark.Fault.isEmpty(),
                     qPrintable(QString::fromLatin1(name) + ": " + mark.Fault));
        }
    }
};

QTEST_MAIN(TestFocusMark)
#include "focusmark_test.moc"
