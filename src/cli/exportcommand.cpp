#include "cli/exportcommand.h"

#include "core/petcsvwriter.h"

#include <vector>

namespace furwatch::cli {

void ExportCommand(const TRunContext& ctx) {
    const auto state = StartList(ctx.Options, ctx.Clock);
    std::vector<TPet> pets;
    pets.reserve(static_cast<std::size_t>(state->PetCount));
    for (int i = 1; i <= state->PetCount; ++i)
        pets.push_back(state->Pets[i]);
    ctx.Out << PetsCsv(pets);
}

} // namespace furwatch::cli
