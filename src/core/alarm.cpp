#include "core/alarm.h"

#include "core/birthday.h"
#include "core/cp1252.h"

namespace furwatch {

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
        // The birthday as the reminder test keeps it: 29 February on 28 February in a common
        // year.
        const TDate birthday = BirthdayIn(tickDate.Year, DecodeDate(pet.BirthDate));
        // The day first: it is cheap, and rules out nearly every entry on every tick.
        if (tickDate.Month == birthday.Month && tickDate.Day == birthday.Day && pet.Name != "New" &&
            TimeText(pet.BirthDate, form) == tickTime)
            greetings.push_back(AlarmMessage(pet.Name));
    }
    return greetings;
}

} // namespace furwatch
