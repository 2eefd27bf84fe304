#pragma once
// Hands fuzz inputs to the loaders as files and reads back what the savers wrote. Every
// file lives in one private folder on a memory file system, so a run costs no disk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace furwatch::fuzz {

/// Full path of `name` in the run's own folder (made on first use, removed at exit).
std::string FuzzPath(const std::string& name);

/// Makes `name` hold exactly `bytes` and returns its path.
std::string PutFile(const std::string& name, std::span<const std::uint8_t> bytes);

/// The whole content of `name`.
std::vector<std::uint8_t> GetFile(const std::string& name);

/// Stops the run with a report when a property does not hold; libFuzzer keeps the input.
void Require(bool holds, const char* property);

} // namespace furwatch::fuzz
