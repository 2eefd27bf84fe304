// export, import and calendar as commands: choosing the list, the import's checks and
// messages, and that a failed import writes nothing.

#include "cli/options.h"
#include "core/pettable.h"

#include "clitest.h"

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;
using test::RunLine;
using test::TRun;

const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";
const std::vector<std::string> GoodRow = {"Rex", "Shop", "Alive", "2000-01-01T12:00:00.000",
                                          "1",   "1",    "1.50",  "5.5"};

std::string Row(std::size_t column = 0, const std::string& value = "Rex") {
    std::string row;
    for (std::size_t k = 0; k < GoodRow.size(); ++k)
        row += (k ? "," : "") + (k == column ? value : GoodRow[k]);
    return row + "\r\n";
}

// The number of events libical reads from a calendar; -1 when it reads none.
int EventCount(const std::string& calendar) {
    icalcomponent* root = icalparser_parse_string(calendar.c_str());
    if (!root)
        return -1;
    const int count = icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT);
    icalcomponent_free(root);
    return count;
}

// The UIDs of a calendar's events, in order.
std::vector<std::string> Uids(const std::string& calendar) {
    std::vector<std::string> uids;
    icalcomponent* root = icalparser_parse_string(calendar.c_str());
    for (icalcomponent* e = root ? icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT)
                                 : nullptr;
         e; e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        uids.emplace_back(icalcomponent_get_uid(e));
    if (root)
        icalcomponent_free(root);
    return uids;
}

// Gives std::cin the bytes of `text` until the object goes.
class TStandardInput {
public:
    explicit TStandardInput(const std::string& text) : Buffer(text) {
        Before = std::cin.rdbuf(&Buffer);
    }
    ~TStandardInput() {
        std::cin.rdbuf(Before);
        std::cin.clear();
    }
    TStandardInput(const TStandardInput&) = delete;
    TStandardInput& operator=(const TStandardInput&) = delete;

private:
    std::stringbuf Buffer;
    std::streambuf* Before;
};

class ExchangeTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return Dir.File(name); }
    std::string Csv(const std::string& name, const std::string& text) const {
        furwatch::test::WriteAll(File(name), {text.begin(), text.end()});
        return File(name);
    }
    TRun Import(const std::string& csv, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"import", csv, "-o", File("out.pet")};
        args.insert(args.end(), more.begin(), more.end());
        return RunLine(args);
    }
    bool Written() const { return std::filesystem::exists(File("out.pet")); }

    // Runs `command` with each way of naming the list, in a folder whose ./pet.dat records
    // pets.pet (Rex), beside other.pet (Tom, Ann) and other.dat that records it: the
    // settings' own, other settings, a LIST, and a LIST that wins over the settings. Runs 1
    // and 2 pick other.pet.
    std::vector<TRun> RunEachChoice(const std::string& command) const {
        test::WritePets(File("pets.pet"), {Pet("Rex", At(1990, 3, 10, 8))});
        test::WritePets(File("other.pet"),
                        {Pet("Tom", At(1991, 4, 1)), Pet("Ann", At(1992, 5, 2))});
        test::WriteSettings(File("pet.dat"), test::Recording(File("pets.pet")));
        test::WriteSettings(File("other.dat"), test::Recording(File("other.pet")));
        const test::TWorkingDir here(Dir.Path());
        std::vector<TRun> runs;
        for (const std::vector<std::string>& choice : std::vector<std::vector<std::string>>{
                 {},
                 {"--settings", File("other.dat")},
                 {File("other.pet")},
                 {"--settings", File("other.dat"), File("pets.pet")}}) {
            std::vector<std::string> args = {command};
            args.insert(args.end(), choice.begin(), choice.end());
            runs.push_back(RunLine(args));
        }
        return runs;
    }

    furwatch::test::TTempDir Dir;
};

TEST_F(ExchangeTest, ExportChoosesTheListAsListDoes) {
    const std::string rex = "Rex,Shop,Alive,1990-03-10T08:00:00.000,1,1,1.50,5.5\r\n";
    const std::string tom = "Tom,Shop,Alive,1991-04-01T00:00:00.000,1,1,1.50,5.5\r\n";
    const std::string ann = "Ann,Shop,Alive,1992-05-02T00:00:00.000,1,1,1.50,5.5\r\n";
    const std::vector<TRun> runs = RunEachChoice("export");
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].Code, 0) << runs[k].Err;
        EXPECT_EQ(runs[k].Out, Header + (k == 1 || k == 2 ? tom + ann : rex));
    }
}

