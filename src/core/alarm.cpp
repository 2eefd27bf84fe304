#include "core/alarm.h"

#include "core/birthday.h"
#include "core/cp1252.h"

#include <cmath>
#include <cstdint>

namespace furwatch {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// The rule's day part: the birthday as the reminder test keeps it (29 February on
// 28 February in a common year) is `day`, and the entry is not the placeholder "New".
bool HasBirthdayOn(const TPet& pet, const TDate& day) {
    const TDate birthday = BirthdayIn(day.Year, DecodeDate(pet.BirthDate));
    return day.Month == birthday.Month && day.Day == birthday.Day && pet.Name != "New";
}

} // namespace

std::string AlarmMessage(const std::string& name) {
    std::string upper = name;
    // Only the 26 plain letters: accented ones and bytes above 127 stay as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ShortText("HAPPY BIRTHDAY " + upper + "!!");
}

std::vector<std::string> AlarmGreetings(const TState& state, TDateTime tick,
                                        const TDateTimeForm& form) {
    std::vector<std::string> greetings;
    if (!state.Settings.TimeAlarm)
        return greetings;
    const std::string tickTime = TimeText(tick, form);
    const TDate tickDate = DecodeDate(tick);
    const int count = state.PetCount;
    for (int i = 1; i <= count; ++i) {
        const TPet& pet = state.Pets[i];
        // The day first: it is cheap, and rules out nearly every entry on every tick.
        if (HasBirthdayOn(pet, tickDate) && TimeText(pet.BirthDate, form) == tickTime)
            greetings.push_back(AlarmMessage(pet.Name));
    }
    return greetings;
}

std::optional<TDateTime> NextAlarmSecond(const TState& state, TDateTime after, TDateTime before,
                                         const TDateTimeForm& form) {
    // Beyond 32-bit day numbers no date decodes, and the seconds would not fit.
    const auto decodable = [](TDateTime m) {
        return std::fabs(m) < 2147483647.0;
    };
    if (!state.Settings.TimeAlarm || !decodable(after) || !decodable(before))
        return std::nullopt;
    const std::int64_t first = SecondOf(after) + 1;
    const std::int64_t last = SecondOf(before) - 1;
    for (std::int64_t day = DayOfSecond(first); first <= last && day <= DayOfSecond(last); ++day) {
        const TDate date = DecodeDate(SecondStart(day * SecondsPerDay));
        std::optional<std::int64_t> next;
        for (int i = 1; i <= state.PetCount; ++i) {
            const TPet& pet = state.Pets[i];
            if (!HasBirthdayOn(pet, date))
                continue;
            // The text shows minutes and seconds always; only the hour can differ between
            // seconds of one text (a 12-hour form without markers shows two of them).
            const TTime time = DecodeTime(pet.BirthDate);
            const std::string text = TimeText(pet.BirthDate, form);
            for (int hour = 0; hour < 24; ++hour) {
                const std::int64_t second =
                    day * SecondsPerDay + hour * 3600 + time.Min * 60 + time.Sec;
                if (second >= first && second <= last && (!next || second < *next) &&
                    TimeText(SecondStart(second), form) == text)
                    next = second;
            }
        }
        if (next)
            return SecondStart(*next);
    }
    return std::nullopt;
}

} // namespace furwatch
