#pragma once
// Answering real modal boxes from a test: poll for the active modal widget, then act on it.

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace furwatch::test {

/// Schedules `action` to run on the next modal widget that opens (polled every 10 ms,
/// giving up after `timeoutMs`). Returns at once; the action runs inside the box's loop.
void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

/// The modal widget now open, waiting for it up to `timeoutMs`; nullptr if none came.
QWidget* WaitForModal(int timeoutMs = 5000);

/// Closes, and counts, every modal window that opens while it lives, `allowed` excepted. A
/// command opens its boxes inside itself, each running its own loop until closed; so once a
/// synchronous command has returned, Count holds every box it opened.
class TStrayModals {
public:
    explicit TStrayModals(QWidget* allowed = nullptr);
    int Count = 0;

private:
    QPointer<QWidget> Allowed;
    QTimer Poll;
};

} // namespace furwatch::test
