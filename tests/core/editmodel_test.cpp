/*
 * Drives the edit dialog's model through a user's actions and checks the shown texts, the working
 * numbers and the changed flag. Price and tax rate exist twice, as a text and as a working number:
 * a step moves the number and rewrites the text at once, while a typed text reaches the number
 * only when Validate reads it. Validate answers a bad date or time with a message and false, but
 * throws EInvalidField for an unreadable price, rate or status. Activate takes the present
 * contents as the ones shown and lowers the flag, so tests call it again to start afresh on the
 * same model.
 */
#include "core/editmodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace furwatch {
namespace {

using F = TEditField;

// A model filled with a valid entry and activated, as the dialog is when the user starts.
class EditModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Model.SetText(F::Name, "Rex");
        Model.SetText(F::BirthDate, "7/4/1995");
        Model.SetText(F::BirthTime, "9:5:7");
        Activate(150, 55);
        // Hooked last, so that filling and activating the model leave nothing in Changes and a
        // test sees just the reports its own edits cause.
        Model.OnFieldChanged([this](F field) { Changes.push_back(field); });
    }
    // Takes int so that the case tables can hold plain numbers. They are narrowed to 16 bits here,
    // so a start value must lie within -32768 to 32767.
    void Activate(int price, int rate) {
        Model.SetPrice(static_cast<std::int16_t>(price));
        Model.SetTaxRate(static_cast<std::int16_t>(rate));
        Model.Activate();
    }
    // Messages pile up over several calls within a test. An EInvalidField is not caught here and
    // passes on to the caller.
    bool Ok() {
        return Model.Validate([this](const std::string& text) { Messages.push_back(text); });
    }

    TEditModel Model;
    std::vector<F> Changes;
    std::vector<std::string> Messages;
};

// The price counts hundredths and the rate tenths of a percent, so 150 shows as $1.50 and 55 as
// 5.5%. The mask pads one-digit parts with a blank, which turns 7/4/1995 into " 7/ 4/1995".
TEST_F(EditModelTest, ActivationShowsPriceAndRateAndClearsTheFlag) {
    EXPECT_EQ(Model.Text(F::Price), "$1.50");
    EXPECT_EQ(Model.Text(F::TaxRate), "5.5%");
    EXPECT_EQ(Model.SavedDateText(), " 7/ 4/1995");
    EXPECT_EQ(Model.SavedTimeText(), " 9: 5: 7");
    EXPECT_FALSE(Model.Changed());
}

TEST_F(EditModelTest, OkAtOnceClosesUnchanged) {
    EXPECT_TRUE(Ok());
    EXPECT_FALSE(Model.Changed());
    EXPECT_TRUE(Messages.empty());
}

struct StepCase {
    int Start;
    int Step;
    int Result;
    const char* Text;
};

// A step that would cross its bound is dropped whole, not cut down to the bound: 32700 + 100 =
// 32800 exceeds 32767, so the price stays 32700, and 99 - 100 leaves 99. Landing exactly on a
// bound is allowed, as 32667 + 100 does. The last case shows that an upward step is not held to
// the lower bound, for -5 may climb to -4.
TEST_F(EditModelTest, PriceStepsStopAtTheirBounds) {
    const StepCase cases[] = {
        {0, -1, 0, "$0.00"},
        {0, -100, 0, "$0.00"},
        {32767, 1, 32767, "$327.67"},
        {32667, 100, 32767, "$327.67"},
        {32700, 100, 32700, "$327.00"},
        {99, -100, 99, "$0.99"},
        {100, -100, 0, "$0.00"},
        {150, 1, 151, "$1.51"},
        {150, -1, 149, "$1.49"},
        {-5, 1, -4, "-$0.04"},
    };
    for (const StepCase& c : cases) {
        Activate(c.Start, 55);
        Model.StepPrice(c.Step);
        EXPECT_EQ(Model.Price(), c.Result) << c.Step << " from " << c.Start;
        EXPECT_EQ(Model.Text(F::Price), c.Text) << c.Step << " from " << c.Start;
        EXPECT_EQ(Model.Changed(), c.Result != c.Start) << c.Step << " from " << c.Start;
    }
}

