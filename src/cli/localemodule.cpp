// furwatch-locale.so: the host's date and time forms for furwatch-cli, which loads QtCore
// only through it.

#include "cli/moduleentry.h"
#include "locale/hostdatetimeform.h"

const furwatch::cli::TLocaleModule* furwatch_locale_module() {
    static constexpr furwatch::cli::TLocaleModule Module = {FURWATCH_VERSION,
                                                            &furwatch::HostDateTimeForm};
    return &Module;
}
