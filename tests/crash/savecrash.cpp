// Saves one list or one settings file through the program's own save functions, so that
// the kill matrix can stop it at every system call. The save lies between two markers
// (look-ups of names that never exist) that tell the tracer where it begins and ends.
// Usage: furwatch_savecrash list|settings TARGET CONTENT [no-unnamed|no-create|keep|keep-linked]
//   no-unnamed:  the file system has no unnamed files, so the temporary file has a name
//   no-create:   the folder takes no new file (as for root, whom permissions never stop)
//   keep:        the list is saved only as a new file, never over one (import's save)
//   keep-linked: so, on a file system without RENAME_NOREPLACE, where a link gives the name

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
    const std::string mode = argc == 5 ? argv[4] : "";
    const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
    const bool keep = mode == "keep" || mode == "keep-linked";
    if ((argc != 4 && argc != 5) || (!list && std::strcmp(argv[1], "settings") != 0) ||
        (argc == 5 && mode != "no-unnamed" && mode != "no-create" && !keep) || (keep && !list)) {
        std::fprintf(stderr, "usage: furwatch_savecrash list|settings TARGET CONTENT "
                             "[no-unnamed|no-create|keep|keep-linked]\n");
        return 2;
    }
    test::TFailingFileSystem fs;
    if (mode == "no-unnamed")
        fs.TmpfileError = EOPNOTSUPP;
    if (mode == "no-create")
        fs.CreateError = EACCES;
    if (mode == "keep-linked")
        fs.Renameat2Error = EINVAL;
    try {
        const std::vector<std::uint8_t> content = ReadFileBytes(argv[3], 1 << 20, HostFileSystem());
        TState state;
        if (list) {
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
        if (list)
            SavePets(state, fs, keep ? TExisting::Keep : TExisting::Replace);
        else
            SaveSettings(state.Settings, argv[2], fs);
        ::access("furwatch-save-ends", F_OK);
    } catch (const Exception& error) {
        std::fprintf(stderr, "furwatch_savecrash: %s\n", error.what());
        return 1;
    }
    return 0;
}
