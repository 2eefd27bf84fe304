#include "ui/maskedit.h"

#include "core/editmask.h"
#include "ui/boxes.h"
#include "ui/cp1252validator.h"
#include "ui/qtext.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace furwatch {

namespace {

// Qt's own mask does the typing: every digit position optional there, so that Qt never
// refuses to leave the field; which positions are required is checked here.
QString QtInputMask(const TEditMask& mask) {
    QString qtMask;
    for (std::size_t at = 0; at < mask.Length(); ++at) {
        if (mask.Slot(at) == TEditMask::TSlot::Separator)
            qtMask += u'\\' + QChar::fromLatin1(mask.SeparatorAt(at));
        else
            qtMask += u'0';
    }
    return qtMask + u';' + QChar::fromLatin1(mask.BlankChar());
}

} // namespace

TMaskEdit::TMaskEdit(const TEditMask& mask, TBoxes& boxes, QWidget* parent)
    : QLineEdit(parent), Mask_(mask), Boxes_(boxes) {
    setInputMask(QtInputMask(mask));
    SetText(QString());
    LastText_ = Text();
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Qt reports a refused key as a change too.
        const QString text = Text();
        if (text != LastText_) {
            LastText_ = text;
            emit TextChanged(text);
        }
    });
}

TMaskEdit::~TMaskEdit() {
    Unwatch();
}

QString TMaskEdit::Text() const {
    QString text = displayText();
    const QChar blank = QChar::fromLatin1(Mask_.BlankChar());
    for (qsizetype at = 0; at < text.size() && at < qsizetype(Mask_.Length()); ++at)
        if (Mask_.Slot(std::size_t(at)) != TEditMask::TSlot::Separator && text[at] == blank)
            text[at] = u' ';
    return text;
}

void TMaskEdit::SetText(const QString& text) {
    setText(FromCp1252(Mask_.Shown(Mask_.Apply(ToCp1252(text)))));
    if (!hasFocus())
        ParkCaret();
}

void TMaskEdit::ParkCaret() {
    // Entered by Tab, Qt moves the caret to the first digit position and tells assistive
    // tools of that move before it tells them of the focus, so a screen reader takes the
    // field for entered already and reads nothing. The caret waits there instead.
    for (std::size_t at = 0; at < Mask_.Length(); ++at)
        if (Mask_.Slot(at) != TEditMask::TSlot::Separator) {
            setCursorPosition(int(at));
            return;
        }
}

bool TMaskEdit::CheckInput() {
    if (!Typed() || Mask_.IsComplete(ToCp1252(Text())))
        return true;
    QApplication::beep();
    Boxes_.ShowError(QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    return false;
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    // While the user's typing is unchecked, Enter and Esc belong to the field, not the dialog;
    // the keypad's Enter is Enter too.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if (Typed() && held == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            CheckInput();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            SetText(FocusText_);
            event->accept();
            return;
        }
    }
    // Qt's mask would blank the selection before it finds nothing of the text to keep.
    const QString given =
        event->matches(QKeySequence::Paste) ? QApplication::clipboard()->text() : event->text();
    if (!Takes(given)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (Takes(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&kept);
    event->accept();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X selection.
    if (event->button() == Qt::MiddleButton &&
        !Takes(QApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // The menu's Paste is the action wired to paste(), by name in some Qt versions.
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, [this] {
                if (Takes(QApplication::clipboard()->text()))
                    paste();
            });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TMaskEdit::Takes(const QString& text) {
    if (TCp1252Validator::Holds(text))
        return true;
    QApplication::beep();
    emit inputRejected();
    return false;
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    // Coming back after a box over the dialog is no new entry into the field.
    const bool back =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!back || !Typed())
        FocusText_ = Text();
    Watch();
    QLineEdit::focusInEvent(event);
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    Unwatch();
    QLineEdit::focusOutEvent(event);
    // A box over the dialog or a menu leaves the caret where the user will find it again.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        ParkCaret();
}

bool TMaskEdit::focusNextPrevChild(bool next) {
    if (!CheckInput())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void TMaskEdit::Watch() {
    // Qt moves the focus on a click before any filter on the clicked control sees the
    // press, so the press is looked at where it enters the window.
    QWindow* handle = window()->windowHandle();
    if (handle == Watched_)
        return;
    Unwatch();
    if (handle) {
        handle->installEventFilter(this);
        Watched_ = handle;
    }
}

void TMaskEdit::Unwatch() {
    if (Watched_)
        Watched_->removeEventFilter(this);
    Watched_ = nullptr;
}

bool TMaskEdit::WouldTakeFocus(QWidget* target, Qt::FocusPolicy policy) const {
    // As Qt gives the focus: the first enabled widget upwards with that focus policy.
    for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return false;
        if (widget->isEnabled() && (widget->focusPolicy() & policy) == policy)
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool TMaskEdit::eventFilter(QObject* watched, QEvent* event) {
    // A click (or a wheel turn) that would move the focus elsewhere is a leaving, checked
    // before the window passes it on.
    if (watched == Watched_ && Typed() && hasFocus()) {
        Qt::FocusPolicy policy = Qt::NoFocus;
        QPointF at;
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            policy = Qt::ClickFocus;
            at = static_cast<QMouseEvent*>(event)->position();
        } else if (event->type() == QEvent::Wheel) {
            policy = Qt::WheelFocus;
            at = static_cast<QWheelEvent*>(event)->position();
        }
        if (policy != Qt::NoFocus) {
            QWidget* target = window()->childAt(at.toPoint());
            if (WouldTakeFocus(target ? target : window(), policy) && !CheckInput())
                return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

} // namespace furwatch
