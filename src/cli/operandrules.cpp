/*
 * Checks the words after a command's name and stores them in the options. ParseOptions runs a
 * command's operand rule last, when the option values are already stored, so a rule can also
 * demand an option such as --at or -o. A rule that finds a misfit throws TUsageError, which leaves
 * the options partly filled.
 */
#include "cli/operandrules.h"

#include "core/pettable.h"

#include <cstddef>
#include <optional>

namespace furwatch::cli {

namespace {

void AtMost(std::size_t most, std::span<const std::string> operands) {
    // The index is in range because the size exceeds `most`; with a limit of 1 and three operands,
    // the second is named.
    if (operands.size() > most)
        throw TUsageError("extra operand " + Quoted(operands[most]));
}

} // namespace

void OptionalList(std::span<const std::string> operands, TCliOptions& options) {
    AtMost(1, operands);
    if (!operands.empty())
        options.List = operands[0];
}

void AlarmOperands(std::span<const std::string> operands, TCliOptions& options) {
    OptionalList(operands, options);
    if (!options.At)
        throw TUsageError("the alarm command needs --at");
}

void AgeOperands(std::span<const std::string> operands, TCliOptions& options) {
    AtMost(2, operands);
    if (operands.size() < 2)
        throw TUsageError(operands.empty() ? "missing operands LIST and N" : "missing operand N");
    // The list is not read here, so N is held to MaxPets only; "0" and "+3" both fail.
    const std::optional<int> entry = ParseWhole(operands[1], 1, MaxPets);
    if (!entry)
        throw TUsageError("N " + Quoted(operands[1]) +
                          " is not a whole number from 1 to the number of entries");
    options.Entry = *entry;
    options.List = operands[0];
}

void ImportOperands(std::span<const std::string> operands, TCliOptions& options) {
    OptionalList(operands, options);
    // OptionalList has put the CSV's name in List, so an empty List means that no operand came.
    if (!options.List)
        throw TUsageError("missing operand CSV");
    if (!options.Output)
        throw TUsageError("the import command needs -o LIST");
}

void AutostartOperand(std::span<const std::string> operands, TCliOptions& options) {
    // This comes first because AtMost accepts an empty span and operands[0] is read below.
    if (operands.empty())
        throw TUsageError("missing operand on, off or status");
    AtMost(1, operands);
    if (operands[0] == "on")
        options.Autostart = TAutostartAction::On;
    else if (operands[0] == "off")
        options.Autostart = TAutostartAction::Off;
    else if (operands[0] == "status")
        options.Autostart = TAutostartAction::Status;
    else
        throw TUsageError("operand " + Quoted(operands[0]) + " is not on, off or status");
}

} // namespace furwatch::cli
