#pragma once
// Records of an RFC 4180 text, one at a time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furwatch {

struct TCsvRecord {
    int Line = 0; ///< where the record starts, counted from 1
    std::vector<std::string> Fields;
};

/// Splits a CSV text into records: fields apart by the separator (a comma, or the semicolon
/// or tab that spreadsheets of some locales write), records ended by CRLF or LF (the last one
/// also by the end of the text), a field in double quotes holding separators, doubled quotes
/// and line breaks. The bytes of a field are kept as they are.
class TCsvReader {
public:
    explicit TCsvReader(std::string_view text, char separator = ',');
    /// The separator of a text: the first comma, semicolon or tab outside quotes on the first
    /// line (the header), else a comma.
    static char Separator(std::string_view text);
    /// The next record, or nothing at the end of the text. Throws ECsvError (column
    /// "field N") for a quote inside an unquoted field, text after a closing quote, a quoted
    /// field that never closes, or a carriage return outside quotes without a line feed.
    std::optional<TCsvRecord> Next();
    /// Names the fields by position in later faults (the header's names, say).
    void NameFields(std::vector<std::string> names) { Names = std::move(names); }

private:
    std::string QuotedField(int recordLine, std::size_t field);
    // Where the field that holds `at` ends: at the next separator or line end.
    std::size_t FieldEnd(std::size_t at) const;
    [[noreturn]] void Fault(int line, std::size_t field, std::string_view value,
                            const char* reason) const;
    std::vector<std::string> Names;
    std::string_view Text;
    char Apart;
    std::string Ends;  ///< the separator and the line end
    std::string Stops; ///< those, and the quote an unquoted field may not hold
    std::size_t At = 0;
    int Line = 1;
};

} // namespace furwatch
