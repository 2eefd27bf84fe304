/*
 * Follows an entry from the list into the edit model and back. FillEditModel loads it, Activate
 * marks it as shown, the test edits it and may run Validate, and ApplyEdit then stores the result
 * and sets Modified in the state. Entries are numbered from 1, with PetCount as the number in use.
 * The tests also cover the text forms that this path relies on and the adding of entries up to the
 * table's limit. A refused or failed operation must leave the entry or the count, and Modified, as
 * they were.
 */
#include "core/entryedit.h"

#include "core/error.h"
#include "core/parsedatetime.h"

#include "support/failallocation.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using F = TEditField;

using test::At;

// The 250 milliseconds matter: the dialog's texts carry whole seconds, so an applied edit loses
// them, and ConfirmedEditCopiesEveryField expects them gone.
TPet Rex() {
    TPet pet;
    pet.Name = "Rex";
    pet.Source = "Wuffle's Pets";
    pet.Status = psAlive;
    pet.BirthDate = At(1995, 7, 4, 9, 5, 7, 250);
    pet.Actual = 3;
    pet.Calc = 2;
    pet.Price = 150;
    pet.TaxRate = 55;
    return pet;
}

// Milliseconds are cut off and not rounded up, so 999 of them still give 0:0:0. Day 0 has no
// calendar date and gives 0/0/0, but its time of day is still read.
TEST(EntryEdit, DateAndTimeTextsHaveNoLeadingZeros) {
    const struct {
        TDateTime Value;
        const char* Date;
        const char* Time;
    } cases[] = {
        {At(1995, 7, 4, 9, 5, 7, 250), "7/4/1995", "9:5:7"},
        {At(1995, 12, 25, 14, 30, 0, 0), "12/25/1995", "14:30:0"},
        {At(1, 1, 1, 0, 0, 0, 999), "1/1/1", "0:0:0"},
        {At(9999, 12, 31, 23, 59, 59, 0), "12/31/9999", "23:59:59"},
        {0.0, "0/0/0", "0:0:0"},
        {-3.0, "0/0/0", nullptr}, // below day 1: the time of day is not looked at
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDateText(c.Value), c.Date) << c.Value;
        // A null Time marks a case whose time text is not checked.
        if (c.Time) {
            EXPECT_EQ(EditTimeText(c.Value), c.Time) << c.Value;
        }
    }
}

// Once the outer blanks are off, the whole word has to match: "Dea" is too short, "Deadly" too
// long, and the blank within "d ead" is not skipped.
TEST(EntryEdit, StatusWordsAreReadInAnyLetterCaseWithoutTheirBlanks) {
    const struct {
        const char* Text;
        std::optional<TPetStatus> Status;
    } cases[] = {
        {"Alive", psAlive},         {"Dead", psDead},        {"Gone", psGone},
        {"dead", psDead},           {" GONE ", psGone},      {"aLiVe", psAlive},
        {"Dead ", psDead},          {"d ead", std::nullopt}, {"Deadly", std::nullopt},
        {"Dea", std::nullopt},      {"", std::nullopt},      {"   ", std::nullopt},
        {"\xC4live", std::nullopt}, // no letter outside ASCII folds into a status word
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusFromText(c.Text), c.Status) << '"' << c.Text << '"';
}

// Numbers outside 1 to 10000 are shown as the nearer bound, so 0 becomes 1 and 12000 becomes
// 10000. The status word comes from the argument and not from the entry, which is why "Dead" is
// shown for a pet that is psAlive.
TEST(EntryEdit, FillShowsTheEntryInTheDialog) {
    TEditModel model;
    TPet pet = Rex();
    pet.Actual = 0;
    pet.Calc = 12000;
    FillEditModel(model, pet, "Dead");
    EXPECT_EQ(model.Text(F::Name), "Rex");
    EXPECT_EQ(model.Text(F::Source), "Wuffle's Pets");
    EXPECT_EQ(model.Text(F::BirthDate), " 7/ 4/1995");
    EXPECT_EQ(model.Text(F::BirthTime), " 9: 5: 7");
    EXPECT_EQ(model.Value(F::Actual), 1);
    EXPECT_EQ(model.Value(F::Calc), 10000);
    EXPECT_EQ(model.Text(F::Status), "Dead");
    EXPECT_EQ(model.Price(), 150);
    EXPECT_EQ(model.TaxRate(), 55);
}

// Fills and activates a model from entry 1 of a one-entry list, as Modulify does.
class ApplyEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        State.Pets.Give(1) = Rex();
        State.PetCount = 1;
        FillEditModel(Model, State.Pets[1], "Alive");
        Model.Activate();
    }
    TState State;
    TEditModel Model;
};

