// export as a command: choosing the list.

#include "cli/options.h"

#include "clitest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furwatch::cli {
namespace {

using test::At;
using test::Pet;
using test::RunLine;
using test::TRun;

const std::string Header = "name,source,status,birth,actual,calc,price,tax_rate\r\n";
class ExchangeTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return Dir.File(name); }
    // pets.pet (Rex), recorded in ./pet.dat, and other.pet (Tom, Ann), recorded in other.dat.
    void WriteTwoLists() const {
        test::WritePets(File("pets.pet"), {Pet("Rex", At(1990, 3, 10, 8))});
        test::WritePets(File("other.pet"),
                        {Pet("Tom", At(1991, 4, 1)), Pet("Ann", At(1992, 5, 2))});
        test::WriteSettings(File("pet.dat"), test::Recording(File("pets.pet")));
        test::WriteSettings(File("other.dat"), test::Recording(File("other.pet")));
    }
    // Ways to name the list: the settings' own, other settings, a LIST, and a LIST that wins
    // over the settings. The second and third pick other.pet.
    std::vector<std::vector<std::string>> Choices() const {
        return {{},
                {"--settings", File("other.dat")},
                {File("other.pet")},
                {"--settings", File("other.dat"), File("pets.pet")}};
    }

    furwatch::test::TTempDir Dir;
};

TEST_F(ExchangeTest, ExportChoosesTheListAsListDoes) {
    WriteTwoLists();
    const test::TWorkingDir here(Dir.Path());
    const std::string rex = "Rex,Shop,Alive,1990-03-10T08:00:00.000,1,1,1.50,5.5\r\n";
    const std::string tom = "Tom,Shop,Alive,1991-04-01T00:00:00.000,1,1,1.50,5.5\r\n";
    const std::string ann = "Ann,Shop,Alive,1992-05-02T00:00:00.000,1,1,1.50,5.5\r\n";
    const std::vector<std::vector<std::string>> choices = Choices();
    for (std::size_t k = 0; k < choices.size(); ++k) {
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), choices[k].begin(), choices[k].end());
        const TRun run = RunLine(args);
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out, Header + (k == 1 || k == 2 ? tom + ann : rex));
    }
}

} // namespace
} // namespace furwatch::cli
