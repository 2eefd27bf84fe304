#include "cli/commands.h"

#include "cli/autostart.h"
#include "cli/calendarcommand.h"
#include "cli/exportcommand.h"
#include "cli/importcommand.h"
#include "cli/messagedelivery.h"
#include "cli/output.h"
#include "cli/systemwaiter.h"
#include "cli/watchservice.h"
#include "core/agereport.h"
#include "core/alarm.h"
#include "core/fileio.h"
#include "core/pettable.h"
#include "core/reminders.h"
#include "core/rowtexts.h"

#include <array>
#include <memory>
#include <vector>

namespace furwatch::cli {

namespace {

void Reminders(const TRunContext& ctx) {
    const TCliOptions& o = ctx.Options;
    TSettings settings = ChooseSettings(o.SettingsPath);
    if (o.SameDay)
        settings.SameDayReminders = 1;
    if (o.Advance) {
        settings.AdvanceReminders = 1;
        settings.DaysBefore = static_cast<std::int8_t>(*o.Advance);
    }
    if (o.Belated) {
        settings.BelatedReminders = 1;
        settings.DaysAfter = static_cast<std::int8_t>(*o.Belated);
    }
    if (o.SkipDead)
        settings.SkipDeadPets = 1;
    const auto state = LoadList(ChooseList(o.List, settings), settings);
    TMessageDelivery delivery(ctx.Out, ctx.Err, o.Notify);
    BirthdayReminders(*state, ctx.Clock,
                      [&delivery](const std::string& message) { delivery.Deliver(message); });
}

void List(const TRunContext& ctx) {
    const TSettings settings = ChooseSettings(ctx.Options.SettingsPath);
    const auto state = LoadList(ChooseList(ctx.Options.List, settings), settings);
    if (ctx.Options.Csv)
        ctx.Out << CsvHeader << "\r\n";
    std::vector<std::string> cells(GridColumns);
    for (int i = 1; i <= state->PetCount; ++i) {
        const TRowTexts texts = RowTexts(state->Pets[i], ctx.Form);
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

void Alarm(const TRunContext& ctx) {
    TSettings settings = ChooseSettings(ctx.Options.SettingsPath);
    settings.TimeAlarm = 1;
    const auto state = LoadList(ChooseList(ctx.Options.List, settings), settings);
    TMessageDelivery delivery(ctx.Out, ctx.Err, ctx.Options.Notify);
    for (const std::string& greeting : AlarmGreetings(*state, *ctx.Options.At, ctx.Form))
        delivery.Deliver(greeting);
}

void Watch(const TRunContext& ctx) {
    // First, so that a stop signal during the start-up test ends the run as well.
    TSystemWaiter waiter;
    TMessageDelivery delivery(ctx.Out, ctx.Err, ctx.Options.Notify);
    TWatchService service({ctx.Options.SettingsPath, ctx.Options.List}, ctx.Clock, waiter, ctx.Form,
                          delivery, ctx.Out, ctx.Err);
    service.Run();
}

void Age(const TRunContext& ctx) {
    const TCliOptions& o = ctx.Options;
    const auto state = LoadList(*o.List, TSettings{});
    if (o.Entry > state->PetCount)
        throw TUsageError("N " + std::to_string(o.Entry) + " is beyond the " +
                          std::to_string(state->PetCount) + " entries of the list");
    const TDateTime today = o.On ? *o.On : ctx.Clock.Today();
    if (const std::optional<std::string> report = AgeReport(state->Pets[o.Entry], today))
        PrintLine(ctx.Out, *report);
}

} // namespace

std::unique_ptr<TState> LoadList(const std::string& path, const TSettings& settings) {
    // TState holds 200 slot pointers; kept on the heap like the program's own.
    auto state = std::make_unique<TState>();
    state->Settings = settings;
    LoadPets(*state, path);
    return state;
}

TSettings ChooseSettings(const std::optional<std::string>& path) {
    TSettings settings = FirstRunSettings();
    if (path)
        LoadSettings(settings, *path);
    else if (IsRegularFile(SettingsFileName))
        LoadSettings(settings, SettingsFileName);
    return settings;
}

std::string ChooseList(const std::optional<std::string>& list, const TSettings& settings) {
    if (list)
        return *list;
    if (settings.FileName.empty() || settings.FileName == UntitledName)
        throw TUsageError("no LIST given, and the settings record no list file");
    return settings.FileName;
}

void RunCommand(const TRunContext& ctx) {
    switch (ctx.Options.Command) {
    case TCommand::Reminders:
        return Reminders(ctx);
    case TCommand::List:
        return List(ctx);
    case TCommand::Alarm:
        return Alarm(ctx);
    case TCommand::Age:
        return Age(ctx);
    case TCommand::Export:
        return ExportCommand(ctx);
    case TCommand::Import:
        return ImportCommand(ctx);
    case TCommand::Calendar:
        return CalendarCommand(ctx);
    case TCommand::Watch:
        return Watch(ctx);
    case TCommand::Autostart:
        return RunAutostart(ctx.Options.Autostart, ctx.Out);
    }
}

} // namespace furwatch::cli
