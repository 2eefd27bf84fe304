#include "cli/importcommand.h"

#include "core/fileio.h"
#include "core/petcsvfile.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace furwatch::cli {

namespace {

constexpr const char* StandardInput = "-";

// One byte past the limit tells a file that is too large from one that just fits.
std::string ReadStandardInput() {
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= MaxImportBytes && std::cin.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
    if (std::cin.bad())
        ThrowFileError(EIO, StandardInput);
    std::cin.clear();
    return bytes;
}

std::string ReadCsv(const std::string& source) {
    if (source == StandardInput)
        return ReadStandardInput();
    const std::vector<std::uint8_t> bytes = ReadFileBytes(source, MaxImportBytes + 1);
    return {bytes.begin(), bytes.end()};
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

Exception ExistsFailure(const std::string& target) {
    return Exception("'" + target + "' exists; --force replaces it");
}

} // namespace

void ImportCommand(const TRunContext& ctx, TFileSystem& fs) {
    const std::string& source = *ctx.Options.List;
    const std::string& target = *ctx.Options.Output;
    // Asked first so that a refusal reads no input; the save itself never replaces a file
    // made meanwhile.
    if (!ctx.Options.Force && Exists(target))
        throw ExistsFailure(target);
    const std::string csv = ReadCsv(source);
    auto state = std::make_unique<TState>();
    state->Settings.FileName = target;
    SetListEntries(*state, PetsFromCsv(csv, source));
    if (ctx.Options.Force) {
        SavePets(*state, fs);
        return;
    }
    try {
        SavePets(*state, fs, TExisting::Keep);
    } catch (const EInOutError& e) {
        if (e.ErrorCode == EEXIST && Exists(target))
            throw ExistsFailure(target);
        throw;
    }
}

void ImportCommand(const TRunContext& ctx) {
    ImportCommand(ctx, HostFileSystem());
}

} // namespace furwatch::cli
