#pragma once
// A CSV text that cannot be read as a list: where it went wrong and why.

#include "error.h"

#include <string>

namespace furwatch {

/// The first fault of a CSV text. Line is where the record starts (counted from 1), Column
/// the header's name of the field ("field N" where no name applies, "row" for the record as
/// a whole), Reason what is wrong with it. what() is "COLUMN: REASON".
class ECsvError : public Exception {
public:
    ECsvError(int line, std::string column, std::string reason)
        : Exception(column + ": " + reason), Line(line), Column(std::move(column)),
          Reason(std::move(reason)) {}
    int Line;
    std::string Column;
    std::string Reason;
};

} // namespace furwatch
