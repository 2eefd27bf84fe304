#include "cli/messagedelivery.h"

#include "cli/messageprefix.h"
#include "cli/output.h"

namespace furwatch::cli {

TMessageDelivery::TMessageDelivery(std::ostream& out, std::ostream& err, bool notify, int stopFd)
    : Out(out), Err(err), Notifier(notify ? std::make_unique<TDesktopNotifier>(stopFd) : nullptr) {}

void TMessageDelivery::Deliver(const std::string& cp1252) {
    if (Notifier && Mode == TMode::Notifying) {
        const TNotifyResult result = Notifier->Notify(cp1252);
        if (result.Outcome == TNotifyOutcome::Sent) {
            Told = false;
            return;
        }
        Mode = result.Outcome == TNotifyOutcome::Unavailable ? TMode::Printing : TMode::Done;
        // A stop needs no word: the run is ending, and what it still has to say is printed.
        const bool tell = result.Outcome == TNotifyOutcome::Failed ||
                          (result.Outcome == TNotifyOutcome::Unavailable && !Told);
        if (tell) {
            Out.flush();
            Err << MessagePrefix << result.Reason << ", so the messages are printed\n";
            Err.flush();
            Told = true;
        }
    }
    PrintLine(Out, cp1252);
    // A long run's messages must not wait in the buffer for the next ones.
    Out.flush();
}

void TMessageDelivery::EndGroup() {
    if (Notifier)
        Notifier->Close();
    if (Mode == TMode::Printing)
        Mode = TMode::Notifying;
}

} // namespace furwatch::cli
