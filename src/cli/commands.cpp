/*
 * Runs the reminders, list, alarm, age and watch commands and holds the start-up that loads their
 * data. The first three load settings and list through StartList, adjust the loaded state where
 * the command line asks for it, and print from it. Age reads just the list, while watch hands the
 * file choices to a service that runs until it ends. Failures leave as exceptions, which RunCli
 * turns into a message and an exit status.
 */
#include "cli/commands.h"

#include "cli/messagedelivery.h"
#include "cli/output.h"
#include "cli/systemwaiter.h"
#include "cli/usersettings.h"
#include "cli/watchservice.h"
#include "core/agereport.h"
#include "core/alarm.h"
#include "core/fileio.h"
#include "core/pettable.h"
#include "core/reminderoverrides.h"
#include "core/reminders.h"
#include "core/rowtexts.h"
#include "core/startup.h"

#include <array>
#include <memory>
#include <vector>

namespace furwatch::cli {

void RemindersCommand(const TRunContext& ctx) {
    const TCliOptions& o = ctx.Options;
    const auto state = StartList(o, ctx.Clock, ctx.Fs);
    // Before the test, which reads its settings from the same state.
    ApplyOverrides(
        state->Settings.Options(),
        {.SameDay = o.SameDay, .Advance = o.Advance, .Belated = o.Belated, .SkipDead = o.SkipDead});
    TMessageDelivery delivery(ctx.Out, ctx.Err, o.Notify);
    BirthdayReminders(*state, ctx.Clock,
                      [&delivery](const std::string& message) { delivery.Deliver(message); });
}

void ListCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock, ctx.Fs);
    // Asked for after StartList, so a list that cannot be read fails before the module is needed.
    const TDateTimeForm& form = ctx.Modules.DateTimeForm();
    if (ctx.Options.Csv)
        ctx.Out << CsvHeader << "\r\n";
    std::vector<std::string> cells(GridColumns);
    // Entries count from 1, so the last one is Pets[PetCount].
    for (int i = 1; i <= state->PetCount; ++i) {
        const TRowTexts texts = RowTexts(state->Pets[i], form);
        // A cell without text becomes an empty one, so the later columns keep their places.
        for (int c = 0; c < GridColumns; ++c)
            cells[static_cast<std::size_t>(c)] = texts[static_cast<std::size_t>(c)].value_or("");
        if (ctx.Options.Csv)
            ctx.Out << CsvLine(cells) << "\r\n";
        else
            ctx.Out << TabLine(cells) << '\n';
    }
    if (ctx.Options.Csv)
        return;
    const TListTotals totals = ListTotals(*state);
    const std::array<std::string, 4> line = {totals.PetText, totals.ExtendedText, totals.TaxText,
                                             totals.GrandText};
    ctx.Out << TabLine(line) << '\n';
}

void AlarmCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock, ctx.Fs);
    // Changes the loaded state, so the greetings come even where the settings have the alarm off.
    state->Settings.TimeAlarm = 1;
    const TDateTimeForm& form = ctx.Modules.DateTimeForm();
    TMessageDelivery delivery(ctx.Out, ctx.Err, ctx.Options.Notify);
    // At is dereferenced, so the alarm command must be parsed with --at given.
    for (const std::string& greeting : AlarmGreetings(*state, *ctx.Options.At, form))
        delivery.Deliver(greeting);
}

void WatchCommand(const TRunContext& ctx) {
    // First, so that a stop signal during the start-up test ends the run as well.
    TSystemWaiter waiter(OutputFd(ctx.Out));
    // The waiter sleeps to the host's clock, so the service reads that one; watch takes no
    // --at.
    TSystemClock clock;
    TMessageDelivery delivery(ctx.Out, ctx.Err, ctx.Options.Notify, waiter.StopFd());
    // The service gets a function instead of the form, so the module is not asked for it until the
    // service needs it. The lambda keeps a reference, which holds as the modules outlive Run.
    TCliModules& modules = ctx.Modules;
    TWatchService service(
        {ctx.Options.SettingsPath, ctx.Options.List}, clock, ctx.Fs, waiter,
        [&modules]() -> const TDateTimeForm& { return modules.DateTimeForm(); }, delivery, ctx.Out,
        ctx.Err);
    service.Run();
}

void AgeCommand(const TRunContext& ctx) {
    const TCliOptions& o = ctx.Options;
    // Heap: TState holds 200 slot pointers. The age needs no settings.
    const auto state = std::make_unique<TState>();
    LoadPets(*state, *o.List, ctx.Fs);
    // With 5 entries, N 5 passes and N 6 is a usage error, exit status 2. This can be checked only
    // once the list is loaded.
    if (o.Entry > state->PetCount)
        throw TUsageError("N " + std::to_string(o.Entry) + " is beyond the " +
                          std::to_string(state->PetCount) + " entries of the list");
    const TDateTime today = o.On ? *o.On : ctx.Clock.Today();
    // No report means no output, and the command still succeeds.
    if (const std::optional<std::string> report = AgeReport(state->Pets[o.Entry], today))
        PrintLine(ctx.Out, *report);
}

std::unique_ptr<TState> StartList(const std::optional<std::string>& settingsPath,
                                  const std::optional<std::string>& list, TClock& clock,
                                  TFileSystem& fs, TStartupResult& result) {
    // TState holds 200 slot pointers; kept on the heap like the program's own.
    auto state = std::make_unique<TState>();
    TStartupRequest request;
    request.SettingsPath = settingsPath ? *settingsPath : DefaultSettingsPath(fs);
    // A settings file named on the command line must be readable; the default one may be missing.
    request.SettingsRequired = settingsPath.has_value();
    request.ListPath = list;
    request.ListRequired = true;
    // The bare throw passes on the exception being handled, so StartUp must call this from inside
    // a catch block; elsewhere it would terminate the program.
    StartUp(
        *state, request, clock, [](const Exception&) { throw; }, result, fs);
    // Reached without an exception but with no list loaded: neither the command line nor the
    // settings named one.
    if (result.List != TListOutcome::Loaded)
        throw TUsageError("no LIST given, and the settings record no list file");
    return state;
}

// For commands that do not need the start-up decisions; result is dropped on return.
std::unique_ptr<TState> StartList(const TCliOptions& options, TClock& clock, TFileSystem& fs) {
    TStartupResult result;
    return StartList(options.SettingsPath, options.List, clock, fs, result);
}

} // namespace furwatch::cli
