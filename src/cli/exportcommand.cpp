/*
 * Prints as CSV the entries of the state that StartList builds from the options.
 */
#include "cli/exportcommand.h"

#include "core/petcsvfile.h"
#include "core/petcsvwriter.h"

namespace furwatch::cli {

void ExportCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock, ctx.Fs);
    ctx.Out << PetsCsv(ListEntries(*state));
}

} // namespace furwatch::cli
