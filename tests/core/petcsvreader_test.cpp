// What import reads, and that export and then import give back the same list file.

#include "core/cp1252.h"
#include "core/csverror.h"
#include "core/petcsvcolumns.h"
#include "core/petcsvreader.h"
#include "core/petcsvwriter.h"
#include "core/pettable.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::At;
using test::ListFileBytes;

// Names the columns in the order in which Row puts its fields, so the two can be joined into a
// comma list.
const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";

// The arguments go into TPet by position, so their order must follow its fields. The last four
// share one type, and two swapped ones would still compile.
TPet Entry(std::string name, std::string source, TPetStatus status, TDateTime birth,
           std::int16_t actual, std::int16_t calc, std::int16_t price, std::int16_t rate) {
    return {std::move(name), std::move(source), status, birth, actual, calc, price, rate};
}

// What is wrong with ReadPetsCsv's answer to `bytes`: a list too long for the table or with a
// text longer than a short text, or a fault that does not say where it is; empty when nothing.
std::string WrongAnswer(const std::string& bytes) {
    // Only ECsvError counts as a proper refusal; another exception passes through and fails the
    // calling test.
    try {
        const std::vector<TPet> pets = ReadPetsCsv(bytes);
        if (pets.size() > MaxPetCsvRows)
            return std::to_string(pets.size()) + " entries";
        for (const TPet& pet : pets)
            if (pet.Name.size() > MaxShortText || pet.Source.size() > MaxShortText)
                return "a text of more than 255 characters";
    } catch (const ECsvError& e) {
        if (e.Line < 1 || e.Column.empty())
            return "a fault at line " + std::to_string(e.Line) + ", column '" + e.Column + "'";
    }
    return "";
}

// The list file that export and then import make of `pets`.
std::vector<std::uint8_t> RoundTrip(const std::vector<TPet>& pets) {
    // Gives the bytes of the list file instead of the entries, so that callers can compare NaN
    // dates exactly, which == on doubles would call unequal.
    return ListFileBytes(ReadPetsCsv(PetsCsv(pets)));
}

TEST(PetsCsv, RoundTripGivesBackTheListFileOfProgramMadeLists) {
    // A list as the program makes it: a first entry at a moment, then a run of additions.
    auto state = std::make_unique<TState>();
    TFixedClock clock(At(2026, 3, 10, 14, 5, 9, 123));
    NewPet(*state, 1, clock);
    for (int i = 2; i <= 200; ++i)
        NewPet(*state, i, clock);
    std::vector<TPet> pets;
    for (int i = 1; i <= 200; ++i)
        pets.push_back(state->Pets[i]);
    EXPECT_EQ(RoundTrip(pets), ListFileBytes(pets));
}

TEST(PetsCsv, RoundTripKeepsTheEdgeEntries) {
    std::string every;
    // Bytes 1 to 255 make a text of exactly 255 characters, the longest allowed, with quotes,
    // commas and line breaks among them.
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    // The dates -693593.25, 0.0, 3652060.5 and the NaN lie outside the years 1 to 9999 of the ISO
    // form; import takes such values as raw: and 16 hexadecimal digits. The source with NULs in it
    // is given its length of 5, as it would otherwise end at the first one.
    const std::vector<TPet> pets = {
        Entry("Seven", "s", static_cast<TPetStatus>(7), At(1990, 3, 10), 1, 1, 150, 55),
        Entry("Before day 1", "s", psAlive, -693593.25, 1, 1, 150, 55),
        Entry("Zero", "s", psAlive, 0.0, 1, 1, 150, 55),
        Entry(std::string(255, 'N'), std::string(255, '\xFF'), psAlive, 1.0, 1, 1, 1, 1),
        Entry(every, std::string("\0nul\0", 5), static_cast<TPetStatus>(255), 3652060.5, 0, 0, 0,
              0),
        Entry("Negative", "s", psDead, At(2000, 2, 29), -1, -32768, -1, -1),
        Entry("Cheapest", "s", psGone, std::bit_cast<double>(std::uint64_t{0xFFF8000000000123}),
              -32768, 32767, -32768, -32768),
        Entry("", "", psAlive, At(9999, 12, 31, 23, 59, 59, 999), 0, 0, 0, 0),
    };
    EXPECT_EQ(RoundTrip(pets), ListFileBytes(pets));
}