TEST_F(ApplyEditTest, NoChangeLeavesEntryAndModified) {
    EXPECT_FALSE(ApplyEdit(State, 1, Model));
    EXPECT_TRUE(SameRecord(State.Pets[1], Rex()));
    EXPECT_FALSE(State.Modified);
}

// The name is cut from 300 to 255 characters when it is stored. The steps act on the working
// numbers, so 150 and 55 arrive as 151 and 54 without a Validate.
TEST_F(ApplyEditTest, ConfirmedEditCopiesEveryField) {
    Model.SetText(F::Name, std::string(300, 'n'));
    Model.SetText(F::Source, "Zoo");
    Model.SetValue(F::Actual, 4);
    Model.SetValue(F::Calc, 5);
    Model.SetText(F::Status, "Gone");
    Model.StepPrice(+1);
    Model.StepTaxRate(-1);
    ASSERT_TRUE(ApplyEdit(State, 1, Model));
    const TPet& pet = State.Pets[1];
    EXPECT_EQ(pet.Name, std::string(255, 'n'));
    EXPECT_EQ(pet.Source, "Zoo");
    EXPECT_EQ(pet.BirthDate, At(1995, 7, 4, 9, 5, 7, 0)); // whole seconds
    EXPECT_EQ(pet.Actual, 4);
    EXPECT_EQ(pet.Calc, 5);
    EXPECT_EQ(pet.Status, psGone);
    EXPECT_EQ(pet.Price, 151);
    EXPECT_EQ(pet.TaxRate, 54);
    EXPECT_TRUE(State.Modified);
}

TEST_F(ApplyEditTest, UnknownStatusWordKeepsTheStatusOnly) {
    // Changed in the list after the model was filled with "Alive". If the status is still psDead
    // at the end, the entry kept its own and did not get the one the model was filled with.
    State.Pets[1].Status = psDead;
    // The close command: no check at OK, so neither text has been read.
    Model.SetText(F::Status, "deceased");
    Model.SetText(F::Price, "$9.99");
    ASSERT_TRUE(ApplyEdit(State, 1, Model));
    EXPECT_EQ(State.Pets[1].Status, psDead);
    // "$9.99" is merely typed. Without a Validate the working price is still 150, and that is what
    // gets stored, while the typing itself is enough to set Modified.
    EXPECT_EQ(State.Pets[1].Price, 150);
    EXPECT_TRUE(State.Modified);
}

TEST_F(ApplyEditTest, TypedTextsReadAtOkAreStored) {
    Model.SetText(F::Price, "2.50");
    Model.SetText(F::TaxRate, "7%");
    Model.SetText(F::Status, " GONE ");
    // This call turns the texts "2.50" and "7%" into the numbers 250 and 70. Without it ApplyEdit
    // would store the earlier price and rate.
    ASSERT_TRUE(Model.Validate([](const std::string&) {}));
    ASSERT_TRUE(ApplyEdit(State, 1, Model));
    EXPECT_EQ(State.Pets[1].Price, 250);
    EXPECT_EQ(State.Pets[1].TaxRate, 70);
    EXPECT_EQ(State.Pets[1].Status, psGone);
}

// The second and third cases show the same word, "Dead", and differ just in the pick. Picking it
// stores psDead although the text stays the same, while leaving it alone keeps the byte 7.
TEST(EntryEdit, AnOddStatusKeepsItsByteUnlessTheUserNamesAStatus) {
    // The grid shows nothing for the odd byte, or a word an earlier entry left in its row.
    const struct {
        const char* Shown;
        const char* Picked; ///< nullptr: only the name is edited
        TPetStatus Stored;
    } cases[] = {
        {"", nullptr, TPetStatus(7)},
        {"Dead", nullptr, TPetStatus(7)},
        {"Dead", "Dead", psDead},
        {"", "Gone", psGone},
    };
    for (const auto& c : cases) {
        TState state;
        TPet pet = Rex();
        pet.Status = TPetStatus(7);
        state.Pets.Give(1) = pet;
        state.PetCount = 1;
        TEditModel model;
        FillEditModel(model, state.Pets[1], c.Shown);
        model.Activate();
        model.SetText(F::Name, "Rex II");
        if (c.Picked)
            model.PickStatus(c.Picked);
        ASSERT_TRUE(model.Validate([](const std::string&) {})) << c.Shown;
        ASSERT_TRUE(ApplyEdit(state, 1, model));
        EXPECT_EQ(state.Pets[1].Name, "Rex II");
        EXPECT_EQ(int(state.Pets[1].Status), int(c.Stored)) << '"' << c.Shown << '"';
    }
}

