/*
 * Loads a module the first time one of its functions is needed and answers later calls from what
 * was kept: the form as a value, the calendar as a pointer to the module's table.
 */
#include "cli/installedmodules.h"

#include "cli/installedpath.h"
#include "cli/moduleentry.h"
#include "cli/moduleloader.h"

namespace furwatch::cli {

TInstalledModules::TInstalledModules(std::string folder) : Folder(std::move(folder)) {}

std::string TInstalledModules::Path(const char* file) {
    // Found only when needed: most runs load no module.
    if (Folder.empty())
        Folder = PrivateFolder();
    return Folder + "/" + file;
}

const TDateTimeForm& TInstalledModules::DateTimeForm() {
    if (!Form) {
        const auto& locale = LoadModule<TLocaleModule>(Path(LocaleModuleFile), LocaleModuleEntry,
                                                       "reads the host's date and time forms");
        Form = locale.HostDateTimeForm();
    }
    return *Form;
}

std::string TInstalledModules::BirthdayCalendar(const TState& state, std::time_t stamp,
                                                const TLeftOutSink& leftOut) {
    // The pointer stays valid because ModuleEntry never closes a module. A failed load throws
    // before the assignment, so the next call tries again.
    if (!Calendar)
        Calendar = &LoadModule<TCalendarModule>(Path(CalendarModuleFile), CalendarModuleEntry,
                                                "writes iCalendar files");
    return Calendar->BirthdayCalendar(state, stamp, leftOut);
}

} // namespace furwatch::cli
