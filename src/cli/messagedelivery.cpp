#include "cli/messagedelivery.h"

#include "cli/output.h"

namespace furwatch::cli {

TMessageDelivery::TMessageDelivery(std::ostream& out, std::ostream& err, bool notify)
    : Out(out), Err(err), Notifier(notify ? std::make_unique<TDesktopNotifier>() : nullptr) {}

void TMessageDelivery::Deliver(const std::string& cp1252) {
    if (Notifier && !Printing) {
        const std::optional<std::string> why = Notifier->Notify(cp1252);
        if (!why) {
            Told = false;
            return;
        }
        Printing = true;
        if (!Told) {
            Out.flush();
            Err << "furwatch-cli: " << *why << ", so the messages are printed\n";
            Err.flush();
            Told = true;
        }
    }
    PrintLine(Out, cp1252);
    // A long run's messages must not wait in the buffer for the next ones.
    Out.flush();
}

} // namespace furwatch::cli
