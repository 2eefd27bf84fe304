#pragma once
// Where the messages of a command go: standard output, or desktop notifications with
// standard output as the fallback.

#include "cli/desktopnotifier.h"

#include <memory>
#include <ostream>
#include <string>

namespace furwatch::cli {

class TMessageDelivery {
public:
    /// Prints to `out`; with `notify`, sends notifications instead and tells `err` once when
    /// it has to print after all.
    TMessageDelivery(std::ostream& out, std::ostream& err, bool notify);

    /// Delivers one Windows-1252 message. Throws what TDesktopNotifier::Notify throws.
    void Deliver(const std::string& cp1252);

    /// After a fallback, the next message tries the notification service again; used by a
    /// long run before each new group of messages.
    void Retry() { Printing = false; }

private:
    std::ostream& Out;
    std::ostream& Err;
    std::unique_ptr<TDesktopNotifier> Notifier;
    bool Printing = false; ///< printing after a failed notification, until Retry
    bool Told = false;     ///< the fallback has been reported and no notification worked since
};

} // namespace furwatch::cli
