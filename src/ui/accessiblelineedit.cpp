/*
 * Lets an assistive tool read and edit a QLineEdit through Qt's text interfaces. For makes the
 * object, interface_cast hands out its reading and editing sides, and the calls go on to the
 * widget, so no copy of the text is kept here. Tells decides whether the characters themselves may
 * be read. The functions that cut a piece at an offset share Pieces for that check and then leave
 * the cutting to Qt's default code, which works on text and characterCount.
 */
#include "ui/accessiblelineedit.h"

#include "ui/plaintextrun.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>

namespace furwatch {

TAccessibleLineEdit::TAccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QAccessibleInterface* TAccessibleLineEdit::For(const QString& className, QObject* object) {
    // Qt asks with each class name up the object's inheritance chain, so a subclass of QLineEdit
    // is answered here too when the chain reaches that name, unless an earlier name found an
    // interface.
    if (className != QLatin1String("QLineEdit") || !object ||
        object->objectName() == QLatin1String("qt_spinbox_lineedit"))
        return nullptr;
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit ? new TAccessibleLineEdit(edit) : nullptr;
}

QLineEdit* TAccessibleLineEdit::Edit() const {
    return static_cast<QLineEdit*>(widget());
}

bool TAccessibleLineEdit::Tells() const {
    return Edit()->echoMode() == QLineEdit::Normal;
}

QString TAccessibleLineEdit::text(QAccessible::Text t) const {
    QString text;
    if (t == QAccessible::Value) {
        // A password field holding four characters answers "****"; one in NoEcho mode gets no
        // asterisks.
        if (Tells())
            text = Edit()->text();
        else if (Edit()->echoMode() != QLineEdit::NoEcho)
            text = QString(Edit()->text().size(), u'*');
    }
    if (text.isEmpty())
        text = QAccessibleWidget::text(t);
    // The placeholder stands in only when the widget has no description of its own.
    if (text.isEmpty() && t == QAccessible::Description)
        text = Edit()->placeholderText();
    return text;
}

void TAccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The validator gets a copy because it may rewrite its input, and the rewritten text is what
    // is set. Intermediate is refused like Invalid, so an unfinished value leaves the field as it
    // was.
    QString given = text;
    int at = 0;
    if (Edit()->validator() && Edit()->validator()->validate(given, at) != QValidator::Acceptable)
        return;
    Edit()->setText(given);
}

QAccessible::State TAccessibleLineEdit::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = Edit()->isReadOnly();
    state.passwordEdit = !Tells();
    state.selectableText = true;
    return state;
}

void* TAccessibleLineEdit::interface_cast(QAccessible::InterfaceType t) {
    // The cast matters because void* drops the type: each interface base has its own address
    // within this object, and the caller casts straight back to the interface it asked for.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// A line edit has a single selection, so adding one replaces the current one.
void TAccessibleLineEdit::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

QString TAccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
    return PlainTextRun(offset, characterCount(), startOffset, endOffset);
}

int TAccessibleLineEdit::cursorPosition() const {
    return Edit()->cursorPosition();
}

QRect TAccessibleLineEdit::characterRect(int offset) const {
    // Empty for a password field and for an offset outside the text, so neither gets a rectangle.
    const QString character = text(offset, offset + 1);
    if (character.isEmpty())
        return {};
    // As Qt's own places it: along the unscrolled shown text, below the top margin.
    const QLineEdit* edit = Edit();
    QTextLayout layout(edit->displayText(), edit->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QPoint at(int(line.cursorToX(offset)), edit->textMargins().top());
    const QFontMetrics metrics(edit->font());
    return {edit->mapToGlobal(at), QSize(metrics.horizontalAdvance(character), metrics.height())};
}

int TAccessibleLineEdit::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

// Answers a caret position, not the character hit: a point to the right of the text gives the
// text's end.
int TAccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void TAccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // With "ell" selected in "hello" the offsets are 1 and 1 + 3 = 4, the end being exclusive.
    // With nothing selected selectionStart is -1, and both become -1.
    if (selectionIndex != 0)
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = *startOffset + int(Edit()->selectedText().size());
}

QString TAccessibleLineEdit::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset || !Tells())
        return QString();
    return Edit()->text().mid(startOffset, endOffset - startOffset);
}

bool TAccessibleLineEdit::Pieces(int& offset, int* startOffset, int* endOffset) const {
    if (!Tells()) {
        *startOffset = *endOffset = -1;
        return false;
    }
    if (offset == -2) // the caret's
        offset = cursorPosition();
    // An offset of -1 goes through unchanged, because Qt's default functions take it as the end of
    // the text.
    return true;
}

QString TAccessibleLineEdit::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    if (!Pieces(offset, startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString TAccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    if (!Pieces(offset, startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString TAccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    if (!Pieces(offset, startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

void TAccessibleLineEdit::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Edit()->deselect();
}

void TAccessibleLineEdit::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

void TAccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3. An end
    // before the start gives a negative length, which selects backwards.
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int TAccessibleLineEdit::characterCount() const {
    return int(Edit()->text().size());
}

// The line edit keeps its caret in view, so moving the caret does the scrolling. The start comes
// last: the caret stays there, and a selection is dropped.
void TAccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

// Changes a copy of the text and sets it whole, as the next two functions do. setText puts the
// caret at the end, clears the undo history and does not emit textEdited.
void TAccessibleLineEdit::deleteText(int startOffset, int endOffset) {
    Edit()->setText(Edit()->text().remove(startOffset, endOffset - startOffset));
}

void TAccessibleLineEdit::insertText(int offset, const QString& text) {
    Edit()->setText(Edit()->text().insert(offset, text));
}

// Replacing offsets 1 to 3 of "hello" with "u" takes out two characters and gives "hulo".
void TAccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
    Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
}

} // namespace furwatch
