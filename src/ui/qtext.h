#pragma once
// Between the core's Windows-1252 bytes and Qt's strings.

#include "core/cp1252.h"

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace furwatch {

inline QString FromCp1252(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

/// Characters that Windows-1252 cannot hold become '?'.
inline std::string ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

/// FileName holds the path's bytes as the file system names them.
inline QString FromFileNameBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
inline std::string ToFileNameBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace furwatch
