// The typed date and time parser against a small oracle written from the rule itself: it
// accepts exactly the texts the oracle accepts, with the same value, and its message for
// the others fits a short text.

#include "core/cp1252.h"
#include "core/error.h"
#include "core/parsedatetime.h"
#include "fuzzcheck.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace furwatch;
using fuzz::Require;

namespace {

// Reads the rule's grammar left to right; every step either moves on or gives up.
class TOracle {
public:
    explicit TOracle(std::string_view text) : Text(text) {}

    std::optional<double> Value() {
        const auto month = Number();
        if (!month || !Char('/'))
            return std::nullopt;
        const auto day = Number();
        if (!day || !Char('/'))
            return std::nullopt;
        auto year = Number();
        if (!year)
            return std::nullopt;
        if (*year <= 99)
            *year += 1900;
        if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 ||
            *day > MonthLength(*year, *month))
            return std::nullopt;
        const auto hour = Number();
        if (!hour || !Char(':'))
            return std::nullopt;
        const auto minute = Number();
        if (!minute)
            return std::nullopt;
        long second = 0;
        if (Char(':')) {
            const auto s = Number();
            if (!s)
                return std::nullopt;
            second = *s;
        }
        if (*hour > 23 || *minute > 59 || second > 59)
            return std::nullopt;
        return DayNumber(*year, *month, *day) + (*hour * 3600 + *minute * 60 + second) / 86400.0;
    }

private:
    static int MonthLength(long year, long month) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        constexpr int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return Lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    }

    static long DayNumber(long year, long month, long day) {
        const long y = year - 1;
        long days = y * 365 + y / 4 - y / 100 + y / 400 + day;
        for (long m = 1; m < month; ++m)
            days += MonthLength(year, m);
        return days;
    }

    bool AtDigit() const { return At < Text.size() && Text[At] >= '0' && Text[At] <= '9'; }

    void Blanks() {
        while (At < Text.size() && Text[At] == ' ')
            ++At;
    }

    std::optional<long> Number() {
        Blanks();
        if (!AtDigit())
            return std::nullopt;
        long value = Text[At++] - '0';
        while (value < 1000 && AtDigit())
            value = value * 10 + (Text[At++] - '0');
        return value;
    }

    // Blanks, then `c`; on any other character nothing is taken.
    bool Char(char c) {
        std::size_t next = At;
        while (next < Text.size() && Text[next] == ' ')
            ++next;
        if (next >= Text.size() || Text[next] != c)
            return false;
        At = next + 1;
        return true;
    }

    std::string_view Text;
    std::size_t At = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> expected = TOracle(text).Value();
    try {
        const TDateTime value = ParseDateTimeText(text);
        Require(expected.has_value(), "the parser accepts only what the rule accepts");
        Require(value == *expected, "the parser's value is the rule's");
    } catch (const EConvertError& error) {
        Require(!expected, "the parser accepts everything the rule accepts");
        // The message is what() shows: a zero byte in the text ends it early.
        const std::string message = error.what();
        std::string expected =
            ShortText("'" + std::string(text) + "' is not a valid date and time");
        expected.resize(std::min(expected.size(), expected.find('\0')));
        Require(message.size() <= 255, "a message fits a short text");
        Require(message == expected, "the message names the text, cut to a short text");
    }
    return 0;
}