TEST_F(ExchangeTest, ExportThenImportGivesBackTheSameListFile) {
    const std::vector<TPet> pets = {
        Pet("Rex, \"the\"\ndog", At(1990, 3, 10, 8)),
        Pet("\xE9\x80\x81", -2.5, psDead),
        {std::string(255, 'x'), "", static_cast<TPetStatus>(7), At(2000, 2, 29), -1, 2, -5, 1000}};
    test::WritePets(File("pets.pet"), pets);
    const TRun exported = RunLine({"export", File("pets.pet")});
    ASSERT_EQ(exported.Code, 0) << exported.Err;
    const TRun imported = Import(Csv("pets.csv", exported.Out));
    EXPECT_EQ(imported.Code, 0) << imported.Err;
    EXPECT_EQ(imported.Out + imported.Err, "");
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), furwatch::test::ReadAll(File("pets.pet")));
}

TEST_F(ExchangeTest, ImportReadsStandardInput) {
    const TStandardInput input("\xEF\xBB\xBF" + Header + Row() + Row(0, "Tom"));
    const TRun run = RunLine({"import", "-", "-o", File("out.pet")});
    EXPECT_EQ(run.Code, 0) << run.Err;
    auto state = std::make_unique<TState>();
    LoadPets(*state, File("out.pet"));
    ASSERT_EQ(state->PetCount, 2);
    EXPECT_EQ(state->Pets[2].Name, "Tom");
}

TEST_F(ExchangeTest, ImportReadsWhatASpreadsheetSaves) {
    // A byte order mark, CRLF, every field quoted, a line break and a comma inside fields.
    const std::string csv = "\xEF\xBB\xBF\"name\",\"source\",\"status\",\"birth\",\"actual\","
                            "\"calc\",\"price\",\"tax_rate\"\r\n"
                            "\"Rex\",\"Shop, Main St.\",\"Alive\",\"1990-03-10T08:00:00.000\","
                            "\"1\",\"1\",\"1.50\",\"5.5\"\r\n"
                            "\"Two\r\nlines\",\"\"\"Quoted\"\"\",\"Dead\",\"1991-04-01T00:00\","
                            "\"2\",\"3\",\"12\",\"7\"\r\n";
    const TRun run = Import(Csv("sheet.csv", csv));
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::vector<TPet> expected = {
        {"Rex", "Shop, Main St.", psAlive, At(1990, 3, 10, 8), 1, 1, 150, 55},
        {"Two\r\nlines", "\"Quoted\"", psDead, At(1991, 4, 1), 2, 3, 1200, 70}};
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), furwatch::test::ListFileBytes(expected));
}

TEST_F(ExchangeTest, ImportReplacesAnExistingListOnlyWithForce) {
    const std::string csv = Csv("in.csv", Header + Row());
    test::WritePets(File("out.pet"), {Pet("Old", At(1980, 1, 1))});
    const std::vector<std::uint8_t> before = furwatch::test::ReadAll(File("out.pet"));
    const TRun refused = Import(csv);
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err,
              "furwatch-cli: '" + File("out.pet") + "' exists; --force replaces it.\n");
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), before);

    const TRun forced = Import(csv, {"--force"});
    EXPECT_EQ(forced.Code, 0) << forced.Err;
    EXPECT_NE(furwatch::test::ReadAll(File("out.pet")), before);
    // --force with a faulty CSV still leaves the old list alone.
    test::WritePets(File("out.pet"), {Pet("Old", At(1980, 1, 1))});
    EXPECT_EQ(Import(Csv("bad.csv", Header + Row(2, "Lost")), {"--force"}).Code, 1);
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), before);
}

