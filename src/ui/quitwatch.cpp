/*
 * Raises the caller's flag when the application object receives a quit event.
 */
#include "ui/quitwatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace furwatch {

TQuitWatch::TQuitWatch(bool& quitting, QObject* parent) : QObject(parent), Quitting_(quitting) {}

bool TQuitWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        Quitting_ = true;
        // Runs at the event loop's next pass, so the flag outlasts this filter call.
        QTimer::singleShot(0, this, [this] { Quitting_ = false; });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace furwatch
