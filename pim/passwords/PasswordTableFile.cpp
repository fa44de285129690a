/*
 * Reads and writes the password table as a file whose content is first sorted into a kind.
 * readFile() makes that decision for both directions: LoadPasswordTable() decodes the CSV text it
 * returns into the table, and WritePasswordTable() asks for the kind through InspectPasswordFile()
 * before it replaces anything. Plain and protected lists can both be loaded, but saving always
 * produces a protected one. Buffers that held readable passwords are cleared along the way.
 */
#include "pim/passwords/PasswordTableFile.h"

#include "platform/Secrets.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <sodium.h>

namespace duv {

namespace {

struct FileContent
{
    PasswordFileKind kind = PasswordFileKind::Missing;
    QString csv; // the table's CSV text for Plain and Protected
};

// Clears decrypted text from memory where this is its only copy.
void wipe(QString& text)
{
    // QString shares its buffer between copies, and the non-const data() would detach a shared one
    // first. The zeros would then land in a fresh copy while the original text stayed in memory,
    // so shared text is only released.
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

// Text files never hold NUL; a file that does is some other program's or a damaged one.
bool looksBinary(const QByteArray& bytes)
{
    return bytes.contains('\0');
}

// Why a protected list is not opened, and what the user can do: the file is kept for the
// computer where it opens.
QString cannotOpen(const QString& path, const QString& why)
{
    return QStringLiteral("The password list \"%1\" cannot be opened here. %2 The file is kept "
                          "as it is and nothing is written over it: it can be opened where it "
                          "was made, or exported there and imported here.")
        .arg(path, why);
}

FileContent readFile(const QString& path, QString* error)
{
    FileContent content;
    QString readError;
    auto bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        // Missing needs both signs: no error text and no file at the path. Anything else counts as
        // Unreadable, because a save may create a missing file but must not replace one that could
        // not be read.
        if (readError.isEmpty() && !QFileInfo::exists(path)) {
            content.kind = PasswordFileKind::Missing;
        } else {
            content.kind = PasswordFileKind::Unreadable;
            if (error)
                *error = QStringLiteral("\"%1\" cannot be read: %2").arg(path, readError);
        }
        return content;
    }
    if (bytes->isEmpty()) {
        content.kind = PasswordFileKind::Empty;
        return content;
    }
    // Tested before looksBinary(), since such data is binary and can hold NUL bytes; the other
    // order could report it as Foreign, with the wrong advice to the user.
    if (IsWindowsProtectedData(*bytes)) {
        content.kind = PasswordFileKind::Undecryptable;
        if (error)
            *error = cannotOpen(path, QStringLiteral("The Windows program protected it, and only "
                                                     "Windows can open it."));
        return content;
    }
    if (looksBinary(*bytes)) {
        content.kind = PasswordFileKind::Foreign;
        if (error)
            *error = QStringLiteral("\"%1\" is not a password list of this program. It is kept "
                                    "as it is; move it away to start a new list.")
                         .arg(path);
        return content;
    }
    QString text = DecodeText(*bytes);
    // For a plain list these bytes are the passwords themselves, so they are zeroed as soon as the
    // decoded text exists.
    sodium_memzero(bytes->data(), size_t(bytes->size()));
    if (!IsProtectedValue(text.trimmed())) {
        content.kind = PasswordFileKind::Plain;
        content.csv = std::move(text);
        return content;
    }
    QString why;
    if (auto plain = UnprotectValue(text, &why)) {
        content.kind = PasswordFileKind::Protected;
        content.csv = std::move(*plain);
    } else {
        content.kind = PasswordFileKind::Undecryptable;
        if (error)
            *error = cannotOpen(path, why);
    }
    return content;
}

} // namespace

PasswordFileKind InspectPasswordFile(const QString& path, QString* error)
{
    FileContent content = readFile(path, error);
    wipe(content.csv);
    return content.kind;
}

LoadResult LoadPasswordTable(GridTable& table, const QString& path, QString* error,
                             PasswordFileKind* kind)
{
    FileContent content = readFile(path, error);
    if (kind)
        *kind = content.kind;
    LoadResult result = LoadResult::Unreadable;
    switch (content.kind) {
    case PasswordFileKind::Missing:
        result = LoadResult::Missing;
        break;
    case PasswordFileKind::Empty:
        result = LoadResult::Empty;
        break;
    case PasswordFileKind::Plain:
    case PasswordFileKind::Protected:
        // A protected empty table still decodes to its header line; only a file of nothing is
        // empty.
        result = DecodeTableInto(table, content.csv, error);
        break;
    case PasswordFileKind::Undecryptable:
    case PasswordFileKind::Foreign:
    case PasswordFileKind::Unreadable:
        result = LoadResult::Unreadable;
        break;
    }
    wipe(content.csv);
    return result;
}

bool WritePasswordTable(const GridTable& table, const QString& path, QString* error)
{
    QString why;
    // Every save inspects the file again, so one that was replaced or damaged after loading is
    // still refused. A protected file must also decrypt here: if it does not, it is Undecryptable
    // and the save stops before the table is even encoded.
    switch (InspectPasswordFile(path, &why)) {
    case PasswordFileKind::Undecryptable:
    case PasswordFileKind::Foreign:
    case PasswordFileKind::Unreadable:
        if (error)
            *error = why;
        return false;
    case PasswordFileKind::Missing:
    case PasswordFileKind::Empty:
    case PasswordFileKind::Plain:
    case PasswordFileKind::Protected:
        break;
    }
    QByteArray bytes = EncodeTable(table);
    QString csv = QString::fromUtf8(bytes);
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    const auto value = ProtectValue(csv, &why);
    // Cleared before the result is checked, so the readable text is gone on the failure path as
    // well.
    wipe(csv);
    if (!value) {
        if (error)
            *error =
                QStringLiteral("The password list cannot be saved to \"%1\": %2").arg(path, why);
        return false;
    }
    // The closing line break does not turn the list into a Plain one at the next load, because
    // readFile() trims the text before testing for a protected value.
    return WriteFileAtomic(path, value->toLatin1() + QByteArrayLiteral("\r\n"), error);
}

} // namespace duv
