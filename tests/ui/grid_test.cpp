// The pet list grid, its totals line and the cell readout, in the real main window.

#define QTEST_QPA_MOUSE_HANDLING // moves without a button reach the window, not QCursor

#include "core/pettable.h"
#include "support/entries.h"
#include "support/events.h"
#include "support/find.h"
#include "support/window.h"
#include "ui/mainwindow.h"
#include "ui/petlistpage.h"

#include <QApplication>
#include <QFontInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace furwatch;
using namespace furwatch::test;

namespace {

// Shared by the pets these cases build, so the rows of a filled list differ just in what a case
// passes explicitly.
const TDateTime Born = EncodeDate(1995, 8, 15);

// Numbers the names from 1, because entry i stands in grid row i: Pets(3) puts "Pet 1" to "Pet 3"
// in rows 1 to 3, while row 0 is no entry. A count of 0 gives the empty list.
std::vector<TPet> Pets(int count) {
    std::vector<TPet> pets;
    for (int i = 1; i <= count; ++i)
        pets.push_back(Pet("Pet " + std::to_string(i), Born));
    return pets;
}

// Reads as many cells as the model has columns, so comparing with a list of eleven texts also
// checks the column count.
QStringList Row(const TWindow& w, int row) {
    QStringList texts;
    for (int column = 0; column < Grid(w.Window)->model()->columnCount(); ++column)
        texts << w.Cell(row, column);
    return texts;
}

// The order is count, extended total, tax, grand total; the expected lists in the cases below rely
// on it.
QStringList Totals(const TWindow& w) {
    return {Find<QLabel>(w.Window, "PetCountLabel")->text(),
            Find<QLabel>(w.Window, "ExtendedTotalLabel")->text(),
            Find<QLabel>(w.Window, "TaxTotalLabel")->text(),
            Find<QLabel>(w.Window, "GrandTotalLabel")->text()};
}

// Drags the border between the first two header sections `by` pixels to the right.
void WidenFirstColumn(QHeaderView* header, int by) {
    // The last pixel of the first section lies within the grip of the border, so the press starts
    // a resize and not a click on a section. Height 9 is the middle of the 19 pixel header band.
    const int border = header->sectionViewportPosition(1) - 1;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border, 9));
    // The section is resized by this move while the button is down; the release just ends the
    // drag. Widening a 51 pixel column by 30 leaves it at 81.
    QTest::mouseMove(header, QPoint(border + by, 9));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(border + by, 9));
}

// Where the pointer goes in the readout cases.
enum TSpot {
    OverCell,       // centre of (index, 0)
    OverHeader,     // header band above column index
    RightOfLast,    // right of the last column, on row index
    BelowLast,      // below the last row, over column 0
    CellLineCorner, // the last pixel of cell (index, 1), on both grid lines
};

// The labels of the status line, left to right, each with the bevel it lies in.
std::vector<std::pair<QLabel*, QFrame*>> StatusLine(TMainWindow& f) {
    // Keep the names in their order on screen: the case with the widest totals takes the last pair
    // as the field at the right end. A label and its bevel share the first part of their object
    // names.
    std::vector<std::pair<QLabel*, QFrame*>> line;
    for (const std::string name :
         {"PetCount", "ExtendedTotal", "TaxTotal", "GrandTotal", "CellReadout", "Date", "Time"})
        line.emplace_back(Find<QLabel>(f, (name + "Label").c_str()),
                          Find<QFrame>(f, (name + "Bevel").c_str()));
    return line;
}

