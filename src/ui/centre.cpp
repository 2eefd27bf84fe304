#include "ui/centre.h"

#include "ui/frameextents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace furwatch {

void CentreOnScreen(QWidget& window, QScreen* screen) {
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // Before its first showing a window has no frame that Qt knows of; the window manager
    // says what it will be, so that the window opens where it stays.
    if (!window.isVisible() && frame == window.geometry()) {
        if (const std::optional<QMargins> margins = AskFrameExtents(window)) {
            frame = window.geometry().marginsAdded(*margins);
            frame.moveCenter(screen->availableGeometry().center());
            // Qt places the window by its client area here, with the frame it knows (none).
            const QPoint known = window.geometry().topLeft() - window.pos();
            window.move(frame.topLeft() + QPoint(margins->left(), margins->top()) - known);
            return;
        }
    }
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace furwatch
