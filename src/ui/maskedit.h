#pragma once
// A line edit with the dialog's kind of edit mask (see core/editmask.h).

#include <QLineEdit>
#include <QPointer>
#include <QWindow>

namespace furwatch {

class TBoxes;
class TEditMask;

/// Shows empty positions as the mask's blank character and takes only digits in digit
/// positions. Text() reads each empty position as a blank: after SetText("7/4/1995") it
/// shows "_7/_4/1995" and reads " 7/ 4/1995". While the field holds text the user typed
/// since the program last set it, leaving it with a required position empty is refused
/// (beep and error box, the focus stays), Enter makes that check, and Esc brings back the
/// text the field had when it got the focus. Text that a list file cannot hold, typed or
/// pasted, is refused with a beep and changes nothing, the selection included.
class TMaskEdit final : public QLineEdit {
    Q_OBJECT

public:
    TMaskEdit(const TEditMask& mask, TBoxes& boxes, QWidget* parent = nullptr);
    ~TMaskEdit() override;

    QString Text() const;
    /// Puts each part of `text` into its segment and ends the user's typing.
    void SetText(const QString& text);
    /// True while the field holds text the user typed since the program last set it.
    bool Typed() const { return isModified(); }
    /// The check of leaving the field: false (after the beep and the box) when refused.
    bool CheckInput();

signals:
    /// Any change of Text(), by the user or the program.
    void TextChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// False, after the beep, when `text` holds a character a list file cannot.
    bool Takes(const QString& text);
    void Watch();
    void Unwatch();
    bool WouldTakeFocus(QWidget* target, Qt::FocusPolicy policy) const;
    void ParkCaret();

    const TEditMask& Mask_;
    TBoxes& Boxes_;
    QString FocusText_;
    QString LastText_;
    QPointer<QWindow> Watched_;
};

} // namespace furwatch