// The bound of 1000 stops steps up only. A rate that already lies above it, such as 1005, is shown
// as it is, refuses to rise and can still go down to 1004.
TEST_F(EditModelTest, RateStepsStopAtTheirBounds) {
    const StepCase cases[] = {
        {1000, 1, 1000, "100.0%"}, {1005, 1, 1005, "100.5%"}, {1005, -1, 1004, "100.4%"},
        {0, -1, 0, "0.0%"},        {55, 1, 56, "5.6%"},       {55, -1, 54, "5.4%"},
    };
    for (const StepCase& c : cases) {
        Activate(150, c.Start);
        Model.StepTaxRate(c.Step);
        EXPECT_EQ(Model.TaxRate(), c.Result) << c.Step << " from " << c.Start;
        EXPECT_EQ(Model.Text(F::TaxRate), c.Text) << c.Step << " from " << c.Start;
        EXPECT_EQ(Model.Changed(), c.Result != c.Start) << c.Step << " from " << c.Start;
    }
}

TEST_F(EditModelTest, AStepReplacesTypedText) {
    Model.SetText(F::Price, "abc");
    EXPECT_TRUE(Model.Changed());
    EXPECT_EQ(Model.Price(), 150);

    Activate(0, 55);
    Model.SetText(F::Price, "abc");
    // Typing has just raised the flag. Lowering it here proves that the refused step raises it
    // again by putting "$0.00" in place of "abc".
    Model.ClearChanged();
    Model.StepPrice(-1); // not taken, but the text is the price's again
    EXPECT_EQ(Model.Text(F::Price), "$0.00");
    EXPECT_TRUE(Model.Changed());
}

// Value is in the model's own units, hundredths for the price and tenths of a percent for the
// rate. -1 can mark a refusal because no accepted text reads as a negative number.
struct TypedCase {
    F Field;
    const char* Text;
    int Value; ///< -1: refused
};

// The sign and outer blanks may be left out or added, but the other field's sign is refused.
// "327.68" would be 32768, one more than the price can hold, and "100.1" would be 1001, one above
// the rate's bound. A digit finer than the unit, as in "2.505" or "5.55", is refused and not
// rounded.
TEST_F(EditModelTest, TypedPriceAndRateAreReadAtOkWithinTheStepsRange) {
    const TypedCase cases[] = {
        {F::Price, "$327.67", 32767}, {F::Price, "327.68", -1},   {F::Price, "$0.00", 0},
        {F::Price, "0", 0},           {F::Price, "-0.01", -1},    {F::Price, "-$1.00", -1},
        {F::Price, "2.5", 250},       {F::Price, " $2.50 ", 250}, {F::Price, "2.505", -1},
        {F::Price, "", -1},           {F::Price, "abc", -1},      {F::Price, "1.50%", -1},
        {F::TaxRate, "100.0%", 1000}, {F::TaxRate, "100.1", -1},  {F::TaxRate, "0%", 0},
        {F::TaxRate, "-0.1%", -1},    {F::TaxRate, "7", 70},      {F::TaxRate, " 7.5 ", 75},
        {F::TaxRate, "5.55", -1},     {F::TaxRate, "", -1},       {F::TaxRate, "$5", -1},
    };
    for (const TypedCase& c : cases) {
        Activate(150, 55);
        Model.SetText(c.Field, c.Text);
        const std::string name = c.Field == F::Price ? "price" : "tax rate";
        if (c.Value < 0) {
            try {
                // Written as try and catch rather than EXPECT_THROW because the field and the
                // message of the exception are checked too. The line after the call is reached
                // only if the text was wrongly accepted.
                Ok();
                ADD_FAILURE() << "read \"" << c.Text << '"';
            } catch (const EInvalidField& e) {
                EXPECT_EQ(e.Field, c.Field) << c.Text;
                EXPECT_EQ(e.Message(), "'" + std::string(c.Text) + "' is not a valid " + name);
            }
            EXPECT_EQ(Model.Price(), 150) << c.Text;
            EXPECT_EQ(Model.TaxRate(), 55) << c.Text;
            EXPECT_EQ(Model.Text(c.Field), c.Text); // left for the user to mend
        } else {
            EXPECT_TRUE(Ok()) << c.Text;
            EXPECT_EQ(c.Field == F::Price ? Model.Price() : Model.TaxRate(), c.Value) << c.Text;
            // The field that was not typed into must still hold the number it was activated with,
            // 55 for the rate or 150 for the price.
            EXPECT_EQ(c.Field == F::Price ? Model.TaxRate() : Model.Price(),
                      c.Field == F::Price ? 55 : 150)
                << c.Text;
        }
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(EditModelTest, ATypedValueIsAChangeWhereItDiffers) {
    Model.SetText(F::Price, "1.5"); // $1.50 as it was
    Model.SetText(F::TaxRate, "5.5");
    // Typing "1.5" over "$1.50" raised the flag as a change of text. With the flag lowered, only a
    // differing number found at OK can raise it: 1.5 reads as 150 and changes nothing, while 8
    // reads as 80 against 55.
    Model.ClearChanged();
    EXPECT_TRUE(Ok());
    EXPECT_FALSE(Model.Changed());

    Model.SetText(F::TaxRate, "8");
    Model.ClearChanged();
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Model.TaxRate(), 80);
    EXPECT_TRUE(Model.Changed());
}

TEST_F(EditModelTest, AStepEndsTheTypedText) {
    Model.SetText(F::Price, "2.50");
    Model.StepPrice(+1); // from the working price, which typing does not touch
    EXPECT_EQ(Model.Text(F::Price), "$1.51");
    Model.SetText(F::TaxRate, "abc");
    Model.StepTaxRate(-1);
    // OK succeeds although "abc" was typed, because the step wrote "5.4%" over it and left no
    // typed text to read.
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Model.Price(), 151);
    EXPECT_EQ(Model.TaxRate(), 54);

    // Nor does a typed text outlast the showing.
    Model.SetText(F::Price, "abc");
    Activate(150, 55);
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Model.Price(), 150);
}

