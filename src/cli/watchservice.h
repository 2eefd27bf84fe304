#pragma once
// furwatch-cli watch: the reminder test at start, at each local midnight and after each
// re-read, and the birth second greetings of the clock, for as long as a desktop session
// lasts.

#include "cli/messagedelivery.h"
#include "cli/watchwaiter.h"
#include "core/datetime.h"
#include "core/datetimeform.h"
#include "core/filesystem.h"
#include "core/givenreminders.h"
#include "core/pettable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace furwatch::cli {

/// Which files the service reads, as the other commands choose them.
struct TWatchSetup {
    std::optional<std::string> SettingsPath; ///< else DefaultSettingsPath()
    std::optional<std::string> List;         ///< else the list file the settings record
};

/// The date and time forms of the greetings: asked for only while the time alarm is on, since
/// they may have to be loaded. Throws when they cannot be had.
using TFormSource = std::function<const TDateTimeForm&()>;

class TWatchService {
public:
    /// A birth second is still greeted when the wake-up comes this many seconds late, as
    /// under a heavy load; a later one (a suspend, a clock set ahead) is passed over.
    static constexpr std::int64_t LateGreeting = 5;

    /// The clock's seconds are those the waiter sleeps to. Files are read through `fs`.
    TWatchService(TWatchSetup setup, TZonedClock& clock, TFileSystem& fs, TWatchWaiter& waiter,
                  TFormSource form, TMessageDelivery& delivery, std::ostream& out,
                  std::ostream& err);

    /// Reads the settings and the list (throwing as the other commands do when that fails),
    /// then runs until the waiter says stop. Throws TOutputFailure when standard output fails,
    /// and what the form source throws when the settings read turn the time alarm on.
    void Run();

private:
    /// Reads the settings and the list again; false when that failed and the last good ones
    /// stay in use.
    bool Reload();
    /// Fails before anything is told when the forms the alarm is to greet by cannot be had.
    void CheckAlarmForm();
    void WatchFiles();
    void RunTest();
    // The greetings of the tick in `epochSecond`.
    void Greet(std::int64_t epochSecond);
    // The local time a tick in `epochSecond` reads, as a second since day 0.
    std::int64_t LocalSecond(std::int64_t epochSecond);
    // The first second after `from` whose local time lies another span from it than that of
    // `from`, or `limit` when none comes before.
    std::int64_t ZoneChange(std::int64_t from, std::int64_t limit);
    // The second after `after` to wake at: the first whose tick greets, or the first whose local
    // day is not `day`.
    std::int64_t NextWake(std::int64_t after, std::int64_t day);

    TWatchSetup Setup;
    TZonedClock& Clock;
    TFileSystem& Fs;
    TWatchWaiter& Waiter;
    TFormSource Form;
    TMessageDelivery& Delivery;
    std::ostream& Out;
    std::ostream& Err;
    std::unique_ptr<TState> State;
    TGivenReminders Given;
    std::string ListPath;      ///< of the list in use
    std::string TriedListPath; ///< of the list the last re-read tried
    bool ReloadFailing = false;
    std::optional<std::string> WatchProblem;
};

} // namespace furwatch::cli