TEST_F(ExchangeTest, ImportNamesTheFirstFaultAndWritesNothing) {
    std::string rows201 = Header;
    for (int k = 0; k < 201; ++k)
        rows201 += Row();
    const std::string header7 = "name,source,status,birth,actual,calc,price\r\n";
    struct Case {
        std::string Csv;
        std::string Where; // LINE: COLUMN: reason
    };
    const Case cases[] = {
        {"", "1: header: missing; the first line names the columns"},
        {"\xEF\xBB\xBF", "1: header: missing; the first line names the columns"},
        {"name,source,status,birth,actual,calc,price,tax_rate,colour\r\n",
         "1: colour: not a column of the list"},
        {"name,source,status,Birth,actual,calc,price,tax_rate\r\n",
         "1: Birth: not a column of the list"},
        {"name,source,status,birth,actual,\"ca\nlc\",price,tax_rate\r\n",
         "1: field 6: not a column of the list"},
        {"name,name,status,birth,actual,calc,price,tax_rate\r\n",
         "1: name: named twice in the header"},
        {header7, "1: tax_rate: missing from the header"},
        {Header + "Rex,Shop,Alive\r\n", "2: row: 3 fields where the header has 8"},
        {Header + Row() + Row() + "," + Row(), "4: row: 9 fields where the header has 8"},
        {rows201, "202: row: more than 200 rows; a list holds at most 200"},
        {Header + Row(0, "Snow\xE2\x98\x83"), "2: name: not UTF-8 text that Windows-1252 can hold"},
        {Header + Row(1, "Bad\xFF"), "2: source: not UTF-8 text that Windows-1252 can hold"},
        {Header + Row(0, std::string(256, 'x')), "2: name: longer than 255 characters"},
        {Header + Row(1,
                      [] {
                          std::string e;
                          for (int k = 0; k < 256; ++k)
                              e += "\xC3\xA9";
                          return e;
                      }()),
         "2: source: longer than 255 characters"},
        {Header + Row(2, "alive"),
         "2: status: not Alive, Dead, Gone or a whole number from 0 to 255"},
        {Header + Row(2, "256"),
         "2: status: not Alive, Dead, Gone or a whole number from 0 to 255"},
        {Header + Row(2, "-1"), "2: status: not Alive, Dead, Gone or a whole number from 0 to 255"},
        {Header + Row(3, "2001-02-29T00:00"),
         "2: birth: not a date and time YYYY-MM-DDTHH:MM:SS.mmm of years 1 to 9999, nor raw: "
         "and 16 hexadecimal digits"},
        {Header + Row(3, "0000-01-01T00:00:00.000"),
         "2: birth: not a date and time YYYY-MM-DDTHH:MM:SS.mmm of years 1 to 9999, nor raw: "
         "and 16 hexadecimal digits"},
        {Header + Row(3, "raw:00000000114826"),
         "2: birth: not a date and time YYYY-MM-DDTHH:MM:SS.mmm of years 1 to 9999, nor raw: "
         "and 16 hexadecimal digits"},
        {Header + Row(4, "1.0"), "2: actual: not a whole number"},
        {Header + Row(5, "32768"), "2: calc: outside -32768 to 32767"},
        {Header + Row(4, "-99999999999999999999"), "2: actual: outside -32768 to 32767"},
        {Header + Row(6, "1.505"), "2: price: not an amount of dollars such as 1.50, 2 or -0.05"},
        {Header + Row(6, "$1.50"), "2: price: not an amount of dollars such as 1.50, 2 or -0.05"},
        {Header + Row(6, "1."), "2: price: not an amount of dollars such as 1.50, 2 or -0.05"},
        {Header + Row(6, "327.68"), "2: price: outside -327.68 to 327.67"},
        {Header + Row(7, "5.55"), "2: tax_rate: not a percentage such as 5.5, 7 or -0.5"},
        {Header + Row(7, "-3276.9"), "2: tax_rate: outside -3276.8 to 3276.7"},
        {Header + Row() + Row(0, "Re\"x"), "3: name: a quote inside an unquoted field"},
        {Header + Row(1, "\"Shop\"s"), "2: source: text follows the closing quote"},
        {Header + Row() + Row(0, "\"Rex\r\nand more"), "3: name: the quoted field is not closed"},
        {Header + "Rex\r" + Row(), "2: name: a carriage return outside quotes"},
    };
    for (const Case& c : cases) {
        const std::string csv = Csv("in.csv", c.Csv);
        const TRun run = Import(csv);
        EXPECT_EQ(run.Code, 1) << c.Where;
        EXPECT_EQ(run.Err, "furwatch-cli: " + csv + ":" + c.Where + ".\n");
        EXPECT_FALSE(Written()) << c.Where;
    }
    // Standard input is named "-".
    const TStandardInput input(Header + Row(4, "x"));
    EXPECT_EQ(RunLine({"import", "-", "-o", File("out.pet")}).Err,
              "furwatch-cli: -:2: actual: not a whole number.\n");
    EXPECT_FALSE(Written());
}

