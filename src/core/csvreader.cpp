/*
 * Splits a CSV text into records, one for each call of Next, until the text is used up. The
 * position At and the line count Line carry over between calls, and QuotedField moves both when a
 * field opens with a quote. Any breach of the format goes to Fault, which throws and so ends the
 * reading of that record.
 */
#include "core/csvreader.h"

#include "core/csverror.h"

#include <algorithm>

namespace furwatch {

// Stops is built from Ends, so Ends has to be declared before it in the class: members are
// initialised in the order of their declaration.
TCsvReader::TCsvReader(std::string_view text, char separator)
    : Text(text), Apart(separator), Ends{separator, '\r', '\n'}, Stops(Ends + '"') {}

// Looks no further than the first line break outside quotes. A doubled quote flips the state twice
// and so leaves it unchanged.
char TCsvReader::Separator(std::string_view text) {
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && (c == ',' || c == ';' || c == '\t'))
            return c;
    }
    return ',';
}

void TCsvReader::Fault(int line, std::size_t field, std::string_view value,
                       const char* reason) const {
    // `field` counts from 0 and the message from 1: with no name for it, field 2 is reported as
    // "field 3".
    throw ECsvError(line,
                    field < Names.size() ? Names[field] : "field " + std::to_string(field + 1),
                    QuotedValue(value) + " " + reason);
}

std::size_t TCsvReader::FieldEnd(std::size_t at) const {
    // With no end found, find_first_of returns npos, the largest size, and min turns it into the
    // end of the text.
    return std::min(Text.find_first_of(Ends, at), Text.size());
}

std::string TCsvReader::QuotedField(int recordLine, std::size_t field) {
    const std::size_t opening = At;
    std::string value;
    ++At;
    for (;;) {
        if (At == Text.size())
            Fault(recordLine, field, Text.substr(opening),
                  "has no closing quote (a field in quotes ends with a quote; a quote inside it "
                  "is doubled)");
        const char c = Text[At++];
        if (c == '"') {
            // A doubled quote stands for one and the field goes on: "a""b" in quotes yields a"b.
            if (At < Text.size() && Text[At] == '"') {
                value += '"';
                ++At;
                continue;
            }
            if (At < Text.size() && Text[At] != Apart && Text[At] != '\r' && Text[At] != '\n')
                Fault(recordLine, field, Text.substr(opening, FieldEnd(At) - opening),
                      "has text after its closing quote (a field in quotes ends there; a quote "
                      "inside it is doubled)");
            return value;
        }
        // Only the line feed counts, so a CR LF inside quotes is one line; the record keeps the
        // line it started on.
        if (c == '\n')
            ++Line;
        value += c;
    }
}

std::optional<TCsvRecord> TCsvReader::Next() {
    // A line break at the end of the text is consumed with its record, so no empty record follows
    // it.
    if (At == Text.size())
        return std::nullopt;
    TCsvRecord record;
    record.Line = Line;
    for (;;) {
        const std::size_t field = record.Fields.size();
        const std::size_t start = At;
        if (At < Text.size() && Text[At] == '"') {
            record.Fields.push_back(QuotedField(record.Line, field));
        } else {
            const std::size_t end = Text.find_first_of(Stops, At);
            const std::size_t stop = end == std::string_view::npos ? Text.size() : end;
            if (stop < Text.size() && Text[stop] == '"')
                Fault(record.Line, field, Text.substr(At, FieldEnd(At) - At),
                      "has a quote but is not in quotes (a field that holds a quote is written "
                      "in quotes, each of its quotes doubled)");
            record.Fields.emplace_back(Text.substr(At, stop - At));
            At = stop;
        }
        // Tested after the field is stored, so a separator at the very end still yields a last
        // empty field: "a," has two.
        if (At == Text.size())
            return record;
        const char delimiter = Text[At++];
        if (delimiter == Apart)
            continue;
        if (delimiter == '\r') {
            if (At == Text.size() || Text[At] != '\n')
                Fault(record.Line, field, Text.substr(start, At - start),
                      "has a carriage return outside quotes (a line ends in CR LF or LF; a "
                      "field holds a line break only in quotes)");
            ++At;
        }
        // Line now names the line where the next record starts.
        ++Line;
        return record;
    }
}

} // namespace furwatch
