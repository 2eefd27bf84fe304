#include "ui/petdb.h"

#include "core/agereport.h"
#include "core/rowtexts.h"
#include "ui/boxes.h"
#include "ui/fonts.h"
#include "ui/qtext.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

// Row 0 of the grid is a header band while the grid has one: the horizontal header plays
// it and table row 0 stays hidden under it, so table row r is grid row r at all times.
// Once an empty list has been shown the header goes for good and row 0 becomes an
// ordinary blank row. Each section is one pixel longer than its cell: Qt draws the grid
// line inside the section.

namespace furwatch {

namespace {

constexpr int CellWidth = 50;
constexpr int CellHeight = 18;
constexpr int GridLine = 1;
constexpr int StatusColumn = 6;

bool HasHeaderRow(const QTableWidget* grid) {
    return !grid->horizontalHeader()->isHidden();
}

void SizeToText(QLabel* label) {
    label->resize(label->sizeHint().width(), label->height());
}

// Scrolls by whole columns and rows and keeps the first one shown at the edge also at the
// end of the range, where Qt would push the last one against the far edge; the readout
// counts from that edge.
class TPetGrid final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void scrollContentsBy(int dx, int dy) override {
        QTableWidget::scrollContentsBy(dx, dy);
        AlignFirstSections();
    }
    void updateGeometries() override {
        QTableWidget::updateGeometries();
        AlignFirstSections();
    }

private:
    void AlignFirstSections() {
        const bool moved = AlignFirstSection(horizontalHeader(), horizontalScrollBar()) |
                           AlignFirstSection(verticalHeader(), verticalScrollBar());
        if (moved)
            viewport()->update();
    }
    static bool AlignFirstSection(QHeaderView* header, const QScrollBar* bar) {
        if (bar->maximum() == 0 || bar->value() != bar->maximum())
            return false;
        const int before = header->offset();
        header->setOffsetToSectionPosition(bar->value());
        return header->offset() != before;
    }
};

// The header band is one row high whatever its titles. Qt's own hint measures the (empty)
// titles in a bold font, and loading that font costs start-up more than the grid itself.
class TPetHeader final : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override { return {length(), CellHeight + GridLine}; }
};

} // namespace

QTableWidget* NewPetGrid(QWidget* parent) {
    // Both headers are settled before there are sections, so Qt's hint is never asked for;
    // the grid has no row titles.
    auto* grid = new TPetGrid(parent);
    grid->verticalHeader()->hide();
    grid->setHorizontalHeader(new TPetHeader(Qt::Horizontal, grid));
    grid->setRowCount(2);
    grid->setColumnCount(GridColumns);
    return grid;
}

void TForm1::SetUpGrid() {
    PDB->setFont(ArialFont(12));
    QPalette palette = PDB->palette();
    palette.setColor(QPalette::Text, Qt::black);
    PDB->setPalette(palette);

    PDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PDB->setSelectionMode(QAbstractItemView::ContiguousSelection);
    PDB->setSelectionBehavior(QAbstractItemView::SelectItems);
    PDB->setTabKeyNavigation(false); // Tab goes on to the buttons
    PDB->setWordWrap(false);
    PDB->setTextElideMode(Qt::ElideNone);
    PDB->setCornerButtonEnabled(false);
    // Whole rows and columns scroll, so the readout can count sections from the edges.
    PDB->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    PDB->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = PDB->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(CellHeight + GridLine);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* header = PDB->horizontalHeader();
    header->setDefaultSectionSize(CellWidth + GridLine);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setFixedHeight(CellHeight + GridLine);
    PDB->setHorizontalHeaderLabels(QStringList(GridColumns, QString()));
    PDB->setRowHidden(0, true);
    PDB->setCurrentCell(1, 0);

    // The readout follows the pointer without a button held.
    for (QWidget* area : {PDB->viewport(), header->viewport()}) {
        area->setMouseTracking(true);
        area->installEventFilter(this);
    }
    PDB->installEventFilter(this);
    SizeToText(TotPetLabel);
}

void TForm1::SLUpdate() {
    const int rowCount = State.PetCount + 1;
    const int column = std::max(PDB->currentColumn(), 0);
    const bool beyond = PDB->currentRow() >= rowCount;
    if (rowCount == 1 && HasHeaderRow(PDB)) {
        PDB->horizontalHeader()->hide();
        PDB->setRowHidden(0, false);
    }
    PDB->setRowCount(rowCount);
    if (beyond)
        PDB->setCurrentCell(rowCount - 1, column);

    const int count = State.PetCount;
    for (int i = 1; i <= count; ++i) {
        const TRowTexts texts = RowTexts(State.Pets[i], Form_);
        for (int c = 0; c < GridColumns; ++c) {
            if (!texts[c])
                continue; // the cell keeps what it held
            const QString text = FromCp1252(*texts[c]);
            if (QTableWidgetItem* item = PDB->item(i, c))
                item->setText(text);
            else
                PDB->setItem(i, c, new QTableWidgetItem(text));
        }
    }

    const TListTotals totals = ListTotals(State);
    TotPetLabel->setText(FromCp1252(totals.PetText));
    SizeToText(TotPetLabel);
    TotLabel1->setText(FromCp1252(totals.ExtendedText));
    TotLabel2->setText(FromCp1252(totals.TaxText));
    TotLabel3->setText(FromCp1252(totals.GrandText));
}

void TForm1::PDBMouseMove(int x, int y) {
    const int lastRow = PDB->rowCount() - 1;
    int row = lastRow;
    if (HasHeaderRow(PDB) && y < PDB->horizontalHeader()->height()) {
        row = 0;
    } else {
        int bottom = HasHeaderRow(PDB) ? PDB->horizontalHeader()->height() : 0;
        for (int r = std::max(PDB->rowAt(0), 0); r <= lastRow; ++r) {
            if (PDB->isRowHidden(r))
                continue;
            bottom += PDB->rowHeight(r);
            if (y < bottom) {
                row = r;
                break;
            }
        }
    }

    const int lastColumn = PDB->columnCount() - 1;
    int column = lastColumn;
    int right = 0;
    for (int c = std::max(PDB->columnAt(0), 0); c <= lastColumn; ++c) {
        right += PDB->columnWidth(c);
        if (x < right) {
            column = c;
            break;
        }
    }
    Xylabel->setText(QStringLiteral("%1:%2").arg(column + 1).arg(row));
}

void TForm1::PDBKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int row = CurrentRow();
    if (row < 1 || row > State.PetCount)
        return;
    if (const auto report = AgeReport(State.Pets[row], Clock_.Today()))
        Boxes_.ShowMessage(FromCp1252(*report));
}

int TForm1::CurrentRow() const {
    return PDB->currentRow();
}

void TForm1::SetCurrentRow(int row) {
    PDB->setCurrentCell(row, std::max(PDB->currentColumn(), 0));
}

QString TForm1::StatusCellText(int row) const {
    const QTableWidgetItem* item = PDB->item(row, StatusColumn);
    return item ? item->text() : QString();
}

bool TForm1::GridEventFilter(QObject* watched, QEvent* event) {
    if (watched == PDB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        Guarded([&] { PDBKeyDown(key); });
        return false; // the grid still handles the key
    }
    if (event->type() == QEvent::MouseMove &&
        (watched == PDB->viewport() || watched == PDB->horizontalHeader()->viewport())) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint client =
            static_cast<QWidget*>(watched)->mapTo(PDB, move->position().toPoint()) -
            PDB->contentsRect().topLeft();
        PDBMouseMove(client.x(), client.y());
    }
    return false;
}

} // namespace furwatch
