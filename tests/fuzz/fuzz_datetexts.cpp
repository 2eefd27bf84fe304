// The date decoder on any serial, and the texts computed from it: the reminder test, the
// alarm, the age report, the row texts and the totals. Decoded fields lie in range and
// encode back to the same day; every message fits a short text; a clock outside the years
// 1 to 9999 fails only with the date encoder's message.

#include "core/agereport.h"
#include "core/alarm.h"
#include "core/error.h"
#include "core/reminders.h"
#include "core/rowtexts.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstring>
#include <string>

using namespace furwatch;
using fuzz::Require;

namespace {

// Half a millisecond in days: a day has 86,400,000 milliseconds, and twice that is the divisor.
constexpr double HalfMSec = 1.0 / 172800000.0;

// Takes fixed-size values off the front of the input, zeros once it is used up.
class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    // Copies no more than what is left and leaves the other bytes zero: with 3 bytes left, a
    // double gets 3 from the input and 5 zeros. T must be trivially copyable. A double can come
    // out as NaN or infinite.
    template <typename T> T Take() {
        T value{};
        const std::size_t n = std::min(sizeof value, Size);
        std::memcpy(&value, Data, n);
        Data += n;
        Size -= n;
        return value;
    }
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(Data), Size); }

private:
    // Borrowed from the caller, whose buffer must outlive this object.
    const std::uint8_t* Data;
    std::size_t Size;
};

void CheckDecoded(TDateTime value) {
    const TDate date = DecodeDate(value);
    const TTime time = DecodeTime(value);
    Require(time.Hour >= 0 && time.Hour < 24 && time.Min >= 0 && time.Min < 60 && time.Sec >= 0 &&
                time.Sec < 60 && time.MSec >= 0 && time.MSec < 1000,
            "a decoded time lies in range");
    // A date equal to a default TDate skips the calendar checks; its time has been checked above
    // all the same.
    if (date == TDate{})
        return;
    Require(date.Month >= 1 && date.Month <= 12 && date.Day >= 1 &&
                date.Day <= DaysInMonth(date.Year, date.Month) && date.Year >= 1,
            "a decoded date exists");
    // Later years skip the round trip through EncodeDate. Half a millisecond is added before the
    // cut because a moment that close to midnight counts as the next day: 5.999999999 must give 6,
    // not 5.
    if (date.Year <= 9999)
        Require(EncodeDate(date.Year, date.Month, date.Day) == std::trunc(value + HalfMSec),
                "a decoded date encodes back to its day");
}

// Uses the four low bits of `choice`, one for each variation of the form.
TDateTimeForm Form(std::uint8_t choice) {
    TDateTimeForm form;
    if (choice & 1) {
        form.ShortDate = "dd.MM.yyyy 'year' yy";
        form.DateSeparator = ".";
        form.TimeSeparator = ".";
    }
    form.HourLeadingZero = (choice & 2) != 0;
    form.Hours24 = (choice & 4) != 0;
    if (choice & 8)
        form.TimeAm = form.TimePm = std::string(300, 'M');
    return form;
}

void RequireShort(const std::string& message) {
    Require(message.size() <= 255, "a message fits a short text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput input(data, size);
    // The order and widths of these takes are the input's layout: 26 bytes of fields, then the
    // name. Changing them gives saved inputs another meaning.
    const auto birth = input.Take<double>();
    const auto moment = input.Take<double>();
    const auto switches = input.Take<std::uint8_t>();
    const auto status = input.Take<std::uint8_t>();
    const auto days = input.Take<std::int16_t>();
    const auto actual = input.Take<std::int16_t>();
    const auto price = input.Take<std::int16_t>();
    const auto calc = input.Take<std::int16_t>();
    const std::string name = input.Rest();

    CheckDecoded(birth);
    CheckDecoded(moment);

    TState state;
    for (int i = 1; i <= 2; ++i) {
        TPet& pet = state.Pets.Give(i);
        pet.Name = name.substr(0, 255);
        pet.Source = name.substr(name.size() / 2, 255);
        // Entry 1 takes any byte as its status, entry 2 only 0 to 2.
        pet.Status = static_cast<TPetStatus>(i == 1 ? status : status % 3);
        pet.BirthDate = i == 1 ? birth : std::trunc(birth) + 0.5;
        pet.Actual = actual;
        pet.Calc = calc;
        pet.Price = price;
        // Multiplied as int, then wrapped to 16 bits: 10000 gives 70000, stored as 4464.
        pet.TaxRate = static_cast<std::int16_t>(days * 7);
    }
    state.PetCount = 2;
    TSettings& settings = state.Settings;
    // The two bytes of `days` serve as two signed settings: 0x0102 gives 2 before and 1 after, and
    // a byte of 0xFF gives -1.
    settings.DaysBefore = static_cast<std::int8_t>(days & 0xFF);
    settings.DaysAfter = static_cast<std::int8_t>(days >> 8);
    settings.TimeAlarm = switches & 1;
    settings.SkipDeadPets = switches & 2;
    settings.AdvanceReminders = switches & 4;
    settings.BelatedReminders = switches & 8;
    settings.SameDayReminders = switches & 16;
    // The form takes the high four bits, so its lowest one is also the bit that sets
    // SameDayReminders.
    const TDateTimeForm form = Form(switches >> 4);

    TFixedClock clock(moment);
    try {
        BirthdayReminders(state, clock, [](const std::string& message) { RequireShort(message); });
    } catch (const EConvertError& error) {
        Require(std::strcmp(error.what(), "Invalid argument to date encode") == 0,
                "the reminder test fails only with the date error");
        // An entry born before day 1 has no birthday and is passed over; only a clock no
        // date encodes leaves no year to form a birthday in.
        const TDate today = DecodeDate(moment);
        Require(today.Year < 1 || today.Year > 9999,
                "only a clock no date encodes makes the test fail");
    }
    for (const std::string& greeting : AlarmGreetings(state, moment, form))
        RequireShort(greeting);
    const TDateTime today = clock.Today();
    const auto age = AgeReport(state.Pets[1], today);
    // Entry 1 holds `birth` unchanged. A NaN birth compares false, so no report may come for it.
    Require(age.has_value() == (today - birth > 0.0), "an age is told exactly for a past birth");
    if (age)
        RequireShort(*age);
    std::int64_t counted = 0;
    for (int i = 1; i <= 2; ++i) {
        // Adds up Actual, not the number of entries, and leaves out a status byte above psGone,
        // which only entry 1 can have.
        if (state.Pets[i].Status <= psGone)
            counted += state.Pets[i].Actual;
        const TRowTexts cells = RowTexts(state.Pets[i], form);
        Require(cells[6].has_value() == (state.Pets[i].Status <= psGone),
                "a status cell is shown exactly for the three statuses");
    }
    const TListTotals totals = ListTotals(state);
    // PetTotal takes in both entries whatever their status, so it can differ from the sum of the
    // three counts.
    Require(totals.AliveCount + totals.DeadCount + totals.GoneCount == counted &&
                totals.PetTotal == 2 * std::int64_t{actual},
            "the status counts add up to the pets of the three statuses");
    return 0;
}
