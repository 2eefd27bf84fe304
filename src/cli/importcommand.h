#pragma once
// furwatch-cli import: a list file from the CSV that export writes.

#include "cli/commands.h"
#include "core/filesystem.h"
#include "core/petcsvfile.h"

#include <cstddef>

namespace furwatch::cli {

/// The largest CSV import reads; a whole list's CSV is far smaller.
inline constexpr std::size_t MaxImportBytes = MaxCsvBytes;

/// Reads the CSV named by ctx.Options.List ("-" is standard input) and writes its entries to
/// ctx.Options.Output with the program's safe save, both through ctx.Fs, or as they are to
/// ctx.Out when that is "-". Throws, writing nothing, when the output exists without --force
/// (also when it appears while the import runs), when a read fails (standard input's
/// included), and for the CSV's first fault as "CSV:LINE: COLUMN: reason".
void ImportCommand(const TRunContext& ctx);

} // namespace furwatch::cli