// 1995 is no leap year, so the first OK stops at the date and never gets to the price. That
// failure puts the saved date back, so the second OK passes the date check and throws for "abc".
// The third reads "3" as 300.
TEST_F(EditModelTest, TheDateCheckComesFirstAndATypedTextLaterStillCounts) {
    Model.SetText(F::BirthDate, " 2/29/1995");
    Model.SetText(F::Price, "abc");
    EXPECT_FALSE(Ok());
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_THROW(Ok(), EInvalidField);
    Model.SetText(F::Price, "3");
    EXPECT_TRUE(Ok());
    EXPECT_EQ(Model.Price(), 300);
}

TEST_F(EditModelTest, AnEditedStatusTextMustNameAStatus) {
    const struct {
        const char* Text;
        bool Reads;
    } cases[] = {
        {"dead", true}, {" GONE ", true}, {"aLiVe", true},     {"Dead ", true},
        {"", false},    {"   ", false},   {"deceased", false}, {"d ead", false},
    };
    for (const auto& c : cases) {
        // Activate takes the status text left by the case before as the shown one, and a shown
        // text is not read at OK. Neighbouring cases must therefore differ in their text, or a
        // word that should be refused would pass.
        Activate(150, 55);
        Model.SetText(F::Status, c.Text);
        if (c.Reads) {
            EXPECT_TRUE(Ok()) << '"' << c.Text << '"';
        } else {
            try {
                Ok();
                ADD_FAILURE() << "read \"" << c.Text << '"';
            } catch (const EInvalidField& e) {
                EXPECT_EQ(e.Field, F::Status);
                EXPECT_EQ(e.Message(), "'" + std::string(c.Text) + "' is not a valid status");
            }
        }
    }
}

TEST_F(EditModelTest, AStatusTextLeftAsItWasShownIsNotRead) {
    // An odd status byte shows no word; its entry must still take other edits.
    Model.SetText(F::Status, "");
    Activate(150, 55);
    Model.SetText(F::Name, "Rex II");
    EXPECT_FALSE(Model.StatusEdited());
    EXPECT_TRUE(Ok());

    // Whether the status counts as edited depends on comparing the text with the shown one, not on
    // whether it was ever touched.
    Model.SetText(F::Status, "x"); // and back again
    Model.SetText(F::Status, "");
    EXPECT_FALSE(Model.StatusEdited());
    EXPECT_TRUE(Ok());
}

