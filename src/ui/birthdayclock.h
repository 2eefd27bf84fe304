#pragma once
// The main window's clock: the date and time labels and the birth-second alarm.

#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/pettable.h"

#include <QObject>

class QLabel;
class QTimer;

namespace furwatch {

class TBoxes;

/// Ticks about once a second from Start on, also inside every box and dialog: each tick
/// shows the date and time and, while the time alarm is on, greets each entry born at this
/// second of the year. It only reads the table and the settings.
class TBirthdayClock final : public QObject {
    Q_OBJECT

public:
    TBirthdayClock(QLabel& dateLabel, QLabel& timeLabel, const TState& table, TBoxes& boxes,
                   TClock& clock, const TDateTimeForm& form, QObject* parent = nullptr);

    /// Starts the one-second timer; it runs until the program ends.
    void Start();
    /// One tick: the labels, then the greetings, each box closed before the next.
    void Tick();

private:
    QLabel& DateLabel_;
    QLabel& TimeLabel_;
    const TState& Table_;
    TBoxes& Boxes_;
    TClock& Clock_;
    TDateTimeForm Form_;
    QTimer* Timer_ = nullptr;
};

} // namespace furwatch
