#include "cli/cli.h"

#include "cli/clicommand.h"
#include "cli/commands.h"
#include "cli/failuremessage.h"
#include "cli/installedmodules.h"
#include "cli/messageprefix.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/usage.h"

#include <exception>
#include <optional>

namespace furwatch::cli {

namespace {

// The reason and a pointer to the help: the whole usage would bury the one line that matters.
int UsageError(std::ostream& err, const char* why) {
    err << MessagePrefix << why << '\n' << TryHelpLine << '\n';
    err.flush();
    return 2;
}

// Flushes the results, so that they precede any failure on stderr, and reports a failure.
int Finish(std::ostream& out, std::ostream& err, TFileSystem& fs,
           std::optional<std::string> failure) {
    out.flush();
    if (!failure && !out) {
        // Whoever read the output has all they wanted, as after `| head`: no failure of ours.
        if (ReaderGone(out))
            return 0;
        failure = std::string(StandardOutputName) + ": " + WriteFailureMessage(out, fs);
    }
    if (!failure)
        return 0;
    err << MessagePrefix << *failure << ".\n";
    err.flush();
    return 1;
}

} // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err, TFileSystem& fs,
           TClock& clock, TCliModules* modules) {
    TCliOptions options;
    try {
        options = ParseOptions(args);
    } catch (const TUsageError& e) {
        return UsageError(err, e.what());
    }
    if (options.Help || options.Version) {
        out << (options.Help ? std::string_view(UsageText()) : VersionLine);
        return Finish(out, err, fs, std::nullopt);
    }

    // Loaded at its first use: most commands need no module at all.
    std::optional<TInstalledModules> installed;
    TCliModules& used = modules ? *modules : installed.emplace();
    std::optional<TFixedClock> fixedClock;
    TClock& commandClock = options.At ? fixedClock.emplace(*options.At) : clock;
    std::optional<std::string> failure;
    try {
        options.Command->Run({options, out, err, commandClock, used, fs});
    } catch (const TUsageError& e) {
        out.flush();
        return UsageError(err, e.what());
    } catch (const TOutputFailure&) {
        // Finish words it from the stream.
    } catch (const std::exception& e) {
        failure = FailureMessage(e);
    }
    return Finish(out, err, fs, failure);
}

} // namespace furwatch::cli