// Every text whole inside its own label, every label inside its bevel, no two overlapping,
// and the whole line on the page.
void VerifyStatusLineWhole(TMainWindow& f) {
    // A failed QVERIFY2 returns from this helper alone, not from the test that called it. A caller
    // with more steps to run has to ask QTest::currentTestFailed() afterwards.
    const auto line = StatusLine(f);
    const QRect page = Find<QWidget>(f, "PetListPage")->rect();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto [label, bevel] = line[i];
        const QString text = label->text();
        // Measured with the label's own font, since a bold label needs more room than a plain one
        // for the same text.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(text) <= label->width(),
                 qPrintable(text));
        // geometry() is relative to the parent, so these comparisons hold as long as labels and
        // bevels are direct children of the page.
        QVERIFY2(bevel->geometry().contains(label->geometry()), qPrintable(text));
        QVERIFY2(page.contains(bevel->geometry()), qPrintable(text));
        // Starting at i + 1 compares a pair once and never a field with itself, which would count
        // as an overlap.
        for (std::size_t j = i + 1; j < line.size(); ++j) {
            QVERIFY2(!label->geometry().intersects(line[j].first->geometry()), qPrintable(text));
            QVERIFY2(!bevel->geometry().intersects(line[j].second->geometry()), qPrintable(text));
        }
    }
}

} // namespace

