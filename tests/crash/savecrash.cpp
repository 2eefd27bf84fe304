// Saves one list or one settings file through the program's own save functions, so that
// the kill matrix can stop it at every system call. The save lies between two markers
// (look-ups of names that never exist) that tell the tracer where it begins and ends.
// Usage: furwatch_savecrash list|settings TARGET CONTENT [no-unnamed|no-create]
//   no-unnamed: the file system has no unnamed files, so the temporary file has a name
//   no-create:  the folder takes no new file (as for root, whom permissions never stop)

#include "core/error.h"
#include "core/fileio.h"
#include "core/pettable.h"
#include "core/settings.h"
#include "support/failingfilesystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

using namespace furwatch;

int main(int argc, char* argv[]) {
    const char* const mode = argc == 5 ? argv[4] : "";
    if ((argc != 4 && argc != 5) ||
        (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "settings") != 0) ||
        (argc == 5 && std::strcmp(mode, "no-unnamed") != 0 &&
         std::strcmp(mode, "no-create") != 0)) {
        std::fprintf(stderr, "usage: furwatch_savecrash list|settings TARGET CONTENT "
                             "[no-unnamed|no-create]\n");
        return 2;
    }
    test::TFailingFileSystem fs;
    if (std::strcmp(mode, "no-unnamed") == 0)
        fs.TmpfileError = EOPNOTSUPP;
    if (std::strcmp(mode, "no-create") == 0)
        fs.CreateError = EACCES;
    try {
        const std::vector<std::uint8_t> content = ReadFileBytes(argv[3], 1 << 20);
        TState state;
        if (argv[1][0] == 'l') {
            for (std::size_t at = 0; at + PetRecordSize <= content.size(); at += PetRecordSize) {
                ++state.PetCount;
                state.Pets.Give(state.PetCount) = DecodePet(
                    std::span<const std::uint8_t, PetRecordSize>(&content[at], PetRecordSize));
            }
            state.Settings.FileName = argv[2];
        } else {
            if (content.size() != SettingsRecordSize)
                throw Exception("a settings record is 264 bytes");
            state.Settings = DecodeSettings(std::span<const std::uint8_t, SettingsRecordSize>(
                content.data(), SettingsRecordSize));
        }
        ::access("furwatch-save-begins", F_OK);
        if (argv[1][0] == 'l')
            SavePets(state, fs);
        else
            SaveSettings(state.Settings, argv[2], fs);
        ::access("furwatch-save-ends", F_OK);
    } catch (const Exception& error) {
        std::fprintf(stderr, "furwatch_savecrash: %s\n", error.what());
        return 1;
    }
    return 0;
}
