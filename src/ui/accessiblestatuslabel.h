#pragma once
// What an assistive tool reads of a status label.

#include <QAccessibleWidget>

class QLabel;

namespace furwatch {

/// A label named for what it shows, with its shown text as a read-only text: Qt 6.4 gives a
/// label no text interface, and a screen reader then reviews a named label by its name alone.
class TAccessibleStatusLabel final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAccessibleStatusLabel(QLabel* label);

    void* interface_cast(QAccessible::InterfaceType t) override;

    void addSelection(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    int cursorPosition() const override { return 0; }
    QRect characterRect(int offset) const override;
    int selectionCount() const override { return 0; }
    int offsetAtPoint(const QPoint& point) const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    void removeSelection(int) override {}
    void setCursorPosition(int) override {}
    void setSelection(int, int, int) override {}
    int characterCount() const override;
    void scrollToSubstring(int, int) override {}

private:
    QLabel* Label() const;
    /// Where the shown text starts, in the label's coordinates.
    QPoint TextOrigin() const;
};

} // namespace furwatch
