// What import reads, and that export and then import give back the same list file.

#include "core/csverror.h"
#include "core/petcsvreader.h"
#include "core/petcsvwriter.h"
#include "core/pettable.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using test::At;
using test::ListFileBytes;

const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";

TPet Entry(std::string name, std::string source, TPetStatus status, TDateTime birth,
           std::int16_t actual, std::int16_t calc, std::int16_t price, std::int16_t rate) {
    return {std::move(name), std::move(source), status, birth, actual, calc, price, rate};
}

// The list file that export and then import make of `pets`.
std::vector<std::uint8_t> RoundTrip(const std::vector<TPet>& pets) {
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
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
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
        std::vector<TPet> pets(static_cast<std::size_t>(pick(0, list % 100 == 0 ? 200 : 8)));
        for (TPet& pet : pets) {
            pet.Name = text();
            pet.Source = text();
            pet.Status = static_cast<TPetStatus>(pick(0, 1) ? pick(0, 2) : pick(0, 255));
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
    EXPECT_TRUE(ReadPetsCsv(Header).empty());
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
        EXPECT_STREQ(e.what(), "calc: not a whole number");
    }
}

TEST(ReadPetsCsv, NeverCrashesOnAnyBytes) {
    // Mutations of a good CSV reach deeper than plain noise; both must end in a list or
    // a fault with a line and a column.
    std::mt19937_64 random(5545);
    const std::vector<TPet> pets = {Entry("Rex", "Shop", psAlive, 730120.5, 1, 1, 150, 55),
                                    Entry("A\"b", "c,d", psDead, -1.0, 2, 3, -5, 7)};
    const std::string good = PetsCsv(pets);
    const std::string alphabet = ",\"\r\n.-0123456789:Traw\xC3\xEF";
    for (int k = 0; k < 20000; ++k) {
        std::string bytes = k % 2 ? std::string() : good;
        const int edits = static_cast<int>(random() % 8) + 1;
        for (int e = 0; e < edits; ++e) {
            const char c =
                random() % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
            const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
            if (k % 2 || bytes.empty() || random() % 3 == 0)
                bytes.insert(at, 1, c);
            else if (random() % 2)
                bytes[at] = c;
            else
                bytes.erase(at, 1);
        }
        FuzzPetCsvReader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
}

} // namespace
} // namespace furwatch
