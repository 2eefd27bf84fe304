#include "cli/importcommand.h"

#include "core/fileio.h"
#include "core/interrupted.h"
#include "core/petcsvfile.h"

#include <cerrno>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace furwatch::cli {

namespace {

constexpr const char* StandardInput = "-";
constexpr const char* StandardOutput = "-";

// Up to its end, or one byte past the limit, which tells a file that is too large from one
// that just fits. A failed read fails the import: the rows before it are not the whole sheet.
std::string ReadStandardInput(TFileSystem& fs) {
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= MaxImportBytes) {
        const long n = RetryInterrupted([&] { return fs.Read(STDIN_FILENO, chunk, sizeof chunk); });
        if (n < 0)
            ThrowFileError(errno, StandardInput, fs);
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::string ReadCsv(const std::string& source, TFileSystem& fs) {
    if (source == StandardInput)
        return ReadStandardInput(fs);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(source, MaxImportBytes + 1, fs);
    return {bytes.begin(), bytes.end()};
}

// A name taken by anything, a dangling link included.
bool Exists(const std::string& path, TFileSystem& fs) {
    struct stat status {};
    return fs.Lstat(path.c_str(), &status) == 0;
}

Exception ExistsFailure(const std::string& target) {
    return Exception("'" + target + "' exists; --force replaces it");
}

} // namespace

void ImportCommand(const TRunContext& ctx) {
    const std::string& source = *ctx.Options.List;
    const std::string& target = *ctx.Options.Output;
    // Asked first so that a refusal reads no input; the save itself never replaces a file
    // made meanwhile. Standard output replaces nothing.
    const bool toStandardOutput = target == StandardOutput;
    if (!ctx.Options.Force && !toStandardOutput && Exists(target, ctx.Fs))
        throw ExistsFailure(target);
    const std::string csv = ReadCsv(source, ctx.Fs);
    auto state = std::make_unique<TState>();
    SetListEntries(*state, PetsFromCsv(csv, source));
    if (toStandardOutput) {
        const std::vector<std::uint8_t> bytes = EncodeList(*state);
        ctx.Out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        return;
    }
    state->Settings.FileName = target;
    if (ctx.Options.Force) {
        SavePets(*state, ctx.Fs);
        return;
    }
    try {
        SavePets(*state, ctx.Fs, TExisting::Keep);
    } catch (const EInOutError& e) {
        if (e.ErrorCode == EEXIST && Exists(target, ctx.Fs))
            throw ExistsFailure(target);
        throw;
    }
}

} // namespace furwatch::cli
