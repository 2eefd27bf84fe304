#include "support/events.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace furwatch::test {

void RunQueued() {
    // The dispatcher tells whether a pass ran anything; the bound only keeps a timer that
    // rearms itself at once from looping forever.
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    for (int pass = 0; pass < 1000 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

TEventCount::TEventCount(QObject& target, QEvent::Type type, std::function<bool()> when)
    : Type(type), When(std::move(when)) {
    target.installEventFilter(this);
}

bool TEventCount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == Type && (!When || When()))
        ++Count;
    return QObject::eventFilter(watched, event);
}

} // namespace furwatch::test
