#include "cli/watchservice.h"

#include "cli/commands.h"
#include "cli/failuremessage.h"
#include "cli/messageprefix.h"
#include "cli/output.h"
#include "cli/usersettings.h"
#include "core/alarm.h"
#include "core/error.h"

#include <algorithm>
#include <vector>

namespace furwatch::cli {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

} // namespace

TWatchService::TWatchService(TWatchSetup setup, TZonedClock& clock, TFileSystem& fs,
                             TWatchWaiter& waiter, TFormSource form, TMessageDelivery& delivery,
                             std::ostream& out, std::ostream& err)
    : Setup(std::move(setup)), Clock(clock), Fs(fs), Waiter(waiter), Form(std::move(form)),
      Delivery(delivery), Out(out), Err(err) {}

// Seconds are counted on the clock's even scale, not in local time: on the day summer time
// begins the local hour it skips has no seconds, and on the day it ends the hour it repeats
// has its seconds twice, as a clock ticking each second shows them.
void TWatchService::Run() {
    TStartupResult started;
    State = StartList(Setup.SettingsPath, Setup.List, Clock, Fs, started);
    ListPath = TriedListPath = started.ListPath;
    CheckAlarmForm();
    WatchFiles();

    std::optional<std::int64_t> testedDay;
    bool reread = false;
    std::int64_t done = Clock.EpochSecond() - 1; // the second of the start is still to be greeted
    for (;;) {
        const std::int64_t now = Clock.EpochSecond();
        const std::int64_t day = DayOfSecond(LocalSecond(now));
        if (reread || testedDay != day) {
            RunTest();
            testedDay = day;
            reread = false;
        }
        for (std::int64_t second = std::max(done, now - 1 - LateGreeting) + 1; second <= now;
             ++second)
            Greet(second);
        done = std::max(done, now);
        switch (Waiter.WaitUntil(NextWake(done, day))) {
        case TWake::Stop:
            return;
        case TWake::FilesChanged:
            // What the list or settings read anew bring due today is told now, not at
            // midnight; what was told today already is not told again.
            reread = Reload();
            break;
        case TWake::ClockChanged:
            // What the jump passed over is not due; the second it lands in is.
            done = Clock.EpochSecond() - 1;
            break;
        case TWake::Due:
            break;
        }
    }
}

bool TWatchService::Reload() {
    TStartupResult tried;
    bool read = false;
    try {
        State = StartList(Setup.SettingsPath, Setup.List, Clock, Fs, tried);
        ListPath = TriedListPath = tried.ListPath;
        ReloadFailing = false;
        read = true;
    } catch (const std::exception& e) {
        // The list that was tried is watched as well; none was when the settings failed.
        if (tried.Settings != TSettingsOutcome::Unreadable)
            TriedListPath = tried.ListPath;
        if (!ReloadFailing)
            Err << MessagePrefix << FailureMessage(e)
                << "; the list and settings read before stay in use\n"
                << std::flush;
        ReloadFailing = true;
    }
    if (read)
        CheckAlarmForm();
    WatchFiles();
    return read;
}

void TWatchService::CheckAlarmForm() {
    if (State->Settings.TimeAlarm)
        Form();
}

void TWatchService::WatchFiles() {
    std::vector<std::string> files =
        Setup.SettingsPath ? std::vector{*Setup.SettingsPath} : DefaultSettingsFiles();
    files.push_back(ListPath);
    if (!TriedListPath.empty() && TriedListPath != ListPath)
        files.push_back(TriedListPath);
    const std::optional<std::string> problem = Waiter.WatchFiles(files);
    if (problem && problem != WatchProblem)
        Err << MessagePrefix << *problem << '\n' << std::flush;
    WatchProblem = problem;
}

void TWatchService::RunTest() {
    try {
        Given.Run(*State, Clock, [this](const std::string& message) { Delivery.Deliver(message); });
    } catch (const Exception& e) {
        Err << MessagePrefix << e.what() << ".\n" << std::flush;
    }
    Delivery.EndGroup();
    CheckOutput(Out);
}

void TWatchService::Greet(std::int64_t epochSecond) {
    // The forms are not asked for while the alarm is off: they may have to be loaded.
    if (!State->Settings.TimeAlarm)
        return;
    const std::vector<std::string> greetings =
        AlarmGreetings(*State, SecondStart(LocalSecond(epochSecond)), Form());
    if (greetings.empty())
        return;
    for (const std::string& greeting : greetings)
        Delivery.Deliver(greeting);
    Delivery.EndGroup();
    CheckOutput(Out);
}

std::int64_t TWatchService::LocalSecond(std::int64_t epochSecond) {
    return SecondOf(Clock.LocalTime(epochSecond));
}

std::int64_t TWatchService::ZoneChange(std::int64_t from, std::int64_t limit) {
    const std::int64_t offset = LocalSecond(from) - from;
    const auto changed = [&](std::int64_t second) {
        return LocalSecond(second) - second != offset;
    };
    // No zone changes its offset twice within an hour: steps of an hour find a change, and
    // halving the last step finds its second.
    for (std::int64_t same = from;;) {
        std::int64_t probe = std::min(same + 3600, limit);
        if (changed(probe)) {
            while (probe - same > 1) {
                const std::int64_t middle = same + (probe - same) / 2;
                (changed(middle) ? probe : same) = middle;
            }
            return probe;
        }
        if (probe >= limit)
            return limit;
        same = probe;
    }
}

std::int64_t TWatchService::NextWake(std::int64_t after, std::int64_t day) {
    // Between two changes of the zone's offset the local seconds follow the clock's one by
    // one, so each such stretch is searched in local time. Two days reach past any midnight.
    const std::int64_t limit = after + 2 * SecondsPerDay;
    const std::int64_t midnight = (day + 1) * SecondsPerDay;
    for (std::int64_t from = after + 1; from < limit;) {
        const std::int64_t end = ZoneChange(from, limit);
        const std::int64_t offset = LocalSecond(from) - from;
        if (DayOfSecond(from + offset) != day)
            return from;
        const std::int64_t stop = std::min(end + offset, midnight);
        const std::optional<TDateTime> greeted =
            State->Settings.TimeAlarm
                ? NextAlarmSecond(*State, SecondStart(from + offset - 1), SecondStart(stop), Form())
                : std::nullopt;
        if (greeted)
            return SecondOf(*greeted) - offset;
        if (stop == midnight)
            return midnight - offset;
        from = end;
    }
    return limit;
}

} // namespace furwatch::cli
