#pragma once
// What the commands of furwatch-cli take after their name, for their entries in the command
// table. Each stores what it reads in `options` and throws TUsageError when the words do not
// fit.

#include "cli/options.h"

#include <span>
#include <string>

namespace furwatch::cli {

/// At most one operand: the LIST.
void OptionalList(std::span<const std::string> operands, TCliOptions& options);

/// OptionalList, with --at given.
void AlarmOperands(std::span<const std::string> operands, TCliOptions& options);

/// LIST and N, N a whole number from 1 to MaxPets.
void AgeOperands(std::span<const std::string> operands, TCliOptions& options);

/// The CSV, stored as options.List, with -o given.
void ImportOperands(std::span<const std::string> operands, TCliOptions& options);

/// One of on, off and status.
void AutostartOperand(std::span<const std::string> operands, TCliOptions& options);

} // namespace furwatch::cli