// The cases build their own TWindow, so lists, column widths, scroll positions and selections do
// not pass from one to the next. Application-wide state, such as the palette and the tool tip,
// does outlast a case and has to be put back or cleared where it is used.
class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheNewEntryAndItsTotals() {
        // The slashes in the date form stand for the separator, so 10 March 2000 reads 10-03-2000.
        // With leading zeros and 24 hours, 9:05:07 reads 09.05.07.
        const TDateTimeForm form{.ShortDate = "dd/mm/yyyy",
                                 .DateSeparator = "-",
                                 .TimeSeparator = ".",
                                 .HourLeadingZero = true,
                                 .Hours24 = true};
        TWindow w({.Now = At(2000, 3, 10, 9, 5, 7), .Form = form});
        // Nothing has been filled in here: the two rows are row 0 and the entry that the window
        // itself starts with.
        QCOMPARE(GridRows(w.Window), 2);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 1);
        QCOMPARE(Row(w, 1), (QStringList{"New", "Wuffle's Pets", "1", "1", "10-03-2000", "09.05.07",
                                         "Alive", "$1.50", "$1.50", "$0.08", "$1.58"}));
        // With a single entry the totals equal that row's amounts: $1.50 and $0.08 make $1.58.
        QCOMPARE(Totals(w), (QStringList{"Pets: 1  A/D/G: 1/0/0", "$1.50", "$0.08", "$1.58"}));
        QCOMPARE(Row(w, 0), QStringList(11, QString()));
        // This label has no fixed width; it follows its text, which grows with the counts.
        QCOMPARE(Find<QLabel>(w.Window, "PetCountLabel")->width(),
                 Find<QLabel>(w.Window, "PetCountLabel")->sizeHint().width());
    }

    void layoutAndHeaderRow() {
        TWindow w;
        w.Fill(Pets(3));
        QVERIFY(w.Show());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        QCOMPARE(grid->geometry(), QRect(0, 0, 478, 169));
        QCOMPARE(grid->model()->columnCount(), 11);
        QHeaderView* header = grid->horizontalHeader();
        QVERIFY(header->isVisible());
        QCOMPARE(header->height(), 19);
        // The cells begin on the pixel row right below the header band, with neither gap nor
        // overlap.
        QCOMPARE(grid->viewport()->geometry().top(), header->geometry().bottom() + 1);
        for (int column = 0; column < 11; ++column) {
            QCOMPARE(grid->columnWidth(column), 51); // 50 and the grid line
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), QString());
        }
        // Entry 1 is the top row under the header band.
        QCOMPARE(grid->rowAt(0), 1);
        // The distance between two row tops is the full row height, grid line included.
        QCOMPARE(grid->rowViewportPosition(2) - grid->rowViewportPosition(1), 19);
        QVERIFY(grid->horizontalScrollBar()->isVisible());
        // Three rows of 19 pixels and the header band take 76 of the 169 pixels, so nothing needs
        // scrolling down. The 20 entries filled in next take 380 and do.
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        w.Fill(Pets(20));
        // The view lays itself out some time after the refill, so the scroll bar may not be there
        // at once.
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible());

        // QFontInfo tells which font is really used, where QFont would merely repeat the request.
        // Liberation Sans has the same metrics as Arial and commonly replaces it on systems
        // without Arial.
        const QFontInfo font(grid->font());
        QCOMPARE(font.pixelSize(), 12);
        QVERIFY2(font.family() == "Arial" || font.family() == "Liberation Sans",
                 qPrintable(font.family()));
        QCOMPARE(header->font(), grid->font()); // the header band is in the grid's face too
    }

    void statusLineUnderTheGrid() {
        // Under a dark desktop theme the status line stays black, like the grid's text.
        const QPalette theme = QApplication::palette();
        // The dark palette has to be in force while the window is constructed, or its widgets
        // would never meet the theme's white text. It is taken back before the first check,
        // because a failing check leaves the function and later cases would then run dark.
        QPalette dark = theme;
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(dark);
        TWindow w;
        QApplication::setPalette(theme);
        TMainWindow& f = w.Window;
        QCOMPARE(Find<QTableView>(f, "PetGrid")->palette().color(QPalette::Text),
                 QColor(Qt::black));

        // What one label of the status line must look like. With Left at -1 just the width is
        // checked, as the place of these labels depends on the text before them.
        struct TExpectedLabel {
            QLabel* Label;
            int Left; // -1: not given
            int Width;
            Qt::Alignment Align;
            bool Bold;
        };
        // Listed from left to right, since the loop below compares a label with the one before it.
        // The pet count takes its width from its own size hint, so the row holds for whatever
        // count is shown.
        const TExpectedLabel line[] = {
            {Find<QLabel>(f, "PetCountLabel"), -1,
             Find<QLabel>(f, "PetCountLabel")->sizeHint().width(), Qt::AlignLeft, false},
            {Find<QLabel>(f, "ExtendedTotalLabel"), -1, 56, Qt::AlignHCenter, false},
            {Find<QLabel>(f, "TaxTotalLabel"), -1, 56, Qt::AlignHCenter, false},
            {Find<QLabel>(f, "GrandTotalLabel"), -1, 56, Qt::AlignHCenter, false},
            {Find<QLabel>(f, "CellReadoutLabel"), -1, 38, Qt::AlignHCenter, true},
            {Find<QLabel>(f, "DateLabel"), 353, 55, Qt::AlignHCenter, false},
            {Find<QLabel>(f, "TimeLabel"), 410, 75, Qt::AlignHCenter, false},
        };
        // QLabel derives from QFrame, so this list holds the labels too; the search for a bevel
        // below has to pass over them.
        const QList<QFrame*> frames = Find<QWidget>(f, "PetListPage")->findChildren<QFrame*>();
        // The line may not begin left of the grid; from then on this is the right edge of the
        // label last checked.
        int right = Find<QTableView>(f, "PetGrid")->x();
        for (const TExpectedLabel& expected : line) {
            QLabel* label = expected.Label;
            const QString name = label->text();
            QVERIFY2(label->x() >= right, qPrintable(name)); // left to right, one line
            right = label->geometry().right();
            QVERIFY2(label->y() > Find<QTableView>(f, "PetGrid")->geometry().bottom(),
                     qPrintable(name));
            if (expected.Left >= 0)
                QCOMPARE(label->geometry(), QRect(expected.Left, 185, expected.Width, 13));
            QCOMPARE(label->width(), expected.Width);
            // The mask drops the vertical part of the alignment, which would make the comparison
            // with a purely horizontal flag fail.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, expected.Align);
            QCOMPARE(label->font().pixelSize(), 11);
            QCOMPARE(label->font().bold(), expected.Bold);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            // Looks for a sunken frame that encloses the label wherever it is, without relying on
            // the names of the bevels.
            const bool inBevel = std::any_of(frames.begin(), frames.end(), [&](QFrame* frame) {
                return !qobject_cast<QLabel*>(frame) && frame->frameShadow() == QFrame::Sunken &&
                       frame->geometry().contains(label->geometry());
            });
            QVERIFY2(inBevel, qPrintable(name));
        }
        // A bevel stands one pixel outside its label on all sides: the date label covers x 353 to
        // 407 and its bevel 352 to 408. The time bevel starts at 409, so the two touch without
        // overlapping.
        QCOMPARE(Find<QFrame>(f, "DateBevel")->geometry(), QRect(352, 184, 57, 15));
        QCOMPARE(Find<QFrame>(f, "TimeBevel")->geometry(), QRect(409, 184, 77, 15));
    }

    void statusLineHoldsTheWidestTotals() {
        TWindow w;
        QVERIFY(w.Show());
        TMainWindow& f = w.Window;
        const QSize placed = f.size();
        // The pointers stay good across refills, but the geometry behind them changes, so the
        // rectangles are copied before the first refill.
        const auto line = StatusLine(f);
        std::vector<QRect> bevels;
        for (const auto& field : line)
            bevels.push_back(field.second->geometry());

        // A price of 32767 cents taken 10000 times is $3276700.00 an entry, and the full list
        // brings that to $655340000.00. A tax rate of 1000 makes the tax as large as the amount,
        // which doubles the grand total to $1310680000.00.
        TPet dearest = Pet("Dearest", Born, psAlive, 10000);
        dearest.Calc = 10000;
        dearest.Price = 32767;
        dearest.TaxRate = 1000;
        w.Fill(std::vector<TPet>(MaxPets, dearest));
        QCOMPARE(Totals(w), (QStringList{"Pets: 2000000  A/D/G: 2000000/0/0", "$655340000.00",
                                         "$655340000.00", "$1310680000.00"}));
        VerifyStatusLineWhole(f);
        // The helper's failure has not ended this function; without the return, the checks below
        // would report follow-up errors.
        if (QTest::currentTestFailed())
            return;
        // The window gains width alone. The time field at the right end keeps its own width and is
        // pushed to the right by the fields that grew.
        QVERIFY(f.width() > placed.width());
        QCOMPARE(f.height(), placed.height());
        QCOMPARE(line.back().second->geometry().width(), bevels.back().width());
        QVERIFY(line.back().second->x() > bevels.back().x());

        // Texts that fit again give the status line and the window their places back.
        w.Fill({Pet("Rex", Born)});
        VerifyStatusLineWhole(f);
        // Exact equality with the first layout shows that widening leaves nothing behind which
        // could add up over several refills.
        QCOMPARE(f.size(), placed);
        for (std::size_t i = 0; i < line.size(); ++i)
            QCOMPARE(line[i].second->geometry(), bevels[i]);
    }

    // Quoted parts of the date form are copied as they stand, so dd, mm and yyyy are replaced
    // inside a sentence. The long afternoon text takes the place of the usual short mark after the
    // time.
    void statusLineHoldsAWideClock() {
        // The clock writes its labels at every tick, shown or not.
        TWindow w({.Form = {.ShortDate = "'day' dd 'of month' mm 'of' yyyy",
                            .TimePm = "in the afternoon"}});
        QVERIFY(w.Show());
        QLabel* date = Find<QLabel>(w.Window, "DateLabel");
        QLabel* time = Find<QLabel>(w.Window, "TimeLabel");
        // Wait for the new texts before measuring: an earlier, shorter text could fit its label
        // and let the width check pass too soon. VerifyStatusLineWhole does not wait at all, so
        // the layout has to be settled by then.
        QTRY_COMPARE(date->text(), QStringLiteral("day 10 of month 03 of 2000"));
        QTRY_VERIFY(time->text().endsWith(QStringLiteral(" in the afternoon")));
        QTRY_VERIFY(QFontMetrics(time->font()).horizontalAdvance(time->text()) <= time->width());
        VerifyStatusLineWhole(w.Window);
    }

    void aCutCellShowsItsWholeTextAsATip() {
        TWindow w;
        const QString name = QStringLiteral("Wuffle's Hamster Colony");
        w.Fill({Pet(name.toStdString(), Born)});
        QVERIFY(w.Show());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        // Asks for the tip of one cell and returns its text, or an empty string when none appears.
        const auto tipAt = [grid](int row, int column) {
            QToolTip::hideText(); // it goes after a moment
            // An old tip still on screen would be taken for this cell's. If it does not go in
            // time, the returned text matches none of the expected ones, so the case fails with a
            // readable reason.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("a tip that stays");
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            // Sending the event directly saves the hover delay. It is handled before sendEvent
            // returns, so the tip can be read on the next line.
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(1, 0), name);
        QCOMPARE(tipAt(1, 2), QString()); // "1" is whole
        QCOMPARE(tipAt(1, 7), QString()); // "$1.00" too
        // A column widened to hold the text leaves it whole: no tip.
        WidenFirstColumn(grid->horizontalHeader(), 150);
        QCOMPARE(tipAt(1, 0), QString());
        QCOMPARE(w.Cell(1, 0), name);
    }

    void cellsCannotBeTypedInto() {
        TWindow w;
        w.Fill({Pet("Rex", Born)});
        QVERIFY(w.Show());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        // Double click, typing and F2 are the usual ways to open an editor in an item view, so all
        // three are tried before looking for one.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           grid->visualRect(grid->model()->index(1, 0)).center());
        QTest::keyClicks(grid, "Tom");
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor for a text cell would be a line edit somewhere below the grid, and findChild
        // searches all levels.
        QCOMPARE(grid->findChild<QLineEdit*>(), nullptr);
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Rex"));
        // The document is checked as well as the cell, as an edit could reach one without the
        // other. Index 1 is the first entry here too.
        QCOMPARE(w.Window.Document().State().Pets[1].Name, std::string("Rex"));
    }

    void typedLettersLeaveTheCurrentRow_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("start of a later name") << "th";
        QTest::newRow("one letter") << "t";
    }

    // Item views by default jump to the row that starts with the typed letters. From row 1, "t"
    // would lead to "two" in row 2 and "th" to "three" in row 3.
    void typedLettersLeaveTheCurrentRow() {
        QFETCH(QString, typed);
        TWindow w;
        w.Fill({Pet("one", Born), Pet("two", Born), Pet("three", Born)});
        QVERIFY(w.Show());
        QTableView* grid = Grid(w.Window);
        auto* page = Find<TPetListPage>(w.Window, "PetListPage");
        page->SetCurrentRow(1);
        // Holding the whole index also catches a change of column, which CurrentRow() would not
        // show.
        const QModelIndex before = grid->currentIndex();
        grid->setFocus();
        QTest::keyClicks(grid, typed);
        QCOMPARE(page->CurrentRow(), 1);
        QCOMPARE(grid->currentIndex(), before);
    }

    void dragSelectsABlockAndTheHeaderSizesColumns() {
        TWindow w;
        w.Fill(Pets(4));
        QVERIFY(w.Show());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        QWidget* cells = grid->viewport();
        QTest::mousePress(cells, Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 0)).center());
        QTest::mouseMove(cells, grid->visualRect(grid->model()->index(3, 2)).center());
        QTest::mouseRelease(cells, Qt::LeftButton, {},
                            grid->visualRect(grid->model()->index(3, 2)).center());
        // One range from (1, 0) to (3, 2) means a solid block of nine cells; cells selected one by
        // one would give several ranges.
        const QItemSelection ranges = grid->selectionModel()->selection();
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges[0].top(), 1);
        QCOMPARE(ranges[0].bottom(), 3);
        QCOMPARE(ranges[0].left(), 0);
        QCOMPARE(ranges[0].right(), 2);
        // The current row is where the drag ended, not where it began.
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 3);

        QHeaderView* header = grid->horizontalHeader();
        WidenFirstColumn(header, 30);
        QCOMPARE(grid->columnWidth(0), 81);
        QCOMPARE(grid->columnWidth(1), 51);
    }

    void anEmptyListLeavesABlankOrdinaryRowZeroForGood() {
        TWindow w;
        // Filling in an empty list is what hides the header band and turns row 0 into an ordinary
        // visible row. Entries that come later do not undo this, which the second half checks.
        w.Fill({});
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(grid->horizontalHeader()->isHidden());
        QVERIFY(!grid->isRowHidden(0));
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 0);
        QCOMPARE(Row(w, 0), QStringList(11, QString()));
        QCOMPARE(Totals(w), (QStringList{"Pets: 0  A/D/G: 0/0/0", "$0.00", "$0.00", "$0.00"}));

        w.Fill({Pet("Rex", Born), Pet("Tom", Born)});
        QVERIFY(w.Show());
        QCOMPARE(grid->model()->rowCount(), 3);
        QVERIFY(grid->horizontalHeader()->isHidden());
        // With the band gone the cells start at the very top of the grid's contents, and row 0 is
        // the first row there.
        QCOMPARE(grid->viewport()->geometry().top(), grid->contentsRect().top());
        QCOMPARE(grid->rowAt(0), 0);
        QCOMPARE(Row(w, 0), QStringList(11, QString()));
        QCOMPARE(w.Cell(1, 0), QStringLiteral("Rex"));
        QCOMPARE(w.Cell(2, 0), QStringLiteral("Tom"));
        // Row 0 can be clicked and made current like the others, although it holds no entry.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(0, 3)).center());
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), 0);
        QCOMPARE(grid->currentIndex().column(), 3);
    }

    // The expected row is the smaller of the current row and the new number of entries: 5 with 2
    // left gives 2, 1 with 2 left stays 1, and 2 with none left gives 0.
    void shrinkingTheList_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("expected");
        QTest::newRow("current row beyond moves to the last") << 5 << 5 << 2 << 2;
        QTest::newRow("current row inside stays") << 5 << 1 << 2 << 1;
        QTest::newRow("current row on the new last stays") << 5 << 3 << 3 << 3;
        QTest::newRow("down to an empty list") << 3 << 2 << 0 << 0;
    }

    void shrinkingTheList() {
        QFETCH(int, before);
        QFETCH(int, current);
        QFETCH(int, after);
        QFETCH(int, expected);
        TWindow w;
        w.Fill(Pets(before));
        // Column 4 is neither the first nor the last, so a reset of the column would show.
        Grid(w.Window)->setCurrentIndex(Grid(w.Window)->model()->index(current, 4));
        w.Fill(Pets(after));
        QCOMPARE(GridRows(w.Window), after + 1);
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), expected);
        QCOMPARE(Grid(w.Window)->currentIndex().column(), 4);
        // The row after the last is gone from the model, not just blanked or hidden.
        QVERIFY(!Grid(w.Window)->model()->index(after + 1, 0).isValid());
        w.Fill(Pets(before)); // rows that come back show the list, nothing left over
        // Growing again does not take the current row back to where it was before the shrink.
        QCOMPARE(Find<TPetListPage>(w.Window, "PetListPage")->CurrentRow(), expected);
        QCOMPARE(w.Cell(before, 0), QString::fromStdString("Pet " + std::to_string(before)));
    }

    void aRefillKeepsWhatTheUserSet_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("the same list again") << 30 << "Pet ";
        QTest::newRow("every cell changed") << 30 << "Cat ";
        QTest::newRow("one entry added") << 31 << "Pet ";
        // With 29 entries the list still reaches past row 12, so the current cell has no reason to
        // move.
        QTest::newRow("one entry removed, below the current row") << 29 << "Pet ";
    }

    void aRefillKeepsWhatTheUserSet() {
        QFETCH(int, entries);
        QFETCH(QString, prefix);
        TWindow w;
        w.Fill(Pets(30));
        QVERIFY(w.Show());
        QTableView* grid = Grid(w.Window);
        QHeaderView* header = grid->horizontalHeader();
        WidenFirstColumn(header, 30);
        QCOMPARE(grid->columnWidth(0), 81);
        // Making a cell current may scroll it into view, so the scroll positions are set after it.
        // Row 12 stays visible with row 10 at the top.
        grid->setCurrentIndex(grid->model()->index(12, 3));
        grid->scrollTo(grid->model()->index(10, 0), QAbstractItemView::PositionAtTop);
        grid->horizontalScrollBar()->setValue(2);
        const int top = grid->verticalScrollBar()->value();
        // A list that had not scrolled would let the later comparison pass without proving
        // anything.
        QVERIFY(top > 0);

        std::vector<TPet> pets;
        for (int i = 1; i <= entries; ++i)
            pets.push_back(Pet(prefix.toStdString() + std::to_string(i), Born));
        w.Fill(pets);
        RunQueued(); // the view's deferred layout of the refill
        QCOMPARE(GridRows(w.Window), entries + 1);
        QCOMPARE(w.Cell(12, 0), prefix + "12");
        QCOMPARE(grid->columnWidth(0), 81);
        QCOMPARE(grid->columnWidth(1), 51);
        QVERIFY(grid->isRowHidden(0));
        QVERIFY(header->isVisible());
        QCOMPARE(grid->currentIndex(), grid->model()->index(12, 3));
        // The selection has to be exactly the current cell, neither lost nor widened by the
        // refill.
        QCOMPARE(grid->selectionModel()->selectedIndexes(),
                 QModelIndexList{grid->model()->index(12, 3)});
        QCOMPARE(grid->verticalScrollBar()->value(), top);
        QCOMPARE(grid->horizontalScrollBar()->value(), 2);
        QLabel* count = Find<QLabel>(w.Window, "PetCountLabel");
        QCOMPARE(count->text(), QStringLiteral("Pets: %1  A/D/G: %1/0/0").arg(entries));
        QCOMPARE(count->width(), count->sizeHint().width()); // sized to each refill's text
    }

    // A status outside the known ones writes nothing, so the cell shows what it held before. The
    // shrink to one entry removed row 2, and the row that comes back is blank; without a shrink in
    // between, "Dead" stays.
    void aRowRemovedByAShrinkForgetsItsStatus() {
        TWindow w;
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, psGone)});
        w.Fill({Pet("Rex", Born)});
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, TPetStatus(9))});
        QCOMPARE(w.Cell(2, 6), QString());
        QCOMPARE(w.Cell(2, 0), QStringLiteral("Tom"));
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, psDead)});
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, TPetStatus(9))});
        QCOMPARE(w.Cell(2, 6), QStringLiteral("Dead"));
    }

    // The quantities 1, 2 and 4 add up to 7 pets, but just Rex's 1 has a known status and counts
    // as alive. The other cells of such a row are written as usual.
    void anUnknownStatusKeepsTheCellAndCountsInThePetTotalOnly() {
        TWindow w;
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, psDead, 2)});
        QCOMPARE(w.Cell(2, 6), QStringLiteral("Dead"));
        w.Fill({Pet("Rex", Born), Pet("Tom", Born, TPetStatus(3), 2),
                Pet("Kit", Born, TPetStatus(7), 4)});
        QCOMPARE(w.Cell(2, 6), QStringLiteral("Dead"));
        QCOMPARE(w.Cell(3, 6), QString()); // a new row held nothing
        QCOMPARE(w.Cell(2, 0), QStringLiteral("Tom"));
        QCOMPARE(w.Cell(3, 7), QStringLiteral("$1.00"));
        QCOMPARE(Find<QLabel>(w.Window, "PetCountLabel")->text(),
                 QStringLiteral("Pets: 7  A/D/G: 1/0/0"));
    }

    // The readout is column:row with columns counted from 1 and rows as in the grid, so cell (1,
    // 0) gives "1:1" and the header above column index 2 gives "3:0". Past the last column or row
    // it stays at the last: "11:4", "1:4".
    void readout_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("emptiedFirst");
        QTest::addColumn<bool>("scrollRight");
        QTest::addColumn<int>("scrollDown"); // a row to put at the top; -1: to the end
        QTest::addColumn<int>("spot");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name of entry 1") << 4 << false << false << 0 << int(OverCell) << 1 << "1:1";
        QTest::newRow("header above the third column")
            << 4 << false << false << 0 << int(OverHeader) << 2 << "3:0";
        // Eleven columns of 51 pixels are wider than the grid, so free space to their right
        // appears only when scrolled to the end.
        QTest::newRow("right of the last column on row 4")
            << 4 << false << true << 0 << int(RightOfLast) << 4 << "11:4";
        QTest::newRow("below the last row")
            << 4 << false << false << 0 << int(BelowLast) << 0 << "1:4";
        QTest::newRow("grid lines belong to the cell before")
            << 4 << false << false << 0 << int(CellLineCorner) << 2 << "2:2";
        QTest::newRow("scrolled down: the top row is counted from")
            << 30 << false << false << 12 << int(OverCell) << 12 << "1:12";
        QTest::newRow("scrolled to the end: below the last row")
            << 30 << false << false << -1 << int(BelowLast) << 0 << "1:30";
        QTest::newRow("scrolled right: the leftmost column is counted from")
            << 4 << false << true << 0 << int(OverHeader) << 5 << "6:0";
        QTest::newRow("no header: rows from the top edge")
            << 4 << true << false << 0 << int(OverCell) << 0 << "1:0";
        QTest::newRow("no header: entry 3")
            << 4 << true << false << 0 << int(OverCell) << 3 << "1:3";
        QTest::newRow("no header: below the last row")
            << 2 << true << false << 0 << int(BelowLast) << 0 << "1:2";
    }

    void readout() {
        QFETCH(int, entries);
        QFETCH(bool, emptiedFirst);
        QFETCH(bool, scrollRight);
        QFETCH(int, scrollDown);
        QFETCH(int, spot);
        QFETCH(int, index);
        QFETCH(QString, expected);
        TWindow w;
        // The empty list comes first to hide the header band for good; row 0 is then visible and
        // can be pointed at.
        if (emptiedFirst)
            w.Fill({});
        w.Fill(Pets(entries));
        QVERIFY(w.Show());
        QTableView* grid = Find<QTableView>(w.Window, "PetGrid");
        // The scroll bars get their ranges from the laid-out window, so this has to follow Show().
        if (scrollRight)
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        if (scrollDown < 0)
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        else if (scrollDown > 0)
            grid->scrollTo(grid->model()->index(scrollDown, 0), QAbstractItemView::PositionAtTop);
        // No move has been seen yet; this also proves that the text expected later comes from the
        // move below.
        QCOMPARE(Find<QLabel>(w.Window, "CellReadoutLabel")->text(), QStringLiteral("0:0"));

        QWidget* target = grid->viewport();
        QPoint point;
        // For the header spot, index is a column and this rectangle goes unused. When scrolled
        // right, column 0 lies out of sight, but its vertical position is still the row's.
        const QRect cell = grid->visualRect(grid->model()->index(index, 0));
        switch (TSpot(spot)) {
        case OverCell:
            point = cell.center();
            break;
        case OverHeader:
            target = grid->horizontalHeader();
            // The header and the cells scroll sideways together, so a column's position in the
            // grid holds in the band. 25 is the middle of a 51 pixel column.
            point = QPoint(grid->columnViewportPosition(index) + 25, 9);
            break;
        case RightOfLast: {
            // This is the first pixel past the last column. The check after it makes sure that the
            // spot is in view and not beyond the grid.
            const int end = grid->columnViewportPosition(10) + grid->columnWidth(10);
            QVERIFY(end + 2 < target->width());
            point = QPoint(end + 2, cell.center().y());
            break;
        }
        case BelowLast: {
            const int last = grid->model()->rowCount() - 1;
            // Top plus height gives the first pixel below the last row, the closest spot that
            // belongs to no row.
            point = QPoint(5, grid->rowViewportPosition(last) + grid->rowHeight(last));
            QVERIFY(point.y() < target->height());
            break;
        }
        case CellLineCorner:
            point = grid->visualRect(grid->model()->index(index, 1)).bottomRight();
            break;
        }
        QTest::mouseMove(target, point);
        // The move takes effect through the event loop, hence the waiting comparison.
        QTRY_COMPARE(Find<QLabel>(w.Window, "CellReadoutLabel")->text(), expected);

        // Leaving the grid keeps the last readout.
        QTest::mouseMove(Find<QPushButton>(w.Window, "AddButton"),
                         Find<QPushButton>(w.Window, "AddButton")->rect().center());
        // Let the move off the grid be handled first; otherwise the comparison would pass simply
        // because nothing had happened yet.
        RunQueued();
        QCOMPARE(Find<QLabel>(w.Window, "CellReadoutLabel")->text(), expected);
    }
};

// Runs the cases under a QApplication, which the widgets, the palette and the simulated mouse
// need.
QTEST_MAIN(TestGrid)
#include "grid_test.moc"
