#pragma once
// The modules of furwatch-cli as installed with it.

#include "cli/climodules.h"

#include <optional>
#include <string>

namespace furwatch::cli {

struct TCalendarModule;

/// Loads each module from `folder` at its first use and keeps it for the rest of the run.
class TInstalledModules final : public TCliModules {
public:
    /// `folder` empty: the running program's PrivateFolder().
    explicit TInstalledModules(std::string folder = {});

    const TDateTimeForm& DateTimeForm() override;
    std::string BirthdayCalendar(const TState& state, std::time_t stamp,
                                 const TLeftOutSink& leftOut) override;

private:
    std::string Path(const char* file);

    std::string Folder;
    std::optional<TDateTimeForm> Form;
    const TCalendarModule* Calendar = nullptr;
};

} // namespace furwatch::cli
