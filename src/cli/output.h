#pragma once
// How texts of the table reach stdout: UTF-8 lines, tab-separated or CSV, and a stdout that
// remembers why a write failed.

#include "core/filesystem.h"

#include <array>
#include <ostream>
#include <span>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

namespace furwatch::cli {

/// A Windows-1252 text with its control characters in the notation of `cat -v`, so that a
/// list file cannot send commands to a terminal or break a line: C0 controls as ^@ to ^_, DEL
/// as ^?, and the C1 controls of the five bytes Windows-1252 leaves undefined (0x81, 0x8D,
/// 0x8F, 0x90, 0x9D) as M-^A, M-^M, M-^O, M-^P, M-^]. Every other byte stays as it is.
std::string EscapeControls(std::string_view cp1252);

/// A Windows-1252 text as one UTF-8 line with its controls escaped, ended by a newline.
void PrintLine(std::ostream& out, std::string_view cp1252);

/// Windows-1252 fields as UTF-8 with their controls escaped, joined by tabs. No line end.
std::string TabLine(std::span<const std::string> cp1252Fields);

/// One UTF-8 field quoted as RFC 4180 asks: in double quotes, with its quotes doubled,
/// when it holds a comma, a quote or a control character (C0, DEL or C1); as it is
/// otherwise.
std::string CsvField(std::string_view utf8);

/// Windows-1252 fields as one CSV record in UTF-8, without the CRLF.
std::string CsvLine(std::span<const std::string> cp1252Fields);

/// A buffered stream buffer on a file descriptor that keeps the errno of a failed write. Its
/// writes go through `fs`, retried when a signal interrupts them.
class TFdOutBuf final : public std::streambuf {
public:
    TFdOutBuf(int fd, TFileSystem& fs);
    TFdOutBuf(const TFdOutBuf&) = delete;
    TFdOutBuf& operator=(const TFdOutBuf&) = delete;
    ~TFdOutBuf() override;
    /// The errno of the first failed write; 0 while none failed.
    int Error() const { return LastError; }
    int Descriptor() const { return Fd; }

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool Drain();
    TFileSystem& Fs;
    int Fd;
    int LastError = 0;
    std::array<char, 8192> Buffer{};
};

/// The name standard output goes by in a failure.
inline constexpr const char* StandardOutputName = "standard output";

/// The message for a stream whose writes failed: the file error message of the errno its
/// TFdOutBuf kept ("Disk full" for a full device), else "I/O error 5".
std::string WriteFailureMessage(const std::ostream& out, TFileSystem& fs);

/// Whether the writes of `out` failed because nobody reads them any more: its TFdOutBuf kept
/// EPIPE, as after `| head`.
bool ReaderGone(const std::ostream& out);

/// The descriptor under `out` when it is a TFdOutBuf's; -1 otherwise.
int OutputFd(const std::ostream& out);

/// Ends a run whose standard output failed; RunCli words it from the stream.
class TOutputFailure : public std::runtime_error {
public:
    TOutputFailure() : std::runtime_error("standard output failed") {}
};

/// Throws TOutputFailure when the writes of `out` failed.
void CheckOutput(const std::ostream& out);

} // namespace furwatch::cli
