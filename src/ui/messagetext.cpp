#include "ui/messagetext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace furwatch {

TMessageText::TMessageText(const QString& text, const QFont& font, int wrapWidth, QWidget* parent)
    : QLabel(parent) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
    Lines_ = BreakLongWords(text, wrapWidth);
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, Lines_);
    setFixedSize(needed.width() + 2, needed.height() + 2);
}

QString TMessageText::BreakLongWords(const QString& text, int wrapWidth) const {
    const QFontMetrics metrics(font());
    // Measured as the label's size is, so that no line comes out wider than that.
    const auto width = [&](const QString& line) {
        return metrics.boundingRect(QRect(0, 0, 1000000, 1000), Qt::TextSingleLine, line.trimmed())
            .width();
    };
    QString lines;
    // Pieces end where a line may break; a piece that does not fit a line is cut at the
    // last character boundary where it still fits.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = breaks.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QString piece = text.mid(start, end - start);
        start = end;
        if (width(piece) <= wrapWidth) {
            lines += piece;
            continue;
        }
        std::vector<qsizetype> cuts; // character boundaries after the piece's start
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, piece);
        for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
            cuts.push_back(at);
        qsizetype lineStart = 0;
        auto first = cuts.begin();
        while (width(piece.mid(lineStart)) > wrapWidth) {
            // The first cut past the line; the one before it ends the line, and a single
            // character wider than the line makes a line of its own.
            const auto past = std::partition_point(first, cuts.end(), [&](qsizetype cut) {
                return width(piece.mid(lineStart, cut - lineStart)) <= wrapWidth;
            });
            const auto last = past == first ? first : past - 1;
            if (last == cuts.end() || *last >= piece.size())
                break;
            lines += piece.mid(lineStart, *last - lineStart) + u'\n';
            lineStart = *last;
            first = last + 1;
        }
        lines += piece.mid(lineStart);
    }
    return lines;
}

void TMessageText::paintEvent(QPaintEvent*) {
    // As QLabel draws plain text, with the broken lines in place of the text.
    QPainter painter(this);
    drawFrame(&painter);
    const bool rightToLeft = text().isRightToLeft();
    const int flags =
        int(QStyle::visualAlignment(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight, alignment())) |
        Qt::TextWordWrap | (rightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), Lines_,
                          foregroundRole());
}

} // namespace furwatch
