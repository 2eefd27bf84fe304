#include "cli/output.h"

#include "core/cp1252.h"
#include "core/fileio.h"
#include "core/interrupted.h"

#include <cerrno>

namespace furwatch::cli {

void PrintLine(std::ostream& out, std::string_view cp1252) {
    out << Cp1252ToUtf8(cp1252) << '\n';
}

std::string TabLine(std::span<const std::string> cp1252Fields) {
    std::string line;
    for (std::size_t i = 0; i < cp1252Fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        std::string field = Cp1252ToUtf8(cp1252Fields[i]);
        for (char& c : field)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        line += field;
    }
    return line;
}

std::string CsvField(std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos)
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
    Drain();
}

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
    return Drain() ? 0 : -1;
}

bool TFdOutBuf::Drain() {
    const char* next = pbase();
    const char* const end = pptr();
    // Whatever cannot be written is dropped, so that a failed stream holds nothing back.
    setp(Buffer.data(), Buffer.data() + Buffer.size());
    if (LastError != 0)
        return false;
    while (next < end) {
        const long n = RetryInterrupted(
            [&] { return Fs.Write(Fd, next, static_cast<std::size_t>(end - next)); });
        if (n <= 0) {
            LastError = n < 0 ? errno : EIO;
            return false;
        }
        next += n;
    }
    return true;
}

std::string WriteFailureMessage(const std::ostream& out) {
    const auto* buffer = dynamic_cast<const TFdOutBuf*>(out.rdbuf());
    const int error = buffer && buffer->Error() != 0 ? buffer->Error() : EIO;
    return FileErrorMessage(error, "/dev/stdout");
}

} // namespace furwatch::cli
