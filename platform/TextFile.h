#pragma once
// Text files of the suite. Reading: a byte-order mark decides (UTF-8, UTF-16); without one the
// bytes are UTF-8 when they are valid UTF-8, otherwise Windows-1252, so files brought from
// Windows keep their accents. Writing keeps what the file on disk already is: a Windows-1252
// file stays Windows-1252 as long as every character fits (so the Windows program can still
// read it), a file with a UTF-8 mark keeps its mark; anything else, and every new file, is
// UTF-8. Every write is atomic: a temporary file in the same folder is renamed over the
// target, so a crash or a full disk never leaves half a file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace duv {

enum class TextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, Windows1252 };

// The encoding of a file's bytes, by mark or by content.
TextEncoding DetectEncoding(QByteArrayView bytes);
// The whole file's text; its mark, if any, is not part of the text.
QString DecodeText(QByteArrayView bytes, TextEncoding* encoding = nullptr);
// A piece of a binary file: UTF-8 when valid, else Windows-1252; a leading U+FEFF stays.
QString DecodeTextField(QByteArrayView bytes, TextEncoding* encoding = nullptr);

bool FitsWindows1252(QStringView text);
// The encoding a file is written in when it was in `kept`: Windows-1252 only when every
// character fits, UTF-16 files become UTF-8 with mark, and UTF-8 text that starts with U+FEFF
// gets a mark so a reader does not take the character for one.
TextEncoding WritingEncoding(TextEncoding kept, bool fitsWindows1252, QChar first);
// The bytes of a whole file in that encoding, mark included.
QByteArray EncodeText(QStringView text, TextEncoding encoding);
// The bytes of a piece of text; Windows-1252 falls back to UTF-8 for a piece that does not fit.
QByteArray EncodeTextField(QStringView text, TextEncoding encoding);
// What the file at path is now; UTF-8 when it is missing or unreadable.
TextEncoding ExistingFileEncoding(const QString& path);

// Splits text at CR LF, CR or LF; a final line break adds no empty line. Any text is split,
// even one that is not valid UTF-16 (a lone surrogate from a damaged UTF-16 file).
QStringList SplitLines(QStringView text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns how many
// bytes from the start are whole, valid characters; `invalid` tells a wrong sequence from
// one the end of the bytes merely cuts short.
qsizetype ValidUtf8Prefix(QByteArrayView bytes, bool* invalid);

// Whole file as bytes; nullopt when it cannot be read (error set; empty error = missing).
std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error = nullptr);
std::optional<QString> ReadTextFile(const QString& path, QString* error = nullptr);

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes the text in the encoding the file already has (see above).
bool WriteTextFile(const QString& path, const QString& text, QString* error = nullptr);

} // namespace duv