// The new name is valid and the date is not: month 13. The exception must come before anything is
// stored, so the name may not change either. The message joins the two masked texts with one
// blank, and the time's own leading blank makes it two.
TEST_F(ApplyEditTest, InvalidDateChangesNothing) {
    Model.SetText(F::Name, "Rex II");
    Model.SetText(F::BirthDate, "13/ 1/1995");
    try {
        ApplyEdit(State, 1, Model);
        FAIL() << "no failure";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'13/ 1/1995  9: 5: 7' is not a valid date and time");
    }
    EXPECT_TRUE(SameRecord(State.Pets[1], Rex()));
    EXPECT_FALSE(State.Modified);
}

TEST(EntryEdit, AddAppendsUntilTheTableIsFull) {
    TState state;
    TFixedClock clock(At(2000, 1, 1, 12, 0, 0, 0));
    ASSERT_TRUE(AddEntry(state, clock)); // an empty list gets the first-entry values
    EXPECT_EQ(state.PetCount, 1);
    EXPECT_EQ(state.Pets[1].Source, "Wuffle's Pets");
    state.Pets[1].Source = "Zoo";
    // Fills the list to one below the limit, so that the 200th entry can be watched by itself. The
    // next call is then refused with false and touches neither the count nor Modified.
    while (state.PetCount < 199)
        ASSERT_TRUE(AddEntry(state, clock));
    state.Modified = false;
    ASSERT_TRUE(AddEntry(state, clock));
    EXPECT_EQ(state.PetCount, 200);
    EXPECT_EQ(state.Pets[200].Name, "New");
    // A later entry takes its source from the list, here the "Zoo" written into entry 1 above, and
    // not the text the first entry got.
    EXPECT_EQ(state.Pets[200].Source, "Zoo");
    EXPECT_TRUE(state.Modified); // the new entry is a change of the list
    state.Modified = false;
    EXPECT_FALSE(AddEntry(state, clock));
    EXPECT_EQ(state.PetCount, 200);
    EXPECT_FALSE(state.Modified);
}

TEST(EntryEdit, AddWithoutStorageLeavesCountAndModified) {
    TState state;
    TFixedClock clock(At(2000, 1, 1, 12, 0, 0, 0));
    ASSERT_TRUE(AddEntry(state, clock));
    state.Modified = false;
    // Set after the first entry is in, so it is the second entry's storage that fails. The count
    // and Modified may change only once that storage is there.
    test::FailAllocationOfSize = sizeof(TPet);
    EXPECT_THROW(AddEntry(state, clock), EOutOfMemory);
    EXPECT_EQ(state.PetCount, 1);
    EXPECT_FALSE(state.Modified);
}

// An entry from a foreign file: Actual 0 and a birth date below day 1.
TEST(EntryEdit, AForeignEntryShowsTheBoundsAndFailsTheCheckUntilADateIsTyped) {
    TState state;
    TPet pet = Rex();
    pet.Actual = 0;
    pet.BirthDate = -3.0;
    state.Pets.Give(1) = pet;
    state.PetCount = 1;
    TEditModel model;
    FillEditModel(model, state.Pets[1], "Alive");
    model.Activate();
    EXPECT_EQ(model.Text(F::BirthDate), " 0/ 0/   0");
    EXPECT_EQ(model.Value(F::Actual), 1);

    std::vector<std::string> messages;
    const auto show = [&](const std::string& text) {
        messages.push_back(text);
    };
    // The entry has no usable birth date, since 0/0/0 is not a calendar date, so the dialog cannot
    // be confirmed until the user types one.
    EXPECT_FALSE(model.Validate(show));
    EXPECT_EQ(messages, std::vector<std::string>{"You entered an invalid date or time."});

    model.SetText(F::BirthDate, "7/4/1995");
    model.PickStatus("Dead");
    EXPECT_TRUE(model.Validate(show));
    ASSERT_TRUE(ApplyEdit(state, 1, model));
    // The user never touched this number. The model raised 0 to 1 when it was filled, and applying
    // the edit stores the model's value over the entry's.
    EXPECT_EQ(state.Pets[1].Actual, 1);
    EXPECT_EQ(state.Pets[1].Status, psDead);
    // The time was not typed either. -3.0 is a whole number of days, so its time of day is
    // midnight, and it joins the typed date.
    EXPECT_EQ(state.Pets[1].BirthDate, ParseDateTimeText(" 7/ 4/1995  0: 0: 0"));
    EXPECT_TRUE(state.Modified);
}

} // namespace
} // namespace furwatch
