// export, import and calendar as commands: choosing the list, the import's checks and
// messages, and that a failed import writes nothing.

#include "cli/importcommand.h"
#include "cli/options.h"
#include "core/error.h"
#include "core/pettable.h"
#include "support/failingfilesystem.h"

#include "clitest.h"
#include "support/failingfilesystem.h"

#include <gtest/gtest.h>

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;
using test::RunLine;
using test::TRun;

// The header as export writes it, with the line end in CR LF.
const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";
// A row that import accepts, in the order of Header. Tests change one field at a time, so a
// refusal can be put down to that field.
const std::vector<std::string> GoodRow = {"Rex", "Shop", "Alive", "2000-01-01T12:00:00.000",
                                          "1",   "1",    "1.50",  "5.5"};

// Used with UTF-8 text of several bytes a character, which std::string(n, c) cannot repeat.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int k = 0; k < times; ++k)
        repeated += text;
    return repeated;
}

// GoodRow as a CSV line with the field at `column`, counted from 0, replaced by `value`. The value
// goes in as it stands, so a caller that wants quotes writes them itself. Without arguments this
// is the good row.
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
    // Counted before the tree is freed, since the components go with their root.
    const int count = icalcomponent_count_components(root, ICAL_VEVENT_COMPONENT);
    icalcomponent_free(root);
    return count;
}

// The UIDs of a calendar's events, in order.
std::vector<std::string> Uids(const std::string& calendar) {
    // Empty when the calendar cannot be parsed. The texts are copied into strings while the tree
    // that owns them still exists.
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

// The host's files, with a standard input that gives the bytes of `text` a few at a time and
// then ends, or fails with `error` where that is set.
class TStandardInput final : public TFileSystem {
public:
    // An `error` of 0 means that the input ends normally; any other value is the errno of the
    // fault that follows the text.
    explicit TStandardInput(std::string text, int error = 0)
        : Text(std::move(text)), Error(error) {}
    // Takes the place of the host's read for descriptor 0 only, so files are read as usual through
    // the same object.
    long Read(int fd, void* buffer, std::size_t count) override {
        if (fd != STDIN_FILENO)
            return TFileSystem::Read(fd, buffer, count);
        // The fault comes only after all bytes are handed over, so the reader already holds
        // complete rows when it meets the error.
        if (Text.empty() && Error != 0) {
            errno = Error;
            return -1;
        }
        // At most 20 bytes a call, so rows are split across reads and the caller must go on until
        // it gets 0. Once Text is empty n is 0, which reads as the end of the input.
        const std::size_t n = std::min<std::size_t>({count, Text.size(), 20});
        Text.copy(static_cast<char*>(buffer), n);
        Text.erase(0, n);
        return static_cast<long>(n);
    }

private:
    // What has not been read yet; Read removes bytes from its front.
    std::string Text;
    int Error;
};

// Runs the exchange commands on files in a folder of their own. Imports go to out.pet there, so
// whether that file exists, and with which bytes, tells what an import did.
class ExchangeTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return Dir.File(name); }
    // Writes the bytes as they are, with no change of line ends or encoding, and returns the path.
    std::string Csv(const std::string& name, const std::string& text) const {
        furwatch::test::WriteAll(File(name), {text.begin(), text.end()});
        return File(name);
    }
    // Imports to out.pet with `more` put after the usual arguments. Without --force among them
    // this fails when out.pet is already there.
    TRun Import(const std::string& csv, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"import", csv, "-o", File("out.pet")};
        args.insert(args.end(), more.begin(), more.end());
        return RunLine(args);
    }
    bool Written() const { return std::filesystem::exists(File("out.pet")); }
    // Imports `csv` quietly, replacing out.pet, and checks that out.pet then holds `pets`.
    void ExpectImported(const std::string& csv, const std::vector<TPet>& pets) const {
        // --force lets a test call this several times, as the second call finds the out.pet of the
        // first.
        const TRun run = Import(Csv("sheet.csv", csv), {"--force"});
        ASSERT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out + run.Err, "");
        // Compares whole files, so stray bytes outside the fields would show as well.
        EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), furwatch::test::ListFileBytes(pets));
    }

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
        // The run without arguments finds its settings only through ./pet.dat, so the folder must
        // be the working directory during all four runs.
        const test::TWorkingDir here(Dir.Path());
        std::vector<TRun> runs;
        // The order is part of the contract: callers tell the runs apart by index. Run 3 names
        // both other.dat and pets.pet and must give Rex, as run 0 does.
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

