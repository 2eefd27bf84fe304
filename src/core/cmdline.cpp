#include "core/cmdline.h"

namespace furwatch {

std::string FirstArgument(const std::vector<std::string>& arguments) {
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

} // namespace furwatch
