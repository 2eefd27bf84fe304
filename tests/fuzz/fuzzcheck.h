#pragma once
// The one way a fuzz target reports a property that does not hold.

namespace furwatch::fuzz {

/// Stops the run with a report when a property does not hold; libFuzzer keeps the input.
void Require(bool holds, const char* property);

} // namespace furwatch::fuzz