TEST_F(EditModelTest, OnlyADifferentContentIsAChange) {
    Model.SetText(F::Name, "Rex");
    Model.SetText(F::BirthDate, "7/4/1995"); // the same text once in its mask
    Model.SetValue(F::Actual, 1);
    Model.SetValue(F::Calc, -5); // shown as the nearer bound, 1
    EXPECT_FALSE(Model.Changed());
    EXPECT_TRUE(Changes.empty());

    // 20000 is held to the upper bound of 10000. Since the calls above reported nothing, this one
    // must be the single entry in Changes.
    Model.SetValue(F::Calc, 20000);
    EXPECT_EQ(Model.Value(F::Calc), 10000);
    EXPECT_TRUE(Model.Changed());
    EXPECT_EQ(Changes, std::vector<F>{F::Calc});
}

TEST_F(EditModelTest, EveryFieldReportsItsChange) {
    const std::function<void()> edits[] = {
        [&] { Model.SetText(F::Name, "Rex II"); },
        [&] { Model.SetText(F::Source, "Zoo"); },
        [&] { Model.SetText(F::BirthDate, "12/25/1995"); },
        [&] { Model.SetText(F::BirthTime, "10:0:0"); },
        [&] { Model.SetValue(F::Actual, 2); },
        [&] { Model.SetValue(F::Calc, 3); },
        [&] { Model.SetText(F::TaxRate, "x"); },
        [&] { Model.SetText(F::Status, "dead"); },
        [&] { Model.PickStatus("Alive"); }, // a pick counts even when the text stays
    };
    int n = 0;
    for (const auto& edit : edits) {
        // The edits share one model and build on each other, so each has to differ from what the
        // earlier ones left. Lowering the flag in between makes it speak for one edit alone.
        Model.ClearChanged();
        edit();
        EXPECT_TRUE(Model.Changed()) << "edit " << n++;
    }
}

TEST_F(EditModelTest, FailedCheckRestoresDateAndTimeOnly) {
    Model.SetText(F::Name, "Rex II");
    Model.SetValue(F::Actual, 7);
    Model.SetText(F::BirthDate, " 2/29/1995");
    Model.SetText(F::BirthTime, "25:00:00");
    // With the flag down before the check, the true value at the end can come only from the check
    // putting the saved date and time back.
    Model.ClearChanged();

    EXPECT_FALSE(Ok());
    EXPECT_EQ(Messages, std::vector<std::string>{"You entered an invalid date or time."});
    EXPECT_EQ(Model.Text(F::BirthDate), " 7/ 4/1995");
    EXPECT_EQ(Model.Text(F::BirthTime), " 9: 5: 7");
    EXPECT_EQ(Model.Text(F::Name), "Rex II");
    EXPECT_EQ(Model.Value(F::Actual), 7);
    EXPECT_TRUE(Model.Changed()); // the restored texts differ
}

TEST_F(EditModelTest, EmptyDateOrTimeFailsTheCheck) {
    Model.SetText(F::BirthDate, "");
    EXPECT_FALSE(Ok());
    // The failed check above restored the date, so this second failure is due to the empty time
    // alone.
    Model.SetText(F::BirthTime, "");
    EXPECT_FALSE(Ok());
    EXPECT_EQ(Messages.size(), 2u);
}

TEST_F(EditModelTest, CancelClearsTheFlagAndCloseKeepsIt) {
    Model.SetText(F::Name, "Rex II");
    EXPECT_TRUE(Model.Changed()); // the close command leaves the flag as it is
    Model.ClearChanged();
    EXPECT_FALSE(Model.Changed());
}

// Uses no fixture, as it looks at a model that was neither filled nor activated. The empty masks
// keep their separators and show blanks for digits, and both numbers start at 1, their lower
// bound.
TEST(EditModel, StartsLikeTheDialog) {
    TEditModel model;
    EXPECT_EQ(model.Text(F::BirthDate), "  /  /    ");
    EXPECT_EQ(model.Text(F::BirthTime), "  :  :  ");
    EXPECT_EQ(model.Text(F::Status), "Alive");
    EXPECT_EQ(model.Value(F::Actual), 1);
    EXPECT_EQ(model.Value(F::Calc), 1);
    EXPECT_FALSE(model.Changed());
}

} // namespace
} // namespace furwatch
