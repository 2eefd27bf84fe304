/*
 * Puts the file's path before a failure's text when the exception is an EInOutError with one.
 */
#include "cli/failuremessage.h"

#include "core/error.h"

namespace furwatch::cli {

std::string FailureMessage(const std::exception& failure) {
    const auto* file = dynamic_cast<const EInOutError*>(&failure);
    if (!file || file->Path.empty())
        return FailureText(failure);
    return file->Path + ": " + failure.what();
}

} // namespace furwatch::cli
