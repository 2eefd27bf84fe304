#pragma once
// How furwatch-cli words a failure: one of a file leads with the file's name, as command-line
// programs do. The window's boxes show the message alone.

#include <exception>
#include <string>

namespace furwatch::cli {

/// FailureText of `failure`, led by "NAME: " when it is an EInOutError that names its file.
std::string FailureMessage(const std::exception& failure);

} // namespace furwatch::cli
