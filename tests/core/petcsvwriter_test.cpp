// What export writes: the exact column forms.

#include "core/petcsvwriter.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::At;

// Rows end in CR LF, the header included.
const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";

TPet Entry(std::string name, std::string source, TPetStatus status, TDateTime birth,
           std::int16_t actual, std::int16_t calc, std::int16_t price, std::int16_t rate) {
    return {std::move(name), std::move(source), status, birth, actual, calc, price, rate};
}

TEST(PetsCsv, WritesTheExactColumnFormsWhateverTheLocale) {
    const std::vector<TPet> pets = {
        Entry("Rex, the \"dog\"", "Caf\xE9 \x80", psAlive, 730120.5, 1, 2, 150, 55),
        Entry("Two\r\nlines", "", psDead, At(1996, 2, 29, 8, 30, 7, 250), -3, 0, -5, -5),
        Entry("Odd", "x", static_cast<TPetStatus>(7), -3.0, 32767, -32768, -32768, 1000),
        Entry("Gone", "y", psGone, At(2026, 12, 1), 0, 0, 0, 0),
    };
    // Commas, quotes and line breaks force quoting, with inner quotes doubled. Text leaves as
    // UTF-8, so byte E9 becomes C3 A9. Status 7 has no word and shows as its number, and the date
    // -3.0 is written as its eight bytes, lowest first: C008000000000000 becomes 00000000000008C0.
    EXPECT_EQ(PetsCsv(pets),
              Header + "\"Rex, the \"\"dog\"\"\",Caf\xC3\xA9 \xE2\x82\xAC,Alive,"
                       "2000-01-01T12:00:00.000,1,2,1.50,5.5\r\n"
                       "\"Two\r\nlines\",,Dead,1996-02-29T08:30:07.250,-3,0,-0.05,-0.5\r\n"
                       "Odd,x,7,raw:00000000000008C0,32767,-32768,-327.68,100.0\r\n"
                       "Gone,y,Gone,2026-12-01T00:00:00.000,0,0,0.00,0.0\r\n");
    EXPECT_EQ(PetsCsv({}), Header);
}

// Prices count hundredths and tax rates tenths. Small negative amounts need care with the sign: -5
// / 100 is 0 in integer division, which would turn -0.05 into 0.05.
TEST(PetsCsv, MoneyColumnsHaveNoSymbols) {
    EXPECT_EQ(CsvPrice(150), "1.50");
    EXPECT_EQ(CsvPrice(-5), "-0.05");
    EXPECT_EQ(CsvPrice(-32768), "-327.68");
    EXPECT_EQ(CsvTaxRate(55), "5.5");
    EXPECT_EQ(CsvTaxRate(5), "0.5");
    EXPECT_EQ(CsvTaxRate(-5), "-0.5");
}

} // namespace
} // namespace furwatch
