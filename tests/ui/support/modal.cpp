/*
 * Reaches modal boxes by polling for the active modal widget. OnNextModal and TStrayModals poll
 * from timers, which still fire inside a box's own event loop; WaitForModal blocks its caller and
 * spins the loop itself.
 */
#include "support/modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace furwatch::test {

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            // Stopped before the action, which may run an event loop that would fire the timer
            // again; deleteLater because this runs inside the timer's own signal.
            poll->stop();
            poll->deleteLater();
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

QWidget* WaitForModal(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible())
            return modal;
        QTest::qWait(10);
    }
    return nullptr;
}

TStrayModals::TStrayModals(QWidget* allowed) : Allowed(allowed) {
    QObject::connect(&Poll, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // Allowed turns null once its widget is destroyed.
        if (modal && modal != Allowed && modal->isVisible()) {
            ++Count;
            modal->close();
        }
    });
    Poll.start(5);
}

} // namespace furwatch::test
