#include "core/birthdaycalendar.h"

#include "core/cp1252.h"
#include "core/error.h"

#include <libical/ical.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace furwatch {

namespace {

constexpr const char* ProductId = "-//Furwatch//Furwatch 1.0//EN";

struct TComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using TComponent = std::unique_ptr<icalcomponent, TComponentFree>;

struct TPropertyFree {
    void operator()(icalproperty* property) const { icalproperty_free(property); }
};
using TProperty = std::unique_ptr<icalproperty, TPropertyFree>;

// libical reports a failed allocation as a null result.
template <typename T> T* Made(T* made) {
    if (!made)
        throw EOutOfMemory();
    return made;
}

void Add(icalcomponent* component, icalproperty* property) {
    icalcomponent_add_property(component, Made(property));
}

// iCalendar text may hold no control character (C0, DEL or C1), so they are left out.
std::string CalendarText(const std::string& cp1252) {
    std::string kept;
    for (const char c : cp1252) {
        const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (cp >= 0x20 && (cp < 0x7F || cp > 0x9F))
            kept += c;
    }
    return Cp1252ToUtf8(kept);
}

// FNV-1a: a stable hash, the same on every host and in every run.
class TFnv1a {
public:
    void Add(unsigned char byte) {
        Hash ^= byte;
        Hash *= 0x100000001B3ULL;
    }
    // Least significant byte first, so that the hash does not depend on the host.
    void Add(std::uint64_t value, int bytes) {
        for (int k = 0; k < bytes; ++k, value >>= 8)
            Add(static_cast<unsigned char>(value & 0xFF));
    }
    std::uint64_t Hash = 0xCBF29CE484222325ULL;
};

std::uint64_t SerialBits(TDateTime serial) {
    return std::bit_cast<std::uint64_t>(serial);
}

// How many entries before entry i have its name and birth serial.
int CopiesBefore(const TState& state, int i) {
    const TPet& pet = state.Pets[i];
    int copies = 0;
    for (int j = 1; j < i; ++j)
        if (state.Pets[j].Name == pet.Name &&
            SerialBits(state.Pets[j].BirthDate) == SerialBits(pet.BirthDate))
            ++copies;
    return copies;
}

// The all-day start on `date`; nothing where libical cannot hold it. Made from its text:
// libical 3.0 writes a time of a year after 3000 as 00000000T000000, and the first of January
// of the year 1 without VALUE=DATE, while the property it parses keeps every day of the years
// 1 to 9999.
TProperty AllDayStart(const TDate& date) {
    char text[40];
    std::snprintf(text, sizeof text, "DTSTART;VALUE=DATE:%04d%02d%02d", date.Year, date.Month,
                  date.Day);
    icalerror_clear_errno();
    TProperty start(icalproperty_new_from_string(text));
    if (!start) {
        if (icalerrno == ICAL_NEWFAILED_ERROR)
            throw EOutOfMemory();
        return nullptr;
    }
    const icaltimetype held = icalproperty_get_dtstart(start.get());
    if (!held.is_date || held.year != date.Year || held.month != date.Month || held.day != date.Day)
        return nullptr;
    return start;
}

icalrecurrencetype Yearly(const TDate& birth) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    if (birth.Month == 2 && birth.Day == 29) {
        // In a common year the reminder test keeps the day on 28 February, the month's last.
        rule.by_month[0] = 2;
        rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        rule.by_month_day[0] = -1;
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return rule;
}

void AddAlarm(icalcomponent* event, int daysBefore, const std::string& name) {
    icalcomponent* alarm = Made(icalcomponent_new_valarm());
    icalcomponent_add_component(event, alarm);
    Add(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = 1;
    trigger.duration.days = static_cast<unsigned>(daysBefore);
    Add(alarm, icalproperty_new_trigger(trigger));
    const std::string text =
        "It is " + std::to_string(daysBefore) + " day(s) before " + name + "'s birthday.";
    Add(alarm, icalproperty_new_description(text.c_str()));
}

bool IsTested(const TPet& pet, const TSettings& settings) {
    return pet.Status != psGone && !(pet.Status == psDead && settings.SkipDeadPets);
}

} // namespace

std::string BirthdayUid(TDateTime birth, const std::string& name, int copy) {
    // The serial and the count have fixed widths, so no two entries give the same bytes.
    TFnv1a hash;
    hash.Add(SerialBits(birth), 8);
    for (const char c : name)
        hash.Add(static_cast<unsigned char>(c));
    hash.Add(static_cast<std::uint64_t>(copy), 4);
    const TDate date = DecodeDate(birth);
    char uid[64];
    std::snprintf(uid, sizeof uid, "%04d%02d%02d-%016llX@furwatch", date.Year, date.Month, date.Day,
                  static_cast<unsigned long long>(hash.Hash));
    return uid;
}

std::string BirthdayCalendar(const TState& state, std::time_t stamp, const TLeftOutSink& leftOut) {
    const TSettings& settings = state.Settings;
    TComponent calendar(Made(icalcomponent_new_vcalendar()));
    Add(calendar.get(), icalproperty_new_prodid(ProductId));
    Add(calendar.get(), icalproperty_new_version("2.0"));
    const icaltimetype now =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    const bool alarms = settings.AdvanceReminders && settings.DaysBefore >= 1;

    for (int i = 1; i <= state.PetCount; ++i) {
        const TPet& pet = state.Pets[i];
        if (!IsTested(pet, settings))
            continue;
        const TDate birth = DecodeDate(pet.BirthDate);
        TProperty start = birth.Year >= 1 && birth.Year <= 9999 ? AllDayStart(birth) : nullptr;
        if (!start) {
            if (leftOut)
                leftOut(i, pet);
            continue;
        }
        const std::string name = CalendarText(pet.Name);
        icalcomponent* event = Made(icalcomponent_new_vevent());
        icalcomponent_add_component(calendar.get(), event);
        const std::string uid = BirthdayUid(pet.BirthDate, pet.Name, CopiesBefore(state, i));
        Add(event, icalproperty_new_uid(uid.c_str()));
        Add(event, icalproperty_new_dtstamp(now));
        Add(event, start.release());
        Add(event, icalproperty_new_rrule(Yearly(birth)));
        Add(event, icalproperty_new_summary((name + "'s birthday").c_str()));
        Add(event, icalproperty_new_description(("Source: " + CalendarText(pet.Source)).c_str()));
        Add(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        if (alarms)
            AddAlarm(event, settings.DaysBefore, name);
    }

    char* text = Made(icalcomponent_as_ical_string_r(calendar.get()));
    std::string result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace furwatch
