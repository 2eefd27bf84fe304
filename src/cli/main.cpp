// furwatch-cli: the reminders and reports of Furwatch without a window.

#include "cli/cli.h"
#include "cli/output.h"
#include "core/fileio.h"

#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[]) {
    // A closed pipe or a file-size limit on stdout is a failed write, not a death by signal:
    // the pipe ends the run quietly with exit 0, the limit is reported with exit 1.
    std::signal(SIGPIPE, SIG_IGN);
    furwatch::IgnoreFileSizeSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    furwatch::TFileSystem& fs = furwatch::HostFileSystem();
    furwatch::TSystemClock clock;
    // Our own buffer on fd 1 keeps the errno of a failed write for the message.
    furwatch::cli::TFdOutBuf buffer(STDOUT_FILENO, fs);
    std::ostream out(&buffer);
    return furwatch::cli::RunCli(args, out, std::cerr, fs, clock);
}
