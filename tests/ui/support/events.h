#pragma once
// Checking what the event loop delivers without waiting a fixed time.

#include <QEvent>
#include <QObject>

#include <functional>

namespace furwatch::test {

/// Runs what is queued or due now (posted events, zero timers such as a view's deferred
/// layout) until nothing is left; waits for nothing that is still to come. After a
/// synchronous command it leaves only what a later timer would bring.
void RunQueued();

/// Counts the events of one type that reach `target` while this lives (it must not outlive
/// the target), each seen before the target handles it; with `when`, only those that come
/// while `when` holds.
class TEventCount final : public QObject {
public:
    TEventCount(QObject& target, QEvent::Type type, std::function<bool()> when = {});

    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type Type;
    std::function<bool()> When;
};

} // namespace furwatch::test
