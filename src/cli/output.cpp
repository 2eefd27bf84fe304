/*
 * Formats table texts as UTF-8 lines and carries them to a file descriptor. Tabbed and plain lines
 * have their controls escaped, while CSV keeps them inside quotes. TFdOutBuf collects the bytes
 * and Drain writes them out, remembering the first error for good. The functions at the end look
 * through a stream at that buffer to word the failure, and have a fallback for streams with
 * another kind of buffer.
 */
#include "cli/output.h"

#include "core/cp1252.h"
#include "core/fileio.h"
#include "core/interrupted.h"

#include <cerrno>

namespace furwatch::cli {

namespace {

// A C0 control, DEL or a C1 control: the code points that `cat -v` writes in its notation.
bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

// Whether UTF-8 text holds a control. Bytes from 0x80 on are parts of longer characters; a
// C1 control is 0xC2 followed by 0x80 to 0x9F.
bool HoldsControl(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80 && IsControl(byte))
            return true;
        if (byte == 0xC2 && i + 1 < utf8.size() &&
            IsControl(static_cast<unsigned char>(utf8[i + 1])))
            return true;
    }
    return false;
}

// Null when the stream writes elsewhere, as a string stream does; callers must test for it.
const TFdOutBuf* FdBuffer(const std::ostream& out) {
    return dynamic_cast<const TFdOutBuf*>(out.rdbuf());
}

} // namespace

std::string EscapeControls(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        // Judged by the character a byte stands for: 0x80 is the euro sign, not a control.
        char32_t codePoint = Cp1252ToUnicode(static_cast<unsigned char>(c));
        if (!IsControl(codePoint)) {
            out += c;
            continue;
        }
        // Byte 0x81 becomes "M-", then 0x01 + 0x40, which is 'A': "M-^A". A tab, 0x09, becomes
        // "^I".
        if (codePoint >= 0x80) {
            out += "M-";
            codePoint -= 0x80;
        }
        out += '^';
        out += codePoint == 0x7F ? '?' : static_cast<char>(codePoint + 0x40);
    }
    return out;
}

void PrintLine(std::ostream& out, std::string_view cp1252) {
    // Escaping comes before the conversion because EscapeControls reads one byte as one character.
    out << Cp1252ToUtf8(EscapeControls(cp1252)) << '\n';
}

std::string TabLine(std::span<const std::string> cp1252Fields) {
    std::string line;
    for (std::size_t i = 0; i < cp1252Fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        // A tab inside a field turns into "^I" here, so the tabs left in the line only separate
        // fields.
        line += Cp1252ToUtf8(EscapeControls(cp1252Fields[i]));
    }
    return line;
}

std::string CsvField(std::string_view utf8) {
    // Line breaks count as controls, so a field holding one is quoted.
    if (utf8.find_first_of(",\"") == std::string_view::npos && !HoldsControl(utf8))
        return std::string(utf8);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvLine(std::span<const std::string> cp1252Fields) {
    std::string line;
    for (std::size_t i = 0; i < cp1252Fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(Cp1252ToUtf8(cp1252Fields[i]));
    }
    return line;
}

TFdOutBuf::TFdOutBuf(int fd, TFileSystem& fs) : Fs(fs), Fd(fd) {
    setp(Buffer.data(), Buffer.data() + Buffer.size());
}

TFdOutBuf::~TFdOutBuf() {
    // A failure here can no longer be reported, so a caller who needs to know must flush and call
    // CheckOutput before.
    Drain();
}

// Called when the buffer is full. Drain empties it, which makes room for `ch`; an eof as `ch` asks
// only for the draining, and not_eof turns it into a success value.
TFdOutBuf::int_type TFdOutBuf::overflow(int_type ch) {
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int TFdOutBuf::sync() {
    // The -1 makes a flush set the stream's badbit, which CheckOutput then sees.
    return Drain() ? 0 : -1;
}

bool TFdOutBuf::Drain() {
    // Both ends are taken before setp resets the pointers; the bytes themselves stay in Buffer
    // until written.
    const char* next = pbase();
    const char* const end = pptr();
    // Whatever cannot be written is dropped, so that a failed stream holds nothing back.
    setp(Buffer.data(), Buffer.data() + Buffer.size());
    // After one failure nothing more is written, so LastError keeps the first errno.
    if (LastError != 0)
        return false;
    while (next < end) {
        // A write may take only part: if 5000 of 8192 bytes go out, the next round sends the other
        // 3192.
        const long n = RetryInterrupted(
            [&] { return Fs.Write(Fd, next, static_cast<std::size_t>(end - next)); });
        if (n <= 0) {
            // A write of zero bytes sets no errno and would repeat forever, so it counts as EIO.
            LastError = n < 0 ? errno : EIO;
            return false;
        }
        next += n;
    }
    return true;
}

std::string WriteFailureMessage(const std::ostream& out, TFileSystem& fs) {
    const TFdOutBuf* buffer = FdBuffer(out);
    const int error = buffer && buffer->Error() != 0 ? buffer->Error() : EIO;
    return FileErrorMessage(error, "/dev/stdout", fs);
}

bool ReaderGone(const std::ostream& out) {
    const TFdOutBuf* buffer = FdBuffer(out);
    return buffer && buffer->Error() == EPIPE;
}

int OutputFd(const std::ostream& out) {
    const TFdOutBuf* buffer = FdBuffer(out);
    return buffer ? buffer->Descriptor() : -1;
}

void CheckOutput(const std::ostream& out) {
    // Text still in the buffer has not been tried yet, so flush first to learn of its failure.
    if (!out)
        throw TOutputFailure();
}

} // namespace furwatch::cli
