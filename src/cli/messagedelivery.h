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
    /// it has to print after all. `stopFd`, unless -1, ends a wait for the notification
    /// service when it becomes readable, as a stop signal makes it.
    TMessageDelivery(std::ostream& out, std::ostream& err, bool notify, int stopFd = -1);

    /// Delivers one Windows-1252 message.
    void Deliver(const std::string& cp1252);

    /// The end of a group of messages, in a long run: the notification helper ends until the
    /// next message, and after a fallback for want of a bus or a service that message tries
    /// again. A service that failed gets no further call.
    void EndGroup();

private:
    enum class TMode {
        Notifying,
        Printing, ///< after a message the service could not be reached for, until EndGroup
        Done,     ///< after a failure of the service or a stop, for the rest of the run
    };
    std::ostream& Out;
    std::ostream& Err;
    std::unique_ptr<TDesktopNotifier> Notifier;
    TMode Mode = TMode::Notifying;
    bool Told = false; ///< the fallback has been reported and no notification worked since
};

} // namespace furwatch::cli
