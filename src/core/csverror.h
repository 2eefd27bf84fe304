#pragma once
// A CSV text that cannot be read as a list: where it went wrong and why.

#include "error.h"

#include <string>
#include <string_view>

namespace furwatch {

/// The first fault of a CSV text. Line is where the record starts (counted from 1), Column
/// the header's name of the field ("field N" where no name applies, "header" for the header
/// as a whole, "row" for the record as a whole), Reason what is wrong with it. what() is
/// "COLUMN: REASON".
class ECsvError : public Exception {
public:
    ECsvError(int line, std::string column, std::string reason)
        : Exception(column + ": " + reason), Line(line), Column(std::move(column)),
          Reason(std::move(reason)) {}
    int Line;
    std::string Column;
    std::string Reason;
};

/// A value of a CSV text as a reason quotes it, fit for one line of a terminal: in single
/// quotes; a tab, line feed or carriage return as \t, \n or \r, any other control character
/// and each byte of malformed UTF-8 as \xHH (a C1 control as \u00HH); more than 40 characters
/// cut to the first 32 and "...".
std::string QuotedValue(std::string_view utf8);

} // namespace furwatch
