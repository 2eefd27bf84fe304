/*
 * Qt's update handler is a plain function with no context argument, so the watched object and the
 * log are static and only one TEventLog may live at a time.
 */
#include "support/eventlog.h"

namespace furwatch::test {

const QObject* TEventLog::Object_ = nullptr;
std::vector<QAccessible::Event>* TEventLog::Log_ = nullptr;

TEventLog::TEventLog(const QObject& object) {
    Object_ = &object;
    Log_ = &Events;
    QAccessible::installUpdateHandler(&Record);
}

TEventLog::~TEventLog() {
    QAccessible::installUpdateHandler(nullptr);
    Log_ = nullptr;
}

void TEventLog::Record(QAccessibleEvent* event) {
    if (Log_ && event->object() == Object_)
        Log_->push_back(event->type());
}

} // namespace furwatch::test