TEST(PetsCsv, RoundTripKeepsRandomLists) {
    // The standard fixes the numbers of this generator for a seed but not those of
    // uniform_int_distribution, so the lists can differ between standard libraries.
    std::mt19937_64 random(4180);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto text = [&] {
        std::string t(static_cast<std::size_t>(pick(0, 255)), '\0');
        for (char& c : t)
            c = static_cast<char>(pick(0, 255));
        return t;
    };
    for (int list = 0; list < 3000; ++list) {
        // Every hundredth list may have up to 200 entries, the rest at most 8, which keeps 3000
        // rounds short.
        std::vector<TPet> pets(static_cast<std::size_t>(pick(0, list % 100 == 0 ? 200 : 8)));
        for (TPet& pet : pets) {
            pet.Name = text();
            pet.Source = text();
            // Half of the status bytes are drawn from 0 to 2 and half from the whole byte, so both
            // named and odd ones come up often.
            pet.Status = static_cast<TPetStatus>(pick(0, 1) ? pick(0, 2) : pick(0, 255));
            // Half of the dates are 64 random bits, which can be NaN or far outside the calendar.
            // The others are a day from 1 to 3652059 plus whole milliseconds, which the ISO form
            // can express.
            pet.BirthDate = pick(0, 1) ? std::bit_cast<double>(random())
                                       : pick(1, 3652059) + pick(0, 86399999) / 86400000.0;
            pet.Actual = static_cast<std::int16_t>(pick(-32768, 32767));
            pet.Calc = static_cast<std::int16_t>(pick(-32768, 32767));
            pet.Price = static_cast<std::int16_t>(pick(-32768, 32767));
            pet.TaxRate = static_cast<std::int16_t>(pick(-32768, 32767));
        }
        ASSERT_EQ(RoundTrip(pets), ListFileBytes(pets)) << "list " << list;
    }
}

TEST(ReadPetsCsv, ReadsASpreadsheetsDialect) {
    // A byte order mark, columns in another order, quotes around every field, a line break
    // inside a field, LF and CRLF mixed, and the shorter number and time forms.
    const std::string csv = "\xEF\xBB\xBF\"tax_rate\",\"price\",\"name\",\"source\",\"status\","
                            "\"birth\",\"actual\",\"calc\"\r\n"
                            "\"7\",\"2\",\"Rex\r\nthe second\",\"Shop, \"\"Main\"\"\",\"Dead\","
                            "\"1990-03-10T08:30\",\"003\",\"-1\"\n"
                            "0.5,1.5,\xC3\xA9t\xC3\xA9,,Alive,1990-03-10T08:30:15,1,1";
    // The last row has no line break after it and must still be read. Fields go by the header's
    // names, not by place: the first field of each row is the rate here, so 7 gives 70 tenths and
    // 0.5 gives 5.
    const std::vector<TPet> pets = ReadPetsCsv(csv);
    ASSERT_EQ(pets.size(), 2u);
    EXPECT_EQ(pets[0].Name, "Rex\r\nthe second");
    EXPECT_EQ(pets[0].Source, "Shop, \"Main\"");
    EXPECT_EQ(pets[0].Status, psDead);
    EXPECT_EQ(pets[0].BirthDate, At(1990, 3, 10, 8, 30));
    EXPECT_EQ(pets[0].Actual, 3);
    EXPECT_EQ(pets[0].Calc, -1);
    EXPECT_EQ(pets[0].Price, 200);
    EXPECT_EQ(pets[0].TaxRate, 70);
    EXPECT_EQ(pets[1].Name, "\xE9t\xE9");
    EXPECT_EQ(pets[1].Source, "");
    EXPECT_EQ(pets[1].BirthDate, At(1990, 3, 10, 8, 30, 15));
    EXPECT_EQ(pets[1].Price, 150);
    EXPECT_EQ(pets[1].TaxRate, 5);
    // A header alone is an empty list, not a fault.
    EXPECT_TRUE(ReadPetsCsv(Header).empty());
}

// The header line with fields apart by `separator`.
std::string HeaderLine(char separator) {
    std::string line;
    for (std::size_t k = 0; k < PetCsvColumns.size(); ++k)
        line += (k ? std::string(1, separator) : "") + std::string(PetCsvColumns[k]);
    return line + "\r\n";
}

