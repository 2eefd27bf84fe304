/*
 * Offers a QLabel's text to assistive tools as read-only text, read from the label at each call.
 * characterRect places a character by adding the width of the text before it to TextOrigin, and
 * offsetAtPoint goes the other way by trying those rectangles in turn. The measuring treats the
 * text as one line in the label's font.
 */
#include "ui/accessiblestatuslabel.h"

#include "ui/plaintextrun.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

namespace furwatch {

TAccessibleStatusLabel::TAccessibleStatusLabel(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QLabel* TAccessibleStatusLabel::Label() const {
    return static_cast<QLabel*>(widget());
}

void* TAccessibleStatusLabel::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString TAccessibleStatusLabel::attributes(int offset, int* startOffset, int* endOffset) const {
    return PlainTextRun(offset, characterCount(), startOffset, endOffset);
}

QPoint TAccessibleStatusLabel::TextOrigin() const {
    const QLabel* label = Label();
    const QFontMetrics metrics(label->font());
    const QSize size(metrics.horizontalAdvance(label->text()), metrics.height());
    // Alignment works within the contents less the margin: centred text 40 pixels wide in 100
    // pixels of room starts 30 in. A right-to-left layout swaps left and right.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, room).topLeft();
}

QRect TAccessibleStatusLabel::characterRect(int offset) const {
    const QString shown = Label()->text();
    if (offset < 0 || offset >= shown.size())
        return {};
    const QFontMetrics metrics(Label()->font());
    const QPoint at = TextOrigin() + QPoint(metrics.horizontalAdvance(shown.left(offset)), 0);
    return {Label()->mapToGlobal(at),
            QSize(metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height())};
}

// Gives -1 when the point is on no character, such as the empty room beside the text.
int TAccessibleStatusLabel::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

void TAccessibleStatusLabel::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

QString TAccessibleStatusLabel::text(int startOffset, int endOffset) const {
    if (startOffset < 0 || startOffset > endOffset)
        return QString();
    // An end past the text is cut to the text's end.
    return Label()->text().mid(startOffset, endOffset - startOffset);
}

int TAccessibleStatusLabel::characterCount() const {
    return int(Label()->text().size());
}

} // namespace furwatch
