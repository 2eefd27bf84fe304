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

TWatchService::TWatchService(TWatchSetup setup, TClock& clock, TWatchWaiter& waiter,
                             const TDateTimeForm& form, TMessageDelivery& delivery,
                             std::ostream& out, std::ostream& err)
    : Setup(std::move(setup)), Clock(clock), Waiter(waiter), Form(form), Delivery(delivery),
      Out(out), Err(err) {}

std::int64_t TWatchService::SecondNow() {
    return SecondOf(Clock.Now());
}

void TWatchService::Run() {
    TStartupResult started;
    State = StartList(Setup.SettingsPath, Setup.List, Clock, started);
    ListPath = TriedListPath = started.ListPath;
    WatchFiles();

    std::optional<std::int64_t> testedDay;
    bool reread = false;
    std::int64_t done = SecondNow() - 1; // the second of the start is still to be greeted
    for (;;) {
        const std::int64_t now = SecondNow();
        const std::int64_t day = DayOfSecond(now);
        if (reread || testedDay != day) {
            RunTest();
            testedDay = day;
            reread = false;
        }
        if (now > done) {
            for (std::optional<std::int64_t> second =
                     NextBirthSecond(std::max(done, now - 1 - LateGreeting), now + 1);
                 second; second = NextBirthSecond(*second, now + 1))
                Greet(*second);
            done = now;
        }
        const std::int64_t midnight = (day + 1) * SecondsPerDay;
        const std::int64_t next = NextBirthSecond(done, midnight).value_or(midnight);
        switch (Waiter.WaitUntil(SecondStart(next))) {
        case TWake::Stop:
            return;
        case TWake::FilesChanged:
            // What the list or settings read anew bring due today is told now, not at
            // midnight; what was told today already is not told again.
            reread = Reload();
            break;
        case TWake::ClockChanged:
            // What the jump passed over is not due; the second it lands in is.
            done = SecondNow() - 1;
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
        State = StartList(Setup.SettingsPath, Setup.List, Clock, tried);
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
    WatchFiles();
    return read;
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

void TWatchService::Greet(std::int64_t second) {
    for (const std::string& greeting : AlarmGreetings(*State, SecondStart(second), Form))
        Delivery.Deliver(greeting);
    Delivery.EndGroup();
    CheckOutput(Out);
}

std::optional<std::int64_t> TWatchService::NextBirthSecond(std::int64_t after,
                                                           std::int64_t before) const {
    const std::optional<TDateTime> next =
        NextAlarmSecond(*State, SecondStart(after), SecondStart(before), Form);
    if (!next)
        return std::nullopt;
    return SecondOf(*next);
}

} // namespace furwatch::cli
