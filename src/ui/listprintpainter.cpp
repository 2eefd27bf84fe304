/*
 * Lays the printout's rows out as a table and paints it with one QPainter. TLayout comes first: it
 * measures the texts with that painter and fixes the font, the column positions and the widths for
 * the whole printout. Painting then moves a single y down the page, taking each row's height
 * before drawing it. Two lambdas share y: startPage leaves it below the column heads, and fit
 * turns the page when the next block would pass the bottom edge.
 */
#include "ui/listprintpainter.h"

#include "ui/fonts.h"
#include "ui/qtext.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace furwatch {

namespace {

// Column numbers count from 0 and index the arrays of GridColumns texts.
constexpr int NameColumn = 0;
constexpr int SourceColumn = 1;
constexpr int ExtendedColumn = 8;
constexpr int TaxColumn = 9;
constexpr int TotalColumn = 10;
constexpr int LargestPoints = 9;
constexpr int SmallestPoints = 5;

using TTexts = std::array<QString, GridColumns>;

bool RightAligned(int column) {
    // Quantities and money, as the grid aligns them.
    return column == 2 || column == 3 || column >= 7;
}

// A size in points follows the device's resolution; it replaces the 12 given to ArialFont.
QFont PrintFont(int points, bool bold = false) {
    QFont font = ArialFont(12);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

/// Where each column starts and how wide it is, with the fonts that fit them on the page.
class TLayout {
public:
    // Measured with the painter itself: a font's metrics on the bare device can be narrower
    // than the texts it paints.
    TLayout(const std::vector<TTexts>& rows, const TTexts& heads, QPainter& painter)
        : Painter_(painter) {
        const int width = painter.device()->width();
        // Tries 9 points first and goes down by one, taking the first size that fits. It stops at
        // 5 whatever Fit says, so the loop ends.
        for (int points = LargestPoints;; --points) {
            Font_ = PrintFont(points);
            HeadFont_ = PrintFont(points, true);
            if (Fit(rows, heads, width) || points == SmallestPoints)
                break;
        }
        // A running sum: widths of 50, 30 and 40 give left edges of 0, 50 and 80.
        int x = 0;
        for (int c = 0; c < GridColumns; ++c) {
            Left_[c] = x;
            x += Widths_[c];
        }
    }

    const QFont& Font() const { return Font_; }
    const QFont& HeadFont() const { return HeadFont_; }
    int Pad() const { return Pad_; }
    // The padding lies inside the column on both sides: a column at 50, 30 wide, with a Pad_ of 4
    // leaves its text 22 from 54 on.
    QRect Cell(int column, int top, int height) const {
        return {Left_[column] + Pad_, top, Widths_[column] - 2 * Pad_, height};
    }
    /// The height of a row of `texts` in `font`, every text whole.
    int RowHeight(const TTexts& texts, const QFont& font) const {
        const QFontMetrics metrics = Metrics(font);
        // Starting from one line's height keeps a row of empty texts from collapsing.
        int height = metrics.height();
        for (int c = 0; c < GridColumns; ++c) {
            // The cell is made far taller than a page, so that only its width decides the wrapping
            // and the full height comes back.
            const QRect bound = metrics.boundingRect(Cell(c, 0, 1 << 20), Flags(c), texts[c]);
            height = std::max(height, bound.height());
        }
        return height + Pad_ / 2;
    }
    // Measuring and drawing must use the same flags, or a text could wrap into more lines than its
    // row was given. Breaking anywhere keeps a long word without spaces inside its column.
    static int Flags(int column) {
        return Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignTop |
               (RightAligned(column) ? Qt::AlignRight : Qt::AlignLeft);
    }

private:
    /// Each column as wide as its widest text; when they are wider than the page together,
    /// the name and the source columns share what the others leave. False when that share
    /// is too small to read.
    bool Fit(const std::vector<TTexts>& rows, const TTexts& heads, int width) {
        const QFontMetrics metrics = Metrics(Font_), headMetrics = Metrics(HeadFont_);
        // Taken anew for each size tried, so the padding shrinks with the font.
        Pad_ = metrics.averageCharWidth();
        // Measured as drawText lays the text out, with some room to spare: a text exactly as
        // wide as its cell may still wrap.
        const auto wide = [](const QFontMetrics& m, const QString& text) {
            return m.boundingRect(QRect(0, 0, 1 << 24, 1 << 20), Qt::AlignLeft, text).width();
        };
        for (int c = 0; c < GridColumns; ++c) {
            int natural = wide(headMetrics, heads[c]);
            for (const TTexts& row : rows)
                natural = std::max(natural, wide(metrics, row[c]));
            // Cell takes two of the three pads off again, and the third is the spare room: a text
            // of 100 with a Pad_ of 6 gets a column of 118 and a cell of 106.
            Widths_[c] = natural + 3 * Pad_;
        }
        int sum = 0;
        for (int w : Widths_)
            sum += w;
        if (sum <= width)
            return true;
        const int wrapped = Widths_[NameColumn] + Widths_[SourceColumn];
        const int share = width - (sum - wrapped);
        const int least = 12 * metrics.averageCharWidth();
        // This also keeps the limits of the clamp below in order: its upper one, share - least, is
        // then at least its lower one.
        if (share < 2 * least)
            return false;
        // The share is split in proportion to the natural widths. On a page of 1000 with a sum of
        // 1200, a name of 300 and a source of 200, the other columns take 700 and the share is
        // 300: the name gets 300 * 300 / 500 = 180 and the source 120. The product is formed in
        // long long, as it could overflow an int.
        const int name = std::clamp(
            static_cast<int>(static_cast<long long>(share) * Widths_[NameColumn] / wrapped), least,
            share - least);
        Widths_[NameColumn] = name;
        Widths_[SourceColumn] = share - name;
        return true;
    }

    // The painter keeps `font` afterwards, so code that measures in one font and draws in another
    // must set its own again.
    QFontMetrics Metrics(const QFont& font) const {
        Painter_.setFont(font);
        return Painter_.fontMetrics();
    }

    QPainter& Painter_;
    QFont Font_, HeadFont_;
    int Pad_ = 0;
    std::array<int, GridColumns> Widths_{};
    std::array<int, GridColumns> Left_{};
};

TTexts RowOf(const std::array<std::string, GridColumns>& texts) {
    TTexts row;
    for (int c = 0; c < GridColumns; ++c)
        row[c] = FromCp1252(texts[c]);
    return row;
}

} // namespace

void PaintListPrintout(const TListPrintout& printout, QPagedPaintDevice& device) {
    TTexts heads;
    for (int c = 0; c < GridColumns; ++c)
        heads[c] = QString::fromLatin1(GridColumnNames[c].data(),
                                       static_cast<qsizetype>(GridColumnNames[c].size()));
    std::vector<TTexts> rows;
    rows.reserve(printout.Rows.size());
    for (const auto& texts : printout.Rows)
        rows.push_back(RowOf(texts));
    // The columns not set here stay empty, so that this row can be measured like the others. The
    // count is kept apart because it spans several columns.
    TTexts totals;
    const QString count = FromCp1252(printout.Totals.PetText);
    totals[ExtendedColumn] = FromCp1252(printout.Totals.ExtendedText);
    totals[TaxColumn] = FromCp1252(printout.Totals.TaxText);
    totals[TotalColumn] = FromCp1252(printout.Totals.GrandText);

    QPainter painter(&device);
    const TLayout layout(rows, heads, painter);
    const int pageWidth = device.width();
    const int pageHeight = device.height();
    // Follows the size TLayout settled on: rows of 9 points get a heading of 11.
    const QFont headingFont = PrintFont(layout.Font().pointSize() + 2, true);
    const QString fileName = FromFileNameBytes(printout.FileName);
    const QString date = FromCp1252(printout.Date);

    int y = 0;
    const auto startPage = [&] {
        painter.setFont(headingFont);
        const int headingHeight = painter.fontMetrics().height();
        const QRect heading(0, 0, pageWidth, headingHeight);
        painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, fileName);
        painter.drawText(heading, Qt::AlignRight | Qt::AlignVCenter, date);
        y = headingHeight + headingHeight / 2;
        painter.setFont(layout.HeadFont());
        const int headHeight = layout.RowHeight(heads, layout.HeadFont());
        for (int c = 0; c < GridColumns; ++c)
            painter.drawText(layout.Cell(c, y, headHeight), TLayout::Flags(c), heads[c]);
        y += headHeight;
        painter.drawLine(0, y, pageWidth, y);
        y += layout.Pad() / 2;
        // Left set for the rows: fit can turn the page between measuring a row and drawing it.
        painter.setFont(layout.Font());
    };
    const auto fit = [&](int height) {
        // A block that just reaches the edge stays: at y 960 on a page of 1000, a height of 40
        // fits and 41 goes whole to the next page.
        if (y + height > pageHeight) {
            device.newPage();
            startPage();
        }
    };

