/*
 * Rewrites control characters so that a text with line breaks still fits on one line of the
 * helper's output.
 */
#include "cli/notifyprotocol.h"

namespace furwatch::cli {

std::string OneLine(std::string_view utf8) {
    std::string line;
    line.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            line += '^';
            // Adding 0x40 gives the caret letter: a newline, 0x0A, becomes ^J.
            line += byte == 0x7F ? '?' : static_cast<char>(byte + 0x40);
            continue;
        }
        // A C1 control is 0xC2 followed by 0x80 to 0x9F.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            line += "M-^";
            // 0xC2 0x85 becomes M-^E; the extra step skips its second byte.
            line += static_cast<char>(next - 0x80 + 0x40);
            ++i;
            continue;
        }
        line += utf8[i];
    }
    return line;
}

} // namespace furwatch::cli
