#include "core/cmdline.h"

#include <algorithm>
#include <unistd.h>

namespace furwatch {

namespace {

std::string CurrentFolder() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// "." steps and doubled slashes go; ".." stays, since a link before it decides where it
// leads.
std::string Absolute(const std::string& name) {
    std::string path = name.starts_with('/') ? std::string() : CurrentFolder();
    if (path.empty() && !name.starts_with('/'))
        return name; // no current folder: the name as given fails to load on its own
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view step = std::string_view(name).substr(start, end - start);
        if (!step.empty() && step != ".")
            path.append("/").append(step);
        start = end + 1;
    }
    if (name.ends_with('/'))
        path += '/';
    return path.empty() ? "/" : path;
}

// The first run of bytes above the blank, over the arguments in turn.
std::string FirstWord(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        std::string word;
        for (const char c : argument) {
            if (static_cast<unsigned char>(c) > ' ')
                word += c;
            else if (!word.empty())
                return word;
        }
        if (!word.empty())
            return word;
    }
    return {};
}

} // namespace

bool TakeOption(int& argc, char** argv, std::string_view option) {
    char** const end = argv + argc;
    char** const kept =
        std::remove_if(argv + 1, end, [option](const char* arg) { return arg == option; });
    argc = static_cast<int>(kept - argv);
    argv[argc] = nullptr;
    return kept != end;
}

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    line.Help = std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument == "--help" || argument == "-h";
    });
    // A file's name decides before its first word: "test shop.pet" is a list to open.
    if (!arguments.empty() &&
        (arguments.front().find('/') != std::string::npos || arguments.front().ends_with(".pet")))
        line.ListFile = Absolute(arguments.front());
    else
        line.Command = FirstWord(arguments);
    return line;
}

} // namespace furwatch