// Runs 1 and 2 read other.pet with its two entries, runs 0 and 3 read pets.pet. Price 150 is in
// cents and appears as 1.50; TaxRate 55 is in tenths of a percent and appears as 5.5.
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

TEST_F(ExchangeTest, ExportWritesNamesThatReadAsFormulasExactly) {
    // A spreadsheet takes these for formulas; the README warns of it, and export stays
    // lossless rather than quote or prefix them.
    std::vector<TPet> pets;
    for (const std::string name : {"=1+1", "+49 30 1234", "-5 kg", "@home"})
        pets.push_back(Pet(name, At(1990, 3, 10, 8)));
    // This source holds quotes, so CSV has to quote the field and double them. The names beside it
    // need no quotes and get none.
    pets[1].Source = "=HYPERLINK(\"x\")";
    test::WritePets(File("pets.pet"), pets);
    const TRun exported = RunLine({"export", File("pets.pet")});
    ASSERT_EQ(exported.Code, 0) << exported.Err;
    const std::string rest = ",Alive,1990-03-10T08:00:00.000,1,1,1.50,5.5\r\n";
    EXPECT_EQ(exported.Out, Header + "=1+1,Shop" + rest + "+49 30 1234,\"=HYPERLINK(\"\"x\"\")\"" +
                                rest + "-5 kg,Shop" + rest + "@home,Shop" + rest);
    // Reading the sheet back must restore the very bytes of the list file, which would fail had
    // export put anything before the signs.
    ASSERT_EQ(Import(Csv("pets.csv", exported.Out)).Code, 0);
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), furwatch::test::ReadAll(File("pets.pet")));
}

// The entries are at the edges of what a list holds: a line break in a name, the byte 0x81 that
// Windows-1252 gives no character, a negative birth date with a fraction, a name of 255
// characters, an empty source, status 7, and negative numbers. Each must survive the way through
// text and back.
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

// The byte order mark must not become part of the first column's name, and rows must hold together
// although the input arrives in pieces of 20 bytes.
TEST_F(ExchangeTest, ImportReadsStandardInput) {
    TStandardInput input("\xEF\xBB\xBF" + Header + Row() + Row(0, "Tom"));
    const TRun run = RunLine({"import", "-", "-o", File("out.pet")}, nullptr, input);
    EXPECT_EQ(run.Code, 0) << run.Err;
    auto state = std::make_unique<TState>();
    LoadPets(*state, File("out.pet"), HostFileSystem());
    // Entries in the loaded state count from 1, so Tom, the second row, is Pets[2].
    ASSERT_EQ(state->PetCount, 2);
    EXPECT_EQ(state->Pets[2].Name, "Tom");
}