    // The painter opened the first page when it began, so newPage() is not called for it.
    startPage();
    for (const TTexts& row : rows) {
        const int height = layout.RowHeight(row, layout.Font());
        // Comes before the cells are placed, because it can move y to the top of a new page.
        fit(height);
        for (int c = 0; c < GridColumns; ++c)
            painter.drawText(layout.Cell(c, y, height), TLayout::Flags(c), row[c]);
        y += height;
    }

    // The count spans the columns up to the money's.
    const QRect name = layout.Cell(NameColumn, y, 1);
    // Only the left edges of these cells are used, so it does not matter that fit can still move
    // y. With edges at 6 and 500 and a pad of 6, the span is 488.
    const int spanWidth = layout.Cell(ExtendedColumn, y, 1).left() - name.left() - layout.Pad();
    const int spanFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop;
    const int totalsHeight =
        std::max(layout.RowHeight(totals, layout.Font()),
                 painter.fontMetrics()
                     .boundingRect(QRect(0, 0, spanWidth, 1 << 20), spanFlags, count)
                     .height());
    // The extra pad covers the two half pads around the line below, so the line and the totals
    // stay on one page.
    fit(totalsHeight + layout.Pad());
    y += layout.Pad() / 2;
    painter.drawLine(0, y, pageWidth, y);
    y += layout.Pad() / 2;
    painter.drawText(QRect(name.left(), y, spanWidth, totalsHeight), spanFlags, count);
    for (int c : {ExtendedColumn, TaxColumn, TotalColumn})
        painter.drawText(layout.Cell(c, y, totalsHeight), TLayout::Flags(c), totals[c]);
}

} // namespace furwatch
