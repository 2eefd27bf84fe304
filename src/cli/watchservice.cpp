#include "cli/watchservice.h"

#include "cli/commands.h"
#include "cli/failuremessage.h"
#include "cli/messageprefix.h"
#include "cli/output.h"
#include "cli/usersettings.h"
#include "core/alarm.h"
#include "core/error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace furwatch::cli {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Seconds of local time since day 0, rounded as the time text rounds.
std::int64_t SecondOf(TDateTime moment) {
    return static_cast<std::int64_t>(std::floor(moment * SecondsPerDay + 0.0005));
}

TDateTime MomentOf(std::int64_t second) {
    return static_cast<double>(second) / SecondsPerDay;
}

std::int64_t DayOf(std::int64_t second) {
    return second >= 0 ? second / SecondsPerDay : -((-second - 1) / SecondsPerDay) - 1;
}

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
        const std::int64_t day = DayOf(now);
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
        switch (Waiter.WaitUntil(MomentOf(next))) {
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
    for (const std::string& greeting : AlarmGreetings(*State, MomentOf(second), Form))
        Delivery.Deliver(greeting);
    Delivery.EndGroup();
    CheckOutput(Out);
}

std::optional<std::int64_t> TWatchService::NextBirthSecond(std::int64_t after,
                                                           std::int64_t before) const {
    if (!State->Settings.TimeAlarm || before <= after + 1)
        return std::nullopt;
    std::optional<std::int64_t> next;
    for (std::int64_t day = DayOf(after + 1); day <= DayOf(before - 1); ++day) {
        const TDate date = DecodeDate(MomentOf(day * SecondsPerDay));
        for (int i = 1; i <= State->PetCount; ++i) {
            const TDateTime birth = State->Pets[i].BirthDate;
            const TDate born = DecodeDate(birth);
            // Wider than the alarm rule may be (a 29 February birth is looked at on every
            // 28 February): the rule itself decides at the second.
            const bool sameDay = born.Month == date.Month && born.Day == date.Day;
            const bool leapDay =
                born.Month == 2 && born.Day == 29 && date.Month == 2 && date.Day == 28;
            if (!sameDay && !leapDay)
                continue;
            const TTime time = DecodeTime(birth);
            const std::string text = TimeText(birth, Form);
            // Only the hour can differ between seconds of the same text: a 12-hour form
            // without markers shows two of them.
            for (int hour = 0; hour < 24; ++hour) {
                const std::int64_t second =
                    day * SecondsPerDay + hour * 3600 + time.Min * 60 + time.Sec;
                if (second > after && second < before && (!next || second < *next) &&
                    TimeText(MomentOf(second), Form) == text)
                    next = second;
            }
        }
        if (next)
            return next;
    }
    return next;
}

} // namespace furwatch::cli