TEST_F(ExchangeTest, ImportUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import", "in.csv"},
                                               {"import", "-o", "out.pet"},
                                               {"import", "a.csv", "b.csv", "-o", "out.pet"},
                                               {"export", "-o", "out.pet"},
                                               {"calendar", "--force"}}) {
        const TRun run = RunLine(args);
        EXPECT_EQ(run.Code, 2) << args[1];
        EXPECT_NE(run.Err.find("--help"), std::string::npos);
    }
}

TEST_F(ExchangeTest, ImportNeverWritesOnFailureWhateverTheBytes) {
    std::mt19937_64 random(2026);
    const std::string good = Header + Row() + Row(0, "\"A,\"\"b\"\"\"");
    int failed = 0;
    for (int k = 0; k < 1500; ++k) {
        std::string bytes = k % 3 == 0 ? std::string() : good;
        const int edits = static_cast<int>(random() % 6) + 1;
        for (int e = 0; e < edits; ++e) {
            const auto c = static_cast<char>(random() % 4 ? ",\"\r\n.-9T"[random() % 9] : random());
            const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
            if (bytes.empty() || random() % 2)
                bytes.insert(at, 1, c);
            else
                bytes[at] = c;
        }
        std::filesystem::remove(File("out.pet"));
        const TRun run = Import(Csv("in.csv", bytes));
        ASSERT_TRUE(run.Code == 0 || run.Code == 1) << run.Err;
        if (run.Code != 0) {
            ++failed;
            ASSERT_FALSE(Written()) << run.Err;
            ASSERT_EQ(run.Err.rfind("furwatch-cli: " + File("in.csv") + ":", 0), 0u) << run.Err;
            ASSERT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
    }
    EXPECT_GT(failed, 500);
}

TEST_F(ExchangeTest, CalendarChoosesTheListAsListDoes) {
    const std::vector<TRun> runs = RunEachChoice("calendar");
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].Code, 0) << runs[k].Err;
        EXPECT_EQ(EventCount(runs[k].Out), k == 1 || k == 2 ? 2 : 1);
    }
}

TEST_F(ExchangeTest, CalendarUidsSurviveADeletionAndAReorder) {
    const TPet rex = Pet("Rex", At(1990, 3, 10)), tom = Pet("Tom", At(1991, 4, 1));
    const TPet copy = Pet("New", At(2026, 3, 10, 14));
    const auto uids = [this](const std::vector<TPet>& pets) {
        test::WritePets(File("pets.pet"), pets);
        return Uids(RunLine({"calendar", File("pets.pet")}).Out);
    };
    const std::vector<std::string> before = uids({rex, copy, tom, copy});
    ASSERT_EQ(before.size(), 4u);
    EXPECT_NE(before[1], before[3]);
    EXPECT_EQ(uids({copy, tom, copy}), (std::vector<std::string>{before[1], before[2], before[3]}));
    EXPECT_EQ(uids({tom, copy, rex}), (std::vector<std::string>{before[2], before[1], before[0]}));
}

TEST_F(ExchangeTest, HelpDescribesTheExchangeCommands) {
    const TRun help = RunLine({"--help"});
    for (const char* usage :
         {"export [--settings FILE | --user-settings] [LIST]", "import CSV -o LIST [--force]",
          "calendar [--settings FILE | --user-settings] [LIST]", "-o LIST", "--force"})
        EXPECT_NE(help.Out.find(usage), std::string::npos) << usage;
}

TEST_F(ExchangeTest, CalendarTellsOfEntriesWithoutADateAndGoesOn) {
    test::WritePets(File("pets.pet"),
                    {Pet("Unborn", -1.0), Pet("Rex", At(1990, 3, 10)), Pet("Gone", -1.0, psGone)});
    const TRun run = RunLine({"calendar", File("pets.pet")});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "furwatch-cli: entry 1 (Unborn) left out: its birth date is no date.\n");
    EXPECT_EQ(EventCount(run.Out), 1);
}

} // namespace
} // namespace furwatch::cli
