#pragma once
// Text files of the suite: written as UTF-8 without byte-order mark; read as UTF-8 when the
// bytes are valid UTF-8, otherwise as Windows-1252, so files brought from Windows keep their
// accents. Every write is atomic: a temporary file in the same folder is renamed over the
// target, so a crash or a full disk never leaves half a file.
#include <QByteArray>
#include <QString>
#include <optional>

namespace duv {

QString DecodeText(const QByteArray& bytes);

// Whole file as bytes; nullopt when it cannot be read (error set; empty error = missing).
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error = nullptr);
std::optional<QString> ReadTextFile(const QString& path, QString* error = nullptr);

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);

} // namespace duv