// A good row, fields apart by `separator`, `column`'s field holding `value` (quoted where the
// separator or a quote asks for it).
std::string Row(char separator = ',', TPetCsvColumn column = TPetCsvColumn::Name,
                const std::string& value = "Rex") {
    // In the order of TPetCsvColumn, whose values serve as indexes into this list below.
    const std::vector<std::string> good = {"Rex", "Shop", "Alive", "2000-01-01T12:00:00.000",
                                           "1",   "1",    "1.50",  "5.5"};
    std::string line;
    for (std::size_t k = 0; k < good.size(); ++k) {
        std::string field = k == static_cast<std::size_t>(column) ? value : good[k];
        // A value such as 1,50 is quoted in a comma list, where it must stay one field, and goes
        // in bare in a semicolon or tab list.
        if (field.find_first_of(std::string(1, separator) + "\"\r\n") != std::string::npos) {
            // Doubles each quote: one is inserted at q and the search goes on at q + 2, past both.
            // Going on at q + 1 would find the moved quote again and never end.
            for (std::size_t q = field.find('"'); q != std::string::npos;
                 q = field.find('"', q + 2))
                field.insert(q, 1, '"');
            field = '"' + field + '"';
        }
        line += (k ? std::string(1, separator) : "") + field;
    }
    return line + "\r\n";
}

std::string OneRow(char separator, TPetCsvColumn column, const std::string& value) {
    return HeaderLine(separator) + Row(separator, column, value);
}

