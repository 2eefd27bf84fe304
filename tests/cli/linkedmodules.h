#pragma once
// The modules of furwatch-cli linked into a test, so that its commands run in-process; the
// program's own loading of them is tested on the program.

#include "cli/climodules.h"
#include "locale/hostdatetimeform.h"

namespace furwatch::cli::test {

class TLinkedModules final : public TCliModules {
public:
    const TDateTimeForm& DateTimeForm() override {
        static const TDateTimeForm form = HostDateTimeForm();
        return form;
    }
    std::string BirthdayCalendar(const TState& state, std::time_t stamp,
                                 const TLeftOutSink& leftOut) override {
        return furwatch::BirthdayCalendar(state, stamp, leftOut);
    }
};

} // namespace furwatch::cli::test
