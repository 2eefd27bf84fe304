#include "ui/birthdayclock.h"

#include "core/alarm.h"
#include "ui/boxes.h"
#include "ui/qtext.h"
#include "ui/statustext.h"

#include <QLabel>
#include <QTimer>

namespace furwatch {

TBirthdayClock::TBirthdayClock(QLabel& dateLabel, QLabel& timeLabel, const TState& table,
                               TBoxes& boxes, TClock& clock, const TDateTimeForm& form,
                               QObject* parent)
    : QObject(parent), DateLabel_(dateLabel), TimeLabel_(timeLabel), Table_(table), Boxes_(boxes),
      Clock_(clock), Form_(form) {
    setObjectName(QStringLiteral("BirthdayClock"));
}

void TBirthdayClock::Start() {
    Timer_ = new QTimer(this);
    Timer_->setObjectName(QStringLiteral("ClockTimer"));
    // Precise: a coarse timer may slip a tick past a whole second, and the alarm would miss
    // a birth second.
    Timer_->setTimerType(Qt::PreciseTimer);
    Timer_->setInterval(1000);
    // Queued: Qt does not fire a timer again while its own timeout handler runs, so a tick
    // that shows a greeting would stop the clock until the box is closed. Handled as a posted
    // event, the tick lets the timer go on and tick again inside the box.
    connect(
        Timer_, &QTimer::timeout, this, [this] { RunGuarded(Boxes_, [this] { Tick(); }); },
        Qt::QueuedConnection);
    Timer_->start();
}

void TBirthdayClock::Tick() {
    const TDateTime tick = Clock_.Now();
    ShowStatusText(TimeLabel_, FromCp1252(TimeText(tick, Form_)));
    ShowStatusText(DateLabel_, FromCp1252(DateText(tick, Form_)));
    for (const std::string& greeting : AlarmGreetings(Table_, tick, Form_))
        Boxes_.ShowMessage(FromCp1252(greeting), TOpening::Unasked);
}

} // namespace furwatch
