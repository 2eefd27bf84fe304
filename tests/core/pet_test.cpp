/*
 * Checks the 529-byte record that a pet is encoded as, and SameRecord, which compares two pets.
 * Name and Source take 256 bytes each, a length byte and then the text; the status byte follows at
 * 512, the birth date as a double at 513 and four 16-bit numbers from 521, low byte first. The
 * tests encode known values, decode raw bytes and go both ways with random ones. Only the bytes
 * after a text do not survive: decoding ignores them and encoding writes zeros there.
 */
#include "core/pet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace furwatch {
namespace {

TEST(EncodePet, PlacesEveryFieldAtItsOffsetLittleEndian) {
    TPet pet;
    pet.Name = "Rex";
    pet.Source = "Wuffle's Pets";
    pet.Status = psDead;
    pet.BirthDate = 730120.5; // 1 January 2000, 12:00
    pet.Actual = 3;
    pet.Calc = -2;
    pet.Price = 150;
    pet.TaxRate = 0x1234;
    const TPetRecord record = EncodePet(pet);

    EXPECT_EQ(record[0], 3);
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 4), "Rex");
    EXPECT_EQ(record[256], 13);
    EXPECT_EQ(std::string(record.begin() + 257, record.begin() + 270), "Wuffle's Pets");
    EXPECT_EQ(record[512], 1);
    const std::vector<std::uint8_t> date(record.begin() + 513, record.begin() + 521);
    EXPECT_EQ(date, (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x11, 0x48, 0x26, 0x41}));
    const std::vector<std::uint8_t> numbers(record.begin() + 521, record.end());
    // In order 3, -2 (0xFFFE), 150 (0x0096) and 0x1234.
    EXPECT_EQ(numbers, (std::vector<std::uint8_t>{0x03, 0x00, 0xFE, 0xFF, 0x96, 0x00, 0x34, 0x12}));
}

TEST(EncodePet, WritesZerosAfterEachTextWhateverTheRecordHeld) {
    TPet pet;
    pet.Name = "Al";
    std::array<std::uint8_t, PetRecordSize> record;
    // Nonzero bytes beforehand, so that any byte EncodePet left alone would show.
    record.fill(0xAA);
    EncodePet(pet, record);
    EXPECT_EQ(record[0], 2);
    for (std::size_t k = 3; k < 256; ++k)
        ASSERT_EQ(record[k], 0) << k;
    // Source is empty, so its length byte at 256 is zero as well.
    for (std::size_t k = 256; k < 512; ++k)
        ASSERT_EQ(record[k], 0) << k;
}

TEST(EncodePet, KeepsTheFirst255BytesOfALongerText) {
    TPet pet;
    // 256 characters: the c would fall on byte 256, which is the length of Source.
    pet.Name = std::string(254, 'a') + "bc";
    pet.Source = "S";
    const TPetRecord record = EncodePet(pet);
    EXPECT_EQ(record[0], 255);
    EXPECT_EQ(record[255], 'b');
    EXPECT_EQ(record[256], 1);
    EXPECT_EQ(DecodePet(record).Name, std::string(254, 'a') + "b");
}

TEST(DecodePet, ReadsTextsOnlyUpToTheirLength) {
    TPetRecord record{};
    record[0] = 2;
    record[1] = 'O', record[2] = 'k', record[3] = 'X';
    record[256] = 0;
    record[257] = 'Y';
    const TPet pet = DecodePet(record);
    EXPECT_EQ(pet.Name, "Ok");
    EXPECT_EQ(pet.Source, "");
}

