// furwatch-cli: the reminders and reports of Furwatch without a window.

#include "cli/cli.h"
#include "cli/output.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Our own buffer on fd 1 keeps the errno of a failed write for the message.
    furwatch::cli::TFdOutBuf buffer(STDOUT_FILENO);
    std::ostream out(&buffer);
    return furwatch::cli::RunCli(args, out, std::cerr);
}
