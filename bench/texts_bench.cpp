// The texts a full table makes: one reminder run, the grid rows and the totals.

#include "core/datetimeform.h"
#include "core/reminders.h"
#include "core/rowtexts.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace furwatch {
namespace {

// Each benchmark fills its own table with FillTable before its timed loop, so the loop measures
// only the making of the texts. The reminder run reads a clock fixed at this moment, so its
// message count does not depend on the day it runs. Results pass through DoNotOptimize, which
// keeps the compiler from dropping the work.
const TDateTime Today = EncodeDate(2000, 3, 15) + EncodeTime(14, 0, 0, 0);

// A full table whose birthdays fall within ten days either side of 15 March, so that every
// entry gives a message.
void FillTable(TState& state) {
    for (int i = 1; i <= MaxPets; ++i) {
        TPet& pet = state.Pets.Give(i);
        pet.Name = "Pet number " + std::to_string(i);
        pet.Source = "Wuffle's Pets";
        pet.Status = static_cast<TPetStatus>(i % 2);
        // The day runs from 5 to 25 March: i = 20 gives the 25th, i = 21 the 5th again.
        pet.BirthDate = EncodeDate(1990 + i % 10, 3, 5 + i % 21) + EncodeTime(i % 24, i % 60, 0, 0);
        pet.Actual = static_cast<std::int16_t>(1 + i % 5);
        pet.Calc = pet.Actual;
        // The 200th entry gives 150 * 200 = 30000, still within the 32767 that std::int16_t holds.
        pet.Price = static_cast<std::int16_t>(150 * i);
        pet.TaxRate = static_cast<std::int16_t>(i % 101);
    }
    state.PetCount = MaxPets;
    TSettings& s = state.Settings;
    s.SameDayReminders = s.AdvanceReminders = s.BelatedReminders = 1;
    s.SkipDeadPets = 0;
    // Both spans must cover the ten days FillTable spreads the birthdays over.
    s.DaysBefore = 10;
    s.DaysAfter = 10;
}

void BirthdayRemindersFullTable(benchmark::State& run) {
    TState state;
    FillTable(state);
    TFixedClock clock(Today);
    std::vector<std::string> messages;
    messages.reserve(MaxPets);
    for (auto _ : run) {
        // Clearing keeps the reserved capacity, so the vector's own growth stays out of the
        // timing.
        messages.clear();
        BirthdayReminders(state, clock, [&](const std::string& m) { messages.push_back(m); });
        benchmark::DoNotOptimize(messages.data());
    }
    // This counts the last pass alone.
    if (messages.size() != MaxPets)
        run.SkipWithError("not every entry gave a message");
}
BENCHMARK(BirthdayRemindersFullTable);

void RowTextsFullTable(benchmark::State& run) {
    TState state;
    FillTable(state);
    const TDateTimeForm form;
    for (auto _ : run)
        for (int i = 1; i <= state.PetCount; ++i) {
            TRowTexts texts = RowTexts(state.Pets[i], form);
            benchmark::DoNotOptimize(texts);
        }
}
BENCHMARK(RowTextsFullTable);

void ListTotalsFullTable(benchmark::State& run) {
    TState state;
    FillTable(state);
    for (auto _ : run) {
        TListTotals totals = ListTotals(state);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(ListTotalsFullTable);

} // namespace
} // namespace furwatch

BENCHMARK_MAIN();