TEST(ReadPetsCsv, ReadsTheFormsSpreadsheetsWrite) {
    using C = TPetCsvColumn;
    struct Case {
        char Separator;
        TPetCsvColumn Column;
        std::string Text;
        std::string Export; ///< the form export writes for the same value
    };
    // A decimal comma is taken in prices and rates where the separator is a semicolon or a tab; in
    // fractions of a second it is taken in a comma list too. Fractions fill up on the right: .25
    // is 250 milliseconds and ,5 is 500.
    const Case cases[] = {
        {',', C::Birth, "2024-02-29", "2024-02-29T00:00:00.000"},
        {',', C::Birth, "2024-02-29 10:30", "2024-02-29T10:30:00.000"},
        {',', C::Birth, "2024-02-29 10:30:15", "2024-02-29T10:30:15.000"},
        {',', C::Birth, "2024-02-29T10:30:00,000", "2024-02-29T10:30:00.000"},
        {',', C::Birth, "2024-02-29 10:30:00.25", "2024-02-29T10:30:00.250"},
        {';', C::Birth, "2024-02-29 10:30:00,5", "2024-02-29T10:30:00.500"},
        {'\t', C::Birth, "2024-02-29 23:59:59,999", "2024-02-29T23:59:59.999"},
        {';', C::Price, "2,5", "2.50"},
        {';', C::Price, "-0,05", "-0.05"},
        {';', C::Price, "2.5", "2.50"},
        {'\t', C::Price, "327,67", "327.67"},
        {';', C::TaxRate, "7,3", "7.3"},
        {'\t', C::TaxRate, "-0,5", "-0.5"},
        {'\t', C::TaxRate, "7.3", "7.3"},
        {',', C::Status, "alive", "Alive"},
        {';', C::Status, "DEAD", "Dead"},
        {'\t', C::Status, "gOnE", "Gone"},
        {';', C::Name, "Rex, Jr.", "Rex, Jr."},
        {'\t', C::Source, "Shop; Main St.", "Shop; Main St."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string csv = OneRow(c.Separator, c.Column, c.Text);
        std::vector<TPet> pets;
        ASSERT_NO_THROW(pets = ReadPetsCsv(csv)) << csv;
        // Both forms go through import and are compared as list files. The Export form is read
        // from a comma list, so the result must not depend on the separator.
        EXPECT_EQ(ListFileBytes(pets), ListFileBytes(ReadPetsCsv(OneRow(',', c.Column, c.Export))));
    }
}

TEST(ReadPetsCsv, RefusalsQuoteTheValueAndSayWhatIsAccepted) {
    using C = TPetCsvColumn;
    const std::string iso =
        " is not a date and time in ISO form (YYYY-MM-DD of years 1 to 9999, alone or with "
        "HH:MM, HH:MM:SS or HH:MM:SS.mmm after a T or a blank, such as 2024-02-29T10:30:00.000; "
        "or raw: and 16 hexadecimal digits)";
    // Begins with a closing bracket, since each message opens one before the code point, as in
    // (U+0141.
    const std::string cp1252 = "), which Windows-1252 cannot hold (a list holds the characters "
                               "of Windows-1252, such as \u00E9, \u00DF or \u20AC)";
    struct Case {
        char Separator;
        TPetCsvColumn Column;
        std::string Text;
        std::string Message;
    };
    // The advice follows the separator: only semicolon and tab lists are told of 7,3 beside 7.3.
    // The limits are those of 16 bits: 3276,8 would be 32768 tenths and -327,69 is -32769 cents.
    // In a text, the first character that Windows-1252 lacks is named, U+0085 and not the later
    // U+0141, and the names of 42 and 256 characters are shown by their first 32.
    const Case cases[] = {
        {',', C::TaxRate, "7.25",
         "tax_rate: '7.25' has more than one decimal (the rate is kept in tenths of a percent, "
         "such as 7.3)"},
        {';', C::TaxRate, "7,25",
         "tax_rate: '7,25' has more than one decimal (the rate is kept in tenths of a percent, "
         "such as 7.3 or 7,3)"},
        {',', C::TaxRate, "7,3",
         "tax_rate: '7,3' is not a percentage (a rate with a decimal point, such as 5.5, 7 or "
         "-0.5)"},
        {'\t', C::TaxRate, "7%",
         "tax_rate: '7%' is not a percentage (a rate with a decimal point or comma, such as 5.5, "
         "5,5, 7 or -0.5)"},
        {';', C::TaxRate, "3276,8",
         "tax_rate: '3276,8' is too large (a rate is from -3276.8 to "
         "3276.7)"},
        {',', C::Price, "1,50",
         "price: '1,50' is not an amount (a price in dollars with a decimal point, such as 1.50, "
         "2 or -0.05)"},
        {';', C::Price, "1.234,50",
         "price: '1.234,50' is not an amount (a price in dollars with a decimal point or comma, "
         "such as 1.50, 1,50, 2 or -0.05)"},
        {';', C::Price, "1,505",
         "price: '1,505' has more than two decimals (the price is kept in cents, such as 1.50 "
         "or 1,50)"},
        {';', C::Price, "-327,69",
         "price: '-327,69' is too small (a price is from -327.68 to "
         "327.67)"},
        {';', C::Actual, "1,0",
         "actual: '1,0' is not a whole number (a quantity is a whole number from -32768 to "
         "32767)"},
        {',', C::Calc, "-32769",
         "calc: '-32769' is too small (a quantity is a whole number from -32768 to 32767)"},
        {',', C::Birth, "29.02.24 10:30", "birth: '29.02.24 10:30'" + iso},
        {';', C::Birth, "29.02.2024", "birth: '29.02.2024'" + iso},
        {',', C::Birth, "2024-02-29t10:30", "birth: '2024-02-29t10:30'" + iso},
        {',', C::Birth, "2024-02-29T10", "birth: '2024-02-29T10'" + iso},
        {',', C::Birth, "2024-02-29 10:30:00.", "birth: '2024-02-29 10:30:00.'" + iso},
        {',', C::Birth, "2024-02-29 10:30:00.0000", "birth: '2024-02-29 10:30:00.0000'" + iso},
        {',', C::Birth, "2024-02-29 10:30:00:000", "birth: '2024-02-29 10:30:00:000'" + iso},
        {',', C::Birth, "2023-02-29", "birth: '2023-02-29'" + iso},
        {',', C::Birth, " 2024-02-29", "birth: ' 2024-02-29'" + iso},
        {',', C::Status, "Alivee",
         "status: 'Alivee' is not a status (Alive, Dead or Gone in any letter case, or a whole "
         "number from 0 to 255)"},
        {',', C::Name, "\u0141ukasz", "name: '\u0141ukasz' has '\u0141' (U+0141" + cp1252},
        {',', C::Name, "Rex\r\n\x01\x7F\u0085\u0141",
         "name: 'Rex\\r\\n\\x01\\x7F\\u0085\u0141' has '\\u0085' (U+0085" + cp1252},
        {',', C::Source, "\U0001F436", "source: '\U0001F436' has '\U0001F436' (U+1F436" + cp1252},
        {',', C::Source, "Bad\xFF\xE2\x98",
         "source: 'Bad\\xFF\\xE2\\x98' is not UTF-8 (import reads UTF-8 text; save the CSV so)"},
        {',', C::Name, std::string(41, 'x') + "\u0141",
         "name: '" + std::string(32, 'x') + "...' has '\u0141' (U+0141" + cp1252},
        {',', C::Name, std::string(256, 'x'),
         "name: '" + std::string(32, 'x') + "...' has 256 characters (a text holds at most 255)"},
    };
    for (const Case& c : cases) {
        const std::string csv = OneRow(c.Separator, c.Column, c.Text);
        try {
            ReadPetsCsv(csv);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would end the test.
            ADD_FAILURE() << "read " << c.Text;
        } catch (const ECsvError& e) {
            // Stays 2 for the name with a line break inside as well, because a fault is reported
            // at the line where its record starts.
            EXPECT_EQ(e.Line, 2);
            EXPECT_EQ(e.what(), c.Message);
        }
    }
}

TEST(ReadPetsCsv, TheHeaderChoosesTheSeparator) {
    // This row has eight fields only when split at semicolons; 1,50 and 5,5 then carry decimal
    // commas, which the checks below read as 150 cents and 55 tenths.
    const std::string row = "Rex;Shop;Alive;2000-01-01;1;1;1,50;5,5\r\n";
    // The first comma, semicolon or tab outside quotes on the header line decides.
    for (const std::string& header :
         {std::string("name;source;status;birth;actual;calc;price;tax_rate\r\n"),
          std::string("\"name\";\"source\";status;birth;actual;calc;price;tax_rate\n"),
          std::string("\xEF\xBB\xBFname;source;status;birth;actual;calc;price;tax_rate\r\n")}) {
        const std::vector<TPet> pets = ReadPetsCsv(header + row);
        ASSERT_EQ(pets.size(), 1u) << header;
        EXPECT_EQ(pets[0].Price, 150);
        EXPECT_EQ(pets[0].TaxRate, 55);
    }
    // No field of the default row holds a comma, so replacing them all turns header and row into a
    // proper tab list.
    std::string tabs = Header + Row();
    std::replace(tabs.begin(), tabs.end(), ',', '\t');
    EXPECT_EQ(ReadPetsCsv(tabs).size(), 1u);
    // A semicolon inside a quoted header field is no separator.
    try {
        // The first separator outside quotes is the comma after this name, so na;me arrives whole
        // and is refused as a column.
        ReadPetsCsv("\"na;me\",source,status,birth,actual,calc,price,tax_rate\r\n");
        FAIL() << "read";
    } catch (const ECsvError& e) {
        EXPECT_STREQ(e.what(), "header: 'na;me' is not a column of the list (the header names "
                               "each of name, source, status, birth, actual, calc, price and "
                               "tax_rate once)");
    }
    // The separator is the header's: commas in a semicolon list are one field's text.
    try {
        // The default row has no semicolon in it, so its whole line counts as one field.
        ReadPetsCsv("name;source;status;birth;actual;calc;price;tax_rate\r\n" + Row());
        FAIL() << "read";
    } catch (const ECsvError& e) {
        EXPECT_STREQ(e.what(), "row: 1 fields where the header has 8 (a row has a field for each "
                               "column, apart by semicolons)");
    }
}

TEST(ReadPetsCsv, SkipsBlankLinesAndEmptyRows) {
    // A spreadsheet's empty rows below the list, and blank lines anywhere after the header;
    // the lines of faults still count them.
    const std::string row = "Rex;Shop;Alive;2000-01-01;1;1;1,50;5,5\r\n";
    // One real row among blank lines, a row of eight empty fields and one with quoted empty
    // fields. The last row has only three empty fields and is skipped too, not refused for its
    // field count.
    EXPECT_EQ(ReadPetsCsv(HeaderLine(';') + "\r\n" + row + ";;;;;;;\r\n\"\";;;;;;;\"\"\r\n;;\r\n\n")
                  .size(),
              1u);
    EXPECT_TRUE(ReadPetsCsv(Header + "\r\n,,,,,,,\r\n").empty());
    try {
        ReadPetsCsv(Header + Row() + "\r\n,,,,,,,\r\n" + Row(',', TPetCsvColumn::Actual, "x"));
        FAIL() << "read";
    } catch (const ECsvError& e) {
        EXPECT_EQ(e.Line, 5);
    }
    // Skipped rows do not count towards the 200.
    std::string many = Header;
    // 400 rows follow the header, and the 200 empty ones among them must not push the list over
    // its limit.
    for (int k = 0; k < 200; ++k)
        many += Row() + ",,,,,,,\r\n";
    EXPECT_EQ(ReadPetsCsv(many + "\r\n").size(), 200u);
}

TEST(QuotedValue, KeepsOneLineAndCutsLongValues) {
    EXPECT_EQ(QuotedValue(""), "''");
    // Quotes inside the value are left as they are, neither doubled nor escaped.
    EXPECT_EQ(QuotedValue("caf\u00E9 'x'"), "'caf\u00E9 'x''");
    EXPECT_EQ(QuotedValue("a\tb\nc\rd\x1B\x7F\u009F\xC3"), "'a\\tb\\nc\\rd\\x1B\\x7F\\u009F\\xC3'");
    // 40 characters are still shown whole; the next check has 41 and gets the first 32 and three
    // dots.
    EXPECT_EQ(QuotedValue(std::string(40, 'y')), "'" + std::string(40, 'y') + "'");
    // Each of these characters is two bytes, so 41 of them are 82 bytes. The cut after 32
    // characters shows that characters are counted and that none is split.
    std::string long41;
    for (int k = 0; k < 41; ++k)
        long41 += "\u00E9";
    std::string cut;
    for (int k = 0; k < 32; ++k)
        cut += "\u00E9";
    EXPECT_EQ(QuotedValue(long41), "'" + cut + "...'");
}

TEST(ReadPetsCsv, NamesTheLineWhereTheFaultyRecordStarts) {
    const std::string csv = Header + "\"A\r\nB\r\nC\",s,Alive,2000-01-01T00:00,1,1,1.00,1.0\r\n" +
                            "D,\"s\r\n\",Alive,2000-01-01T00:00,1,1,1.00,1.0\r\n" +
                            "E,s,Alive,2000-01-01T00:00,1,x,1.00,1.0\r\n";
    try {
        ReadPetsCsv(csv);
        FAIL() << "read";
    } catch (const ECsvError& e) {
        EXPECT_EQ(e.Line, 7);
        EXPECT_EQ(e.Column, "calc");
        EXPECT_STREQ(e.what(), "calc: 'x' is not a whole number (a quantity is a whole number from "
                               "-32768 to 32767)");
    }
}

TEST(ReadPetsCsv, NeverCrashesOnAnyBytes) {
    // Mutations of a good CSV reach deeper than plain noise; both must end in a list or
    // a fault with a line and a column.
    std::mt19937_64 random(5545);
    // The quote in a name and the comma in a source make the export quote those fields, so the
    // edits below reach quoted text as well.
    const std::vector<TPet> pets = {Entry("Rex", "Shop", psAlive, 730120.5, 1, 1, 150, 55),
                                    Entry("A\"b", "c,d", psDead, -1.0, 2, 3, -5, 7)};
    const std::string good = PetsCsv(pets);
    // Characters that mean something to the reader, such as separators, quotes, line breaks,
    // digits and the first bytes of longer UTF-8 characters. Purely random bytes would seldom hit
    // them.
    const std::string alphabet = ",\"\r\n.-0123456789:Traw\xC3\xEF";
    for (int k = 0; k < 20000; ++k) {
        // Odd rounds start from nothing and only insert, which gives one to eight bytes of noise;
        // even rounds make as many edits to the good CSV.
        std::string bytes = k % 2 ? std::string() : good;
        const int edits = static_cast<int>(random() % 8) + 1;
        for (int e = 0; e < edits; ++e) {
            const char c =
                random() % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
            // An odd round begins with an empty string, where taking the remainder by its size
            // would divide by zero.
            const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
            // In even rounds a third of the edits insert, and the rest are split evenly between
            // overwriting and erasing.
            if (k % 2 || bytes.empty() || random() % 3 == 0)
                bytes.insert(at, 1, c);
            else if (random() % 2)
                bytes[at] = c;
            else
                bytes.erase(at, 1);
        }
        // Stops at the first bad input. The seed is fixed and the generator's output is set by the
        // standard, so the same k leads back to it in another run.
        ASSERT_EQ(WrongAnswer(bytes), "") << "after " << k << " inputs";
    }
}

} // namespace
} // namespace furwatch
