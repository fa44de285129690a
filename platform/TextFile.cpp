/*
 * Turns file bytes into text and back, with the encoding chosen from the file itself. On reading,
 * ReadFileBytes fetches the bytes, DetectEncoding goes by a mark or a strict UTF-8 scan, and
 * DecodeText converts. On writing, ExistingFileEncoding looks at the file about to be replaced,
 * WritingEncoding picks the new encoding, EncodeText makes the bytes and WriteFileAtomic puts them
 * in place. Both directions judge unmarked files with ValidUtf8Prefix, so they agree on what is
 * UTF-8. No state is kept between calls.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace duv {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five holes map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

QString DecodeCp1252(QByteArrayView bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the size is known beforehand and the loop fills
    // every place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The index in the table is the byte's offset from 0x80: U+20AC stands at 0 and gives 0x80,
    // U+0153 stands at 28 and gives 0x9C. U+0080 is not in the table and gives -1.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// The text must have passed FitsWindows1252: the -1 for a character without a byte would be
// written as 0xFF, which reads back as another letter.
QByteArray EncodeCp1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (const QChar c : text)
        *d++ = char(cp1252Byte(c.unicode()));
    return out;
}

} // namespace

qsizetype ValidUtf8Prefix(QByteArrayView bytes, bool* invalid)
{
    *invalid = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, nearly all of a table, are skipped sixteen or eight bytes at a time.
#if defined(__SSE2__)
        while (n - i >= 16) {
            // One bit per byte, set where the byte's top bit is set, so zero means sixteen ASCII
            // bytes.
            const auto high = unsigned(
                _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
            if (high) {
                // The lowest set bit is the first byte that is not ASCII: a mask of binary 1000
                // moves i on by 3, right onto that byte.
                i += std::countr_zero(high);
                break;
            }
            i += 16;
        }
#endif
        while (n - i >= 8) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            // This tells only that one of the eight bytes is not ASCII; the single steps below
            // walk up to it.
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Accented letters and the euro sign, nearly all of the rest, cannot be overlong or
        // surrogates: their continuation bytes are all there is to check.
        const bool plainThree = b >= 0xE1 && b <= 0xEF && b != 0xED;
        // 0xC0 and 0xC1 could only begin overlong forms, so they are left out here and end in the
        // error branch below.
        if ((b >= 0xC2 && b <= 0xDF) || plainThree) {
            const qsizetype length = plainThree ? 3 : 2;
            for (qsizetype k = 1; k < length; ++k) {
                // The bytes end inside a character: the result points at its lead byte and
                // `invalid` stays false, so a caller reading in slices can carry the rest over.
                if (i + k == n)
                    return i;
                if ((p[i + k] & 0xC0) != 0x80) {
                    *invalid = true;
                    return i;
                }
            }
            i += length;
            continue;
        }
        int extra = 0;
        char32_t min = 0, c = 0;
        // These leads need the decoded value checked: 0xE0 and 0xF0 can begin overlong forms, 0xED
        // surrogates, and 0xF4 values above U+10FFFF.
        if (b == 0xE0 || b == 0xED) {
            extra = 2, min = 0x800, c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, min = 0x10000, c = b & 0x07;
        } else {
            *invalid = true;
            return i;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k == n)
                return i;
            if ((p[i + k] & 0xC0) != 0x80) {
                *invalid = true;
                return i;
            }
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // E0 80 80 decodes to 0, below the 0x800 that three bytes must reach; ED A0 80 gives
        // 0xD800, a surrogate; F4 90 80 80 gives 0x110000, beyond the last code point.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            *invalid = true;
            return i;
        }
        i += extra + 1;
    }
    return i;
}

namespace {

// Comparing lengths also turns down bytes that end in the middle of a character, for which
// `invalid` stays false.
bool isUtf8(QByteArrayView bytes)
{
    bool invalid = false;
    return ValidUtf8Prefix(bytes, &invalid) == bytes.size();
}

} // namespace

TextEncoding DetectEncoding(QByteArrayView bytes)
{
    // Marks come before content, because FF and FE never occur in valid UTF-8 and a UTF-16 file
    // would pass for Windows-1252. Empty input counts as UTF-8.
    if (bytes.startsWith(kUtf8Mark))
        return TextEncoding::Utf8WithMark;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    return isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString DecodeTextField(QByteArrayView bytes, TextEncoding* encoding)
{
    // Stateless makes a character cut short at the end an error instead of something held back for
    // a next call.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    // Storing the result in a QString is what runs the conversion, so hasError can be asked only
    // after it.
    QString text = utf8.decode(bytes);
    const bool valid = !utf8.hasError();
    if (encoding)
        *encoding = valid ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return valid ? text : DecodeCp1252(bytes);
}

QString DecodeText(QByteArrayView bytes, TextEncoding* encoding)
{
    const TextEncoding found = DetectEncoding(bytes);
    if (encoding)
        *encoding = found;
    // The mark is sliced off by hand below; a U+FEFF that follows it is text, and this flag keeps
    // the decoder from dropping it.
    constexpr auto kKeepMarks =
        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless;
    switch (found) {
    case TextEncoding::Utf8WithMark:
        return QStringDecoder(QStringConverter::Utf8, kKeepMarks).decode(bytes.sliced(3));
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE, kKeepMarks).decode(bytes.sliced(2));
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, kKeepMarks).decode(bytes.sliced(2));
    case TextEncoding::Utf8:
        return QStringDecoder(QStringConverter::Utf8, kKeepMarks).decode(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    return DecodeCp1252(bytes);
}

bool FitsWindows1252(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && cp1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

TextEncoding WritingEncoding(TextEncoding kept, bool fitsWindows1252, QChar first)
{
    switch (kept) {
    case TextEncoding::Windows1252:
        if (fitsWindows1252)
            return kept;
        // One character that does not fit, such as U+0416, moves the whole file to UTF-8.
        break;
    case TextEncoding::Utf8WithMark:
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return TextEncoding::Utf8WithMark;
    case TextEncoding::Utf8:
        break;
    }
    return first == QChar(0xFEFF) ? TextEncoding::Utf8WithMark : TextEncoding::Utf8;
}

QByteArray EncodeTextField(QStringView text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1252 && FitsWindows1252(text))
        return EncodeCp1252(text);
    return text.toUtf8();
}

QByteArray EncodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Windows1252:
        // Nothing is checked here: WriteTextFile gets this encoding only from WritingEncoding,
        // after the text was found to fit.
        return EncodeCp1252(text);
    case TextEncoding::Utf8WithMark:
        return kUtf8Mark + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // The encoder writes the mark itself. WritingEncoding never returns UTF-16, so a save
        // through WriteTextFile does not come here.
        QStringEncoder encoder(encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                 : QStringConverter::Utf16BE,
                               QStringEncoder::Flag::WriteBom);
        return encoder.encode(text);
    }
    case TextEncoding::Utf8:
        break;
    }
    return text.toUtf8();
}

TextEncoding ExistingFileEncoding(const QString& path)
{
    // Read in slices: a save must not hold a second copy of a large file just to look at it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TextEncoding::Utf8;
    QByteArray bytes = file.read(1 << 16);
    // A mark can stand only at the very start, so the first slice settles it.
    if (bytes.startsWith(kUtf8Mark) || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DetectEncoding(bytes);
    for (;;) {
        bool invalid = false;
        const qsizetype whole = ValidUtf8Prefix(bytes, &invalid);
        if (invalid)
            return TextEncoding::Windows1252;
        // At most three bytes stay behind, the start of a four-byte character.
        bytes.remove(0, whole); // a character the slice cut short waits for the next one
        const QByteArray more = file.read(1 << 16);
        // Nothing more to read: leftover bytes are a character that never ends, which makes the
        // file Windows-1252, just as DetectEncoding would judge it.
        if (more.isEmpty())
            return bytes.isEmpty() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        bytes += more;
    }
}

std::optional<QByteArray> ReadFileBytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QFileInfo::exists(path) ? file.errorString() : QString();
        return std::nullopt;
    }
    // Read into a block of the file's size: readAll would grow a block in steps and hold up
    // to a third more than the file for as long as the bytes are kept.
    QByteArray bytes(std::max<qint64>(file.size(), 0), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    // A short read must not leave uninitialised bytes at the end; a failed one (-1) leaves none,
    // and the error check below reports it.
    bytes.truncate(std::max<qint64>(got, 0));
    // Fetches what lies beyond the reported size, as for a file that has grown since or one that
    // reports size 0.
    bytes += file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> ReadTextFile(const QString& path, QString* error)
{
    auto bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return DecodeText(*bytes);
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // The order matters: commit replaces the target, so it is reached only once every byte was
    // accepted.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

bool WriteTextFile(const QString& path, const QString& text, QString* error)
{
    // The old file must be looked at before the write replaces it. An empty text fits
    // Windows-1252, so emptying such a file keeps its encoding.
    const TextEncoding encoding = WritingEncoding(ExistingFileEncoding(path), FitsWindows1252(text),
                                                  text.isEmpty() ? QChar() : text.front());
    return WriteFileAtomic(path, EncodeText(text, encoding), error);
}

QStringList SplitLines(QStringView text)
{
    // A plain scan: a regular expression matches nothing in text with a lone surrogate.
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.sliced(start, i - start).toString();
        // CR LF is one break: the LF is stepped over here, so "a\r\nb\n\nc" gives "a", "b", "" and
        // "c".
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // After a final break start equals n and nothing is added; an empty text gives an empty list.
    if (start < n)
        lines << text.sliced(start).toString();
    return lines;
}

} // namespace duv
