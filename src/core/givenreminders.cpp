#include "core/givenreminders.h"

namespace furwatch {

void TGivenReminders::Run(const TState& state, TClock& clock, const TMessageSink& sink) {
    std::map<TKey, int> told; // by this run, so that a second copy of an entry is told too
    const auto pass = [&](const std::string& message, const TReminderSubject& subject) {
        if (subject.Today != Day) {
            Given.clear();
            Day = subject.Today;
        }
        const TKey key{subject.Name, subject.Birthday.Year, subject.Birthday.Month,
                       subject.Birthday.Day};
        const int count = ++told[key];
        int& given = Given[key];
        if (count <= given)
            return;
        sink(message);
        given = count;
    };
    BirthdayReminders(state, clock, TReminderSink(pass));
}

} // namespace furwatch
