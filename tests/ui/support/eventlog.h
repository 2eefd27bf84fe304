#pragma once
// What the widgets tell assistive tools about one object.

#include <QAccessible>

#include <vector>

class QObject;

namespace furwatch::test {

/// The accessibility events of one object while it lives; Qt hands them here instead of to
/// its bridge. Qt tells nothing while its accessibility is off, as it stays offscreen: only
/// a test under an accessibility bus (tests/desktop/on-accessibility-bus.sh) hears them.
class TEventLog {
public:
    explicit TEventLog(const QObject& object);
    ~TEventLog();
    TEventLog(const TEventLog&) = delete;
    TEventLog& operator=(const TEventLog&) = delete;
    std::vector<QAccessible::Event> Events;

private:
    static void Record(QAccessibleEvent* event);
    static const QObject* Object_;
    static std::vector<QAccessible::Event>* Log_;
};

} // namespace furwatch::test
