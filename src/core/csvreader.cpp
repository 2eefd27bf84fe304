#include "core/csvreader.h"

#include "core/csverror.h"

namespace furwatch {

void TCsvReader::Fault(int line, std::size_t field, const char* reason) const {
    throw ECsvError(
        line, field < Names.size() ? Names[field] : "field " + std::to_string(field + 1), reason);
}

std::string TCsvReader::QuotedField(int recordLine, std::size_t field) {
    std::string value;
    ++At; // the opening quote
    for (;;) {
        if (At == Text.size())
            Fault(recordLine, field, "the quoted field is not closed");
        const char c = Text[At++];
        if (c == '"') {
            if (At < Text.size() && Text[At] == '"') {
                value += '"';
                ++At;
                continue;
            }
            return value;
        }
        if (c == '\n')
            ++Line;
        value += c;
    }
}

std::optional<TCsvRecord> TCsvReader::Next() {
    if (At == Text.size())
        return std::nullopt;
    TCsvRecord record;
    record.Line = Line;
    for (;;) {
        const std::size_t field = record.Fields.size();
        if (At < Text.size() && Text[At] == '"') {
            record.Fields.push_back(QuotedField(record.Line, field));
            if (At < Text.size() && Text[At] != ',' && Text[At] != '\r' && Text[At] != '\n')
                Fault(record.Line, field, "text follows the closing quote");
        } else {
            const std::size_t end = Text.find_first_of(",\r\n\"", At);
            const std::size_t stop = end == std::string_view::npos ? Text.size() : end;
            if (stop < Text.size() && Text[stop] == '"')
                Fault(record.Line, field, "a quote inside an unquoted field");
            record.Fields.emplace_back(Text.substr(At, stop - At));
            At = stop;
        }
        if (At == Text.size())
            return record;
        const char delimiter = Text[At++];
        if (delimiter == ',')
            continue;
        if (delimiter == '\r') {
            if (At == Text.size() || Text[At] != '\n')
                Fault(record.Line, field, "a carriage return outside quotes");
            ++At;
        }
        ++Line;
        return record;
    }
}

} // namespace furwatch