// With `-o -` the bytes of the list file are the output, so nothing else may be printed there.
TEST_F(ExchangeTest, ImportToMinusWritesTheListToStandardOutput) {
    const std::string csv = Csv("sheet.csv", Header + Row() + Row(0, "Tom"));
    // Were `-` taken as a file name, the file would land in this folder, where the last check
    // looks for it.
    const test::TWorkingDir here(Dir.Path());
    const TRun run = RunLine({"import", csv, "-o", "-"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    TPet rex = Pet("Rex", At(2000, 1, 1, 12));
    TPet tom = rex;
    tom.Name = "Tom";
    const std::vector<std::uint8_t> list = furwatch::test::ListFileBytes({rex, tom});
    // EXPECT_TRUE keeps the binary content out of a failure message, which gives the size instead.
    EXPECT_TRUE(run.Out == std::string(list.begin(), list.end())) << run.Out.size() << " bytes";
    EXPECT_FALSE(std::filesystem::exists(File("-")));
}

// The text before the fault is a complete sheet by itself. An import that took the error for the
// end of the input would save two entries and report success. EIO has no wording of its own and is
// shown by its number, 5.
TEST_F(ExchangeTest, ImportFailsWhenStandardInputFailsAndWritesNothing) {
    for (const auto& [error, message] :
         {std::pair{EIO, "I/O error 5"}, std::pair{EISDIR, "File access denied"}}) {
        TStandardInput input(Header + Row() + Row(0, "Tom"), error); // whole rows, then the fault
        const TRun run = RunLine({"import", "-", "-o", File("out.pet")}, nullptr, input);
        EXPECT_EQ(run.Code, 1) << message;
        EXPECT_EQ(run.Err, std::string("furwatch-cli: -: ") + message + ".\n");
        EXPECT_FALSE(Written()) << message;
    }
}

TEST_F(ExchangeTest, ImportReadsWhatASpreadsheetSaves) {
    // A byte order mark, CRLF, every field quoted, a line break and a comma inside fields.
    const std::string csv = "\xEF\xBB\xBF\"name\",\"source\",\"status\",\"birth\",\"actual\","
                            "\"calc\",\"price\",\"tax_rate\"\r\n"
                            "\"Rex\",\"Shop, Main St.\",\"Alive\",\"1990-03-10T08:00:00.000\","
                            "\"1\",\"1\",\"1.50\",\"5.5\"\r\n"
                            "\"Two\r\nlines\",\"\"\"Quoted\"\"\",\"Dead\",\"1991-04-01T00:00\","
                            "\"2\",\"3\",\"12\",\"7\"\r\n";
    // Numbers without decimals are scaled as well: price 12 is 1200 cents and rate 7 is 70 tenths.
    // A birth without seconds is taken at the full minute, and the line break inside the quoted
    // name is kept as CR LF.
    ExpectImported(csv, {{"Rex", "Shop, Main St.", psAlive, At(1990, 3, 10, 8), 1, 1, 150, 55},
                         {"Two\r\nlines", "\"Quoted\"", psDead, At(1991, 4, 1), 2, 3, 1200, 70}});
}

TEST_F(ExchangeTest, ImportReadsWhatAGermanSpreadsheetSaves) {
    // Semicolons apart, decimal commas, a comma before the milliseconds, a date alone, a
    // blank for the T, status words in any case, a blank line and trailing empty rows.
    const std::string csv = "name;source;status;birth;actual;calc;price;tax_rate\r\n"
                            "Rex;Shop, Main St.;alive;2024-02-29T10:30:00,000;1;1;2,5;7,3\r\n"
                            "\r\n"
                            "Tom;\"A;B\";DEAD;2024-02-29;2;3;12;7\r\n"
                            "Ann;;Gone;2024-02-29 08:15;1;1;-0,05;0.5\r\n"
                            ";;;;;;;\r\n;;;;;;;\r\n";
    // With semicolons between the fields, the comma in `Shop, Main St.` is plain text. 2,5 becomes
    // 250 cents, 7,3 becomes 73 tenths and -0,05 becomes -5 cents; Ann's rate of 0.5 shows that a
    // point is still accepted beside them. The blank line and the empty rows add no entries.
    ExpectImported(csv, {{"Rex", "Shop, Main St.", psAlive, At(2024, 2, 29, 10, 30), 1, 1, 250, 73},
                         {"Tom", "A;B", psDead, At(2024, 2, 29), 2, 3, 1200, 70},
                         {"Ann", "", psGone, At(2024, 2, 29, 8, 15), 1, 1, -5, 5}});

    // Export is the same as ever: commas, points and the full ISO form.
    const TRun exported = RunLine({"export", File("out.pet")});
    // What needs quotes depends on the separator written, not on the one read: the comma now
    // forces them, while `A;B` goes without.
    EXPECT_EQ(exported.Out,
              Header + "Rex,\"Shop, Main St.\",Alive,2024-02-29T10:30:00.000,1,1,2.50,7.3\r\n" +
                  "Tom,A;B,Dead,2024-02-29T00:00:00.000,2,3,12.00,7.0\r\n" +
                  "Ann,,Gone,2024-02-29T08:15:00.000,1,1,-0.05,0.5\r\n");

    // Tabs apart, and the status word of the comma form in lower case.
    const std::string tabs = "name\tsource\tstatus\tbirth\tactual\tcalc\tprice\ttax_rate\r\n"
                             "Rex\tShop\tdead\t2024-02-29 10:30:15\t1\t1\t1,50\t5,5\r\n";
    // The decimal comma works with tabs between the fields too.
    ExpectImported(tabs, {{"Rex", "Shop", psDead, At(2024, 2, 29, 10, 30, 15), 1, 1, 150, 55}});
    ExpectImported(Header + Row(2, "alive"),
                   {{"Rex", "Shop", psAlive, At(2000, 1, 1, 12), 1, 1, 150, 55}});
}

TEST_F(ExchangeTest, ImportRefusalsQuoteTheValueAndSayWhatIsAccepted) {
    struct Case {
        std::string Csv;
        std::string Message;
    };
    const std::string semicolons = "name;source;status;birth;actual;calc;price;tax_rate\r\n";
    const Case cases[] = {
        {Header + Row() + Row(7, "7.25"),
         "3: tax_rate: '7.25' has more than one decimal (the rate is kept in tenths of a "
         "percent, such as 7.3)"},
        {semicolons + "Rex;Shop;Alive;2024-02-29;1;1;1,50;7,25\r\n",
         "2: tax_rate: '7,25' has more than one decimal (the rate is kept in tenths of a "
         "percent, such as 7.3 or 7,3)"},
        {semicolons + "Rex;Shop;Alive;29.02.24 10:30;1;1;1,50;7,3\r\n",
         "2: birth: '29.02.24 10:30' is not a date and time in ISO form (YYYY-MM-DD of years 1 to "
         "9999, alone or with HH:MM, HH:MM:SS or HH:MM:SS.mmm after a T or a blank, such as "
         "2024-02-29T10:30:00.000; or raw: and 16 hexadecimal digits)"},
        {Header + Row(0, "\xC5\x81ukasz"),
         "2: name: '\xC5\x81ukasz' has '\xC5\x81' (U+0141), which Windows-1252 cannot hold (a "
         "list holds the characters of Windows-1252, such as \xC3\xA9, \xC3\x9F or "
         "\xE2\x82\xAC)"},
        {semicolons + "Rex;Shop;Alive;2024-02-29;1;1;1,50\r\n",
         "2: row: 7 fields where the header has 8 (a row has a field for each column, apart by "
         "semicolons)"},
    };
    for (const Case& c : cases) {
        const std::string csv = Csv("t.csv", c.Csv);
        const TRun run = Import(csv);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, "furwatch-cli: " + csv + ":" + c.Message + ".\n");
        EXPECT_FALSE(Written());
    }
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
    // `Lost` is no status. The sheet must be checked in full before the old list is touched, since
    // --force has already lifted the other barrier.
    EXPECT_EQ(Import(Csv("bad.csv", Header + Row(2, "Lost")), {"--force"}).Code, 1);
    EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")), before);
}

// Another program makes the list while the import reads: the import's save gives it no
// name that is taken.
TEST_F(ExchangeTest, ImportNeverReplacesAListMadeWhileItRuns) {
    const std::string csv = Csv("in.csv", Header + Row());
    // Two ways to save without replacing are tried: 0 lets renameat2 work, and EINVAL makes it
    // fail so that the fallback runs.
    for (const int renameat2Error : {0, EINVAL}) { // EINVAL: the link takes the rename's place
        // The first round leaves the other program's list behind, which would make the second stop
        // at the check for an existing file and never reach the save.
        std::filesystem::remove(File("out.pet"));
        furwatch::test::TFailingFileSystem fs;
        fs.Renameat2Error = renameat2Error;
        // Puts the other list in place when the save reaches its rename, after the import's own
        // check found nothing there. Written() keeps it to one time, should both calls be made.
        fs.Meanwhile = [this](std::string_view call) {
            if ((call == "rename" || call == "renameat2") && !Written())
                test::WritePets(File("out.pet"), {Pet("Theirs", At(1980, 1, 1))});
        };
        const std::vector<std::string> args = {"import", csv, "-o", File("out.pet")};
        const TCliOptions options = ParseOptions(args);
        std::ostringstream out;
        TFixedClock clock(At(2024, 3, 10));
        test::TLinkedModules modules;
        // The command is called directly, not through RunCli, so that the exception itself can be
        // caught. The one stream serves for both output and errors, as neither is looked at.
        const TRunContext ctx{options, out, out, clock, modules, fs};
        try {
            ImportCommand(ctx);
            ADD_FAILURE() << "the import went through";
        } catch (const Exception& e) {
            // The bare message: the program name in front and the full stop at the end, seen in
            // the other tests, are not part of the exception.
            EXPECT_EQ(std::string(e.what()),
                      "'" + File("out.pet") + "' exists; --force replaces it");
        }
        // The list made meanwhile must be intact to the byte.
        EXPECT_EQ(furwatch::test::ReadAll(File("out.pet")),
                  furwatch::test::ListFileBytes({Pet("Theirs", At(1980, 1, 1))}));
        // A temporary file left behind by the failed save would be a third entry.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 2)
            << "in.csv and out.pet only";
    }
}

// Each case has one fault, and the message must give its line, its column and the reason. Faults
// of the header or of a row as a whole use `header` and `row` in the column's place.
TEST_F(ExchangeTest, ImportNamesTheFirstFaultAndWritesNothing) {
    std::string rows201 = Header;
    for (int k = 0; k < 201; ++k)
        rows201 += Row();
    const std::string header7 = "name,source,status,birth,actual,calc,price\r\n";
    struct Case {
        std::string Csv;
        std::string Where; // LINE: COLUMN: reason
    };
    // The explanations that several cases share are kept apart, so that a case shows only what is
    // special to it.
    const std::string NotAColumn =
        " is not a column of the list (the header names each of name, source, status, birth, "
        "actual, calc, price and tax_rate once)";
    const std::string EachOnce = " (the header names each of name, source, status, birth, "
                                 "actual, calc, price and tax_rate once)";
    const std::string Apart = " (a row has a field for each column, apart by commas)";
    const std::string NotCp1252 = ", which Windows-1252 cannot hold (a list holds the "
                                  "characters of Windows-1252, such as \xC3\xA9, \xC3\x9F or "
                                  "\xE2\x82\xAC)";
    const std::string AtMost255 = " (a text holds at most 255)";
    const std::string NotAStatus = " is not a status (Alive, Dead or Gone in any letter case, or "
                                   "a whole number from 0 to 255)";
    const std::string NotIso =
        " is not a date and time in ISO form (YYYY-MM-DD of years 1 to 9999, alone or with "
        "HH:MM, HH:MM:SS or HH:MM:SS.mmm after a T or a blank, such as 2024-02-29T10:30:00.000; "
        "or raw: and 16 hexadecimal digits)";
    const std::string Quantity = " (a quantity is a whole number from -32768 to 32767)";
    const std::string NotAnAmount =
        " is not an amount (a price in dollars with a decimal point, such as 1.50, 2 or -0.05)";
    // Quoted values are cut after 32 characters, not bytes, so 32 accented letters remain whole,
    // and control characters and stray bytes are written as escapes. Limits come from 16-bit
    // storage: 327.68 would be 32768 cents and -3276.9 would be -32769 tenths. The quantity of
    // twenty nines goes beyond 64 bits as well and must still be called too small, not malformed.
    const Case cases[] = {
        {"", "1: header: missing; the first line names the columns"},
        {"\xEF\xBB\xBF", "1: header: missing; the first line names the columns"},
        {"name,source,status,birth,actual,calc,price,tax_rate,colour\r\n",
         "1: header: 'colour'" + NotAColumn},
        {"name,source,status,Birth,actual,calc,price,tax_rate\r\n",
         "1: header: 'Birth'" + NotAColumn},
        {"name,source,status,birth,actual,\"ca\nlc\",price,tax_rate\r\n",
         "1: header: 'ca\\nlc'" + NotAColumn},
        {"name,name,status,birth,actual,calc,price,tax_rate\r\n",
         "1: header: 'name' is named twice" + EachOnce},
        {header7, "1: header: 'tax_rate' is missing" + EachOnce},
        {Header + "Rex,Shop,Alive\r\n", "2: row: 3 fields where the header has 8" + Apart},
        {Header + Row() + Row() + "," + Row(), "4: row: 9 fields where the header has 8" + Apart},
        {rows201, "202: row: more than 200 rows; a list holds at most 200"},
        {Header + Row(0, "Snow\xE2\x98\x83"),
         "2: name: 'Snow\xE2\x98\x83' has '\xE2\x98\x83' (U+2603)" + NotCp1252},
        {Header + Row(1, "Bad\xFF"),
         "2: source: 'Bad\\xFF' is not UTF-8 (import reads UTF-8 text; save the CSV so)"},
        {Header + Row(0, std::string(256, 'x')),
         "2: name: '" + std::string(32, 'x') + "...' has 256 characters" + AtMost255},
        {Header + Row(1, Repeated("\xC3\xA9", 256)),
         "2: source: '" + Repeated("\xC3\xA9", 32) + "...' has 256 characters" + AtMost255},
        {Header + Row(2, "256"), "2: status: '256'" + NotAStatus},
        {Header + Row(2, "-1"), "2: status: '-1'" + NotAStatus},
        {Header + Row(3, "2001-02-29T00:00"), "2: birth: '2001-02-29T00:00'" + NotIso},
        {Header + Row(3, "0000-01-01T00:00:00.000"),
         "2: birth: '0000-01-01T00:00:00.000'" + NotIso},
        {Header + Row(3, "raw:00000000114826"), "2: birth: 'raw:00000000114826'" + NotIso},
        {Header + Row(3, "29.02.24 10:30"), "2: birth: '29.02.24 10:30'" + NotIso},
        {Header + Row(4, "1.0"), "2: actual: '1.0' is not a whole number" + Quantity},
        {Header + Row(5, "32768"), "2: calc: '32768' is too large" + Quantity},
        {Header + Row(4, "-99999999999999999999"),
         "2: actual: '-99999999999999999999' is too small" + Quantity},
        {Header + Row(6, "1.505"),
         "2: price: '1.505' has more than two decimals (the price is kept in cents, such as "
         "1.50)"},
        {Header + Row(6, "$1.50"), "2: price: '$1.50'" + NotAnAmount},
        {Header + Row(6, "1."), "2: price: '1.'" + NotAnAmount},
        {Header + Row(6, "327.68"),
         "2: price: '327.68' is too large (a price is from -327.68 to 327.67)"},
        {Header + Row(7, "5.55"),
         "2: tax_rate: '5.55' has more than one decimal (the rate is kept in tenths of a "
         "percent, such as 7.3)"},
        {Header + Row(7, "-3276.9"),
         "2: tax_rate: '-3276.9' is too small (a rate is from -3276.8 to 3276.7)"},
        {Header + Row() + Row(0, "Re\"x"),
         "3: name: 'Re\"x' has a quote but is not in quotes (a field that holds a quote is "
         "written in quotes, each of its quotes doubled)"},
        {Header + Row(1, "\"Shop\"s"),
         "2: source: '\"Shop\"s' has text after its closing quote (a field in quotes ends "
         "there; a quote inside it is doubled)"},
        {Header + Row() + Row(0, "\"Rex\r\nand more"),
         "3: name: '\"Rex\\r\\nand more,Shop,Alive,2000-0...' has no closing quote (a "
         "field in quotes ends with a quote; a quote inside it is doubled)"},
        {Header + "Rex\r" + Row(),
         "2: name: 'Rex\\r' has a carriage return outside quotes (a line ends in CR LF or LF; a "
         "field holds a line break only in quotes)"},
    };
    for (const Case& c : cases) {
        const std::string csv = Csv("in.csv", c.Csv);
        const TRun run = Import(csv);
        EXPECT_EQ(run.Code, 1) << c.Where;
        // The line number follows the path and a colon without a blank, the form that compilers
        // use.
        EXPECT_EQ(run.Err, "furwatch-cli: " + csv + ":" + c.Where + ".\n");
        EXPECT_FALSE(Written()) << c.Where;
    }
    // Standard input is named "-".
    TStandardInput input(Header + Row(4, "x"));
    EXPECT_EQ(RunLine({"import", "-", "-o", File("out.pet")}, nullptr, input).Err,
              "furwatch-cli: -:2: actual: 'x' is not a whole number" + Quantity + ".\n");
    EXPECT_FALSE(Written());
}

// Shows that the command goes through the TFileSystem it is given for reading as well as for
// writing, which the tests with injected faults depend on.
TEST_F(ExchangeTest, ImportReadsAndWritesThroughTheFileSystemGiven) {
    const std::string csv = Csv("sheet.csv", Header + Row());
    furwatch::test::TFailingFileSystem fs;
    const auto import = [&] {
        const TRun run = RunLine({"import", csv, "-o", File("out.pet")}, nullptr, fs);
        return std::to_string(run.Code) + " " + run.Err;
    };
    fs.ReadError = EIO;
    EXPECT_EQ(import(), "1 furwatch-cli: " + csv + ": I/O error 5.\n");
    // Reading must work again, or the run would stop before it gets to the write.
    fs.ReadError = 0;
    fs.WriteBudget = 0;
    fs.WriteError = ENOSPC;
    // The message now names the list and not the sheet, since the fault lies with the output.
    // ENOSPC is worded as a full disk.
    EXPECT_EQ(import(), "1 furwatch-cli: " + File("out.pet") + ": Disk full.\n");
    EXPECT_FALSE(Written());
}

// In turn: no -o, no CSV, two CSV files, and options that belong to import given to export and
// calendar. All are usage errors with exit 2, found without any of the named files existing.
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

// Feeds 1500 damaged sheets to the import and checks only what must hold for all: exit 0 or 1, and
// on failure no out.pet and a single line that names the input.
TEST_F(ExchangeTest, ImportNeverWritesOnFailureWhateverTheBytes) {
    // The seed is fixed and the standard defines this generator's sequence, so a failure can be
    // repeated.
    std::mt19937_64 random(2026);
    const std::string good = Header + Row() + Row(0, "\"A,\"\"b\"\"\"");
    int failed = 0;
    for (int k = 0; k < 1500; ++k) {
        // Every third sheet is built from nothing, which exercises short and broken headers; the
        // others start from a valid sheet with a quoted field.
        std::string bytes = k % 3 == 0 ? std::string() : good;
        const int edits = static_cast<int>(random() % 6) + 1;
        for (int e = 0; e < edits; ++e) {
            // Three times in four the byte comes from those that matter to CSV and to numbers. The
            // 9 takes in the null that ends the literal after its eight characters. Otherwise it
            // is any byte at all.
            const auto c = static_cast<char>(random() % 4 ? ",\"\r\n.-9T"[random() % 9] : random());
            const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
            // An empty sheet has nothing to overwrite, so it can only grow.
            if (bytes.empty() || random() % 2)
                bytes.insert(at, 1, c);
            else
                bytes[at] = c;
        }
        // A sheet that imported well leaves out.pet, which would make the next run fail for the
        // wrong reason.
        std::filesystem::remove(File("out.pet"));
        const TRun run = Import(Csv("in.csv", bytes));
        ASSERT_TRUE(run.Code == 0 || run.Code == 1) << run.Err;
        if (run.Code != 0) {
            ++failed;
            ASSERT_FALSE(Written()) << run.Err;
            // rfind from position 0 tests the start of the text only.
            ASSERT_EQ(run.Err.rfind("furwatch-cli: " + File("in.csv") + ":", 0), 0u) << run.Err;
            // Line breaks in a quoted value have to be escaped, or the message would spread over
            // several lines.
            ASSERT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        }
    }
    // Guards the test itself: if few sheets failed, the checks on failure would have proved
    // little.
    EXPECT_GT(failed, 500);
}

TEST_F(ExchangeTest, CalendarChoosesTheListAsListDoes) {
    const std::vector<TRun> runs = RunEachChoice("calendar");
    for (std::size_t k = 0; k < runs.size(); ++k) {
        EXPECT_EQ(runs[k].Code, 0) << runs[k].Err;
        // One event for each entry: two from other.pet in runs 1 and 2, one from pets.pet in the
        // others.
        EXPECT_EQ(EventCount(runs[k].Out), k == 1 || k == 2 ? 2 : 1);
    }
}

// A calendar program recognises an event by its UID, so an entry must keep its own when others are
// removed or moved. The UID therefore cannot rest on the position in the list.
TEST_F(ExchangeTest, CalendarUidsSurviveADeletionAndAReorder) {
    const TPet rex = Pet("Rex", At(1990, 3, 10)), tom = Pet("Tom", At(1991, 4, 1));
    const TPet copy = Pet("New", At(2026, 3, 10, 14));
    const auto uids = [this](const std::vector<TPet>& pets) {
        test::WritePets(File("pets.pet"), pets);
        return Uids(RunLine({"calendar", File("pets.pet")}).Out);
    };
    const std::vector<std::string> before = uids({rex, copy, tom, copy});
    ASSERT_EQ(before.size(), 4u);
    // The two copies are equal in every field and must still differ in their UIDs.
    EXPECT_NE(before[1], before[3]);
    // With Rex gone, the copies are told apart by their order among themselves: the first keeps
    // before[1], the second before[3].
    EXPECT_EQ(uids({copy, tom, copy}), (std::vector<std::string>{before[1], before[2], before[3]}));
    // With Rex and Tom swapped, each UID moves along with its entry.
    EXPECT_EQ(uids({tom, copy, rex}), (std::vector<std::string>{before[2], before[1], before[0]}));
}

// The usage texts are searched as whole pieces, so a changed option or bracket in the help shows
// up here.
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
    // Only Unborn is mentioned, by its place in the list and its name. The gone entry has the same
    // bad date but is left out without a word, and the run still succeeds.
    EXPECT_EQ(run.Err, "furwatch-cli: entry 1 (Unborn) left out: its birth date is no date.\n");
    EXPECT_EQ(EventCount(run.Out), 1);
}

TEST_F(ExchangeTest, CalendarIsStampedWithTheCommandsClock) {
    test::WritePets(File("pets.pet"), {Pet("Rex", At(1990, 3, 10))});
    TFixedClock clock(At(2026, 3, 10, 12, 30, 15));
    std::string out;
    {
        // DTSTAMP is in UTC, so the test sets the zone to UTC to make the clock's 12:30:15 appear
        // unchanged as 123015Z. The C library takes up a changed TZ for certain only on tzset.
        const furwatch::test::TEnvVar zone("TZ", "UTC");
        tzset();
        out = RunLine({"calendar", File("pets.pet")}, &clock).Out;
    }
    // Called again after `zone` is gone, so the C library does not go on with the test's setting.
    tzset();
    EXPECT_NE(out.find("\r\nDTSTAMP:20260310T123015Z\r\n"), std::string::npos) << out;
}

} // namespace
} // namespace furwatch::cli
