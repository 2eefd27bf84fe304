#pragma once
// What an assistive tool reads of a line edit.

#include <QAccessibleWidget>

class QLineEdit;

namespace furwatch {

/// Qt's line edit interface with one difference: the text's attribute run covers the whole
/// text. Qt 6.4 reports an empty run at every offset, and a screen reader that joins the
/// runs to read the text (Orca does) then leaves out its last character.
class TAccessibleLineEdit final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit TAccessibleLineEdit(QLineEdit* edit);

    /// The interface of a line edit that Qt gives an interface of its own (not the text
    /// field inside a spin box, which its spin box speaks for); null for anything else.
    static QAccessibleInterface* For(const QString& className, QObject* object);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override;
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    QLineEdit* Edit() const;
    /// False for a password field, whose text is not told.
    bool Tells() const;
    /// Before a piece of the text is cut out at `offset`: false, with no piece, for a
    /// password field; turns the caret's offset into the caret's position.
    bool Pieces(int& offset, int* startOffset, int* endOffset) const;
};

} // namespace furwatch
