#include "ui/petdb.h"

#include "core/alarm.h"
#include "ui/boxes.h"
#include "ui/qtext.h"

#include <QLabel>
#include <QTimer>

namespace furwatch {

void TForm1::SetUpClock() {
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    // Queued: Qt does not fire a timer again while its own timeout handler runs, so a tick
    // that shows a greeting would stop the clock until the box is closed. Handled as a posted
    // event, the tick lets the timer go on and tick again inside the box.
    connect(
        Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); },
        Qt::QueuedConnection);
    Timer1->start();
}

void TForm1::Timer1Timer() {
    const TDateTime tick = Clock_.Now();
    TimeLabel->setText(FromCp1252(TimeText(tick, Form_)));
    DateLabel->setText(FromCp1252(DateText(tick, Form_)));
    for (const std::string& greeting : AlarmGreetings(State, tick, Form_))
        Boxes_.ShowMessage(FromCp1252(greeting));
}

} // namespace furwatch