TEST(DecodePet, KeepsEveryByteValueOfTheFields) {
    // The date is given as its 64 bits, because a NaN equals nothing, itself included, and -0.0
    // equals 0.0.
    const struct {
        std::uint8_t Status;
        std::uint64_t Date;
        std::int16_t Number;
    } cases[] = {
        {7, 0x7FF0000000000001, -1},                  // signalling NaN
        {0xFF, 0xFFF8DEADBEEF0001, -32768},           // negative NaN with a payload
        {3, 0x7FF0000000000000, 32767},               // infinity
        {2, std::bit_cast<std::uint64_t>(-1e308), 0}, // huge and negative
        {0, 0x8000000000000000, -150},                // negative zero
    };
    for (const auto& c : cases) {
        TPetRecord record{};
        record[512] = c.Status;
        for (int k = 0; k < 8; ++k)
            record[513 + k] = static_cast<std::uint8_t>(c.Date >> (8 * k));
        // Puts the same number into each of the four 16-bit fields.
        for (std::size_t at = 521; at < PetRecordSize; at += 2) {
            record[at] = static_cast<std::uint8_t>(c.Number & 0xFF);
            record[at + 1] = static_cast<std::uint8_t>((c.Number >> 8) & 0xFF);
        }
        const TPet pet = DecodePet(record);
        EXPECT_EQ(static_cast<int>(pet.Status), c.Status);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(pet.BirthDate), c.Date);
        EXPECT_EQ(pet.Actual, c.Number);
        EXPECT_EQ(pet.TaxRate, c.Number);
        EXPECT_EQ(EncodePet(pet), record) << std::hex << c.Date;
    }
}

TEST(DecodePet, RandomRecordsEncodeBackExceptForTheBytesAfterTheTexts) {
    // The fixed seed gives the same bytes in every run, so a failing round can be repeated.
    std::mt19937 random(529);
    for (int round = 0; round < 50; ++round) {
        TPetRecord record;
        for (auto& byte : record)
            byte = static_cast<std::uint8_t>(random());
        TPetRecord expected = record;
        // With a length of 200, bytes 201 to 255 of the text's field are expected as zeros; with
        // 255 the range is empty.
        for (const std::size_t text : {std::size_t{0}, std::size_t{256}})
            std::fill(expected.begin() + text + 1 + record[text], expected.begin() + text + 256, 0);
        EXPECT_EQ(EncodePet(DecodePet(record)), expected) << round;
    }
}

TEST(SameRecord, SeesEveryFieldAndTheDateBitForBit) {
    TPet pet;
    pet.Name = "Rex";
    pet.Source = "Shop";
    // Comparing such a date with == would make the pet differ from itself.
    pet.BirthDate = std::bit_cast<double>(std::uint64_t{0x7FF8DEADBEEF0001}); // NaN from a file
    EXPECT_TRUE(SameRecord(pet, pet));
    const std::function<void(TPet&)> changes[] = {
        [](TPet& p) { p.Name = "Rey"; },
        [](TPet& p) { p.Source = "Shop2"; },
        [](TPet& p) { p.Status = TPetStatus(7); },
        [](TPet& p) { p.BirthDate = std::bit_cast<double>(std::uint64_t{0x7FF8DEADBEEF0002}); },
        [](TPet& p) { p.Actual = 1; },
        [](TPet& p) { p.Calc = -1; },
        [](TPet& p) { p.Price = 150; },
        [](TPet& p) { p.TaxRate = 55; },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        // Each change starts from a fresh copy, so exactly one field differs; k in a failure is
        // the place of the change in the list.
        TPet other = pet;
        changes[k](other);
        EXPECT_FALSE(SameRecord(pet, other)) << k;
    }
    TPet zero = pet, negativeZero = pet;
    zero.BirthDate = 0.0;
    negativeZero.BirthDate = -0.0;
    EXPECT_FALSE(SameRecord(zero, negativeZero));
}

TEST(SameRecord, BytesAfterTheTextsMakeNoDifference) {
    TPetRecord a;
    a.fill(0xAA);
    TPetRecord b;
    b.fill(0x55);
    for (TPetRecord* record : {&a, &b}) {
        (*record)[0] = 2;
        (*record)[1] = 'O', (*record)[2] = 'k';
        (*record)[256] = 0;
        // Everything from the status on is made equal, so the records differ only after Ok and in
        // the unused bytes of Source.
        std::fill(record->begin() + 512, record->end(), std::uint8_t{1});
    }
    EXPECT_TRUE(SameRecord(DecodePet(a), DecodePet(b)));
}

} // namespace
} // namespace furwatch
