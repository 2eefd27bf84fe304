#pragma once
// The "Reminder Options" page: six switches in two groups and the two day counts.

#include "core/reminderoptions.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;

namespace furwatch {

class TDaysSpin;

/// A working copy of the reminder options of the settings; it knows nothing about files or
/// when its values are taken.
class TReminderOptionsPage final : public QWidget {
    Q_OBJECT

public:
    explicit TReminderOptionsPage(QWidget* parent = nullptr);

    /// The options as the controls show them (switches 0 or 1, day counts 1 to 10).
    TReminderOptions Options() const;
    /// Shows `options`: a switch is on when its byte is not 0, a day count outside 1 to 10
    /// shows as the nearer end.
    void SetOptions(const TReminderOptions& options);

private:
    QCheckBox* AddSwitch(QWidget* group, const char* objectName, const char* caption,
                         std::uint8_t TReminderOptions::*field);

    struct TSwitch {
        QCheckBox* Box;
        std::uint8_t TReminderOptions::*Field;
    };
    std::vector<TSwitch> Switches_;
    TDaysSpin* DaysBeforeSpin_ = nullptr;
    TDaysSpin* DaysAfterSpin_ = nullptr;
};

} // namespace furwatch
