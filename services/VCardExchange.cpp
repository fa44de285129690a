/*
 * Moves contacts between a table and a .vcf file chosen in a dialog, while the binding supplied by
 * the caller translates between rows and contacts. Export collects the rows that are not blank and
 * writes them in one go. Import reads the whole file, compares keys with the table, and writes a
 * photo file just for contacts that pass that check. Both treat row 0 as no data and begin at row
 * 1.
 */
#include "services/VCardExchange.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace duv {

namespace {

const QString kFilter = QStringLiteral("vCard files (*.vcf *.vcard);;All files (*)");

// A file name made of the contact's name, kept to what every file system takes.
QString photoName(const VCardContact& c)
{
    // "Ann O'Neil" becomes "Ann_O_Neil". Dots and slashes are replaced too, so the result stays a
    // single path component, and a contact without any name gives "contact".
    QString name =
        c.formattedName.isEmpty() ? c.givenName + QLatin1Char(' ') + c.familyName : c.formattedName;
    name = name.trimmed();
    for (QChar& ch : name)
        if (!ch.isLetterOrNumber() && ch != QLatin1Char('-') && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("contact");
    return name.left(100);
}

// Returns the path of the written picture, or an empty string if writing failed; the contact is
// then added without a photo.
QString writePhoto(const VCardContact& c, const QString& folder)
{
    CreateFolderPath(folder);
    const QString base = folder + QLatin1Char('/') + photoName(c);
    const QString suffix =
        QLatin1Char('.') +
        (c.photoType == QLatin1String("jpeg") ? QStringLiteral("jpg") : c.photoType);
    QString path = base + suffix;
    // Never over a picture that is already there.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QLatin1Char('_') + QString::number(n) + suffix;
    return WriteFileAtomic(path, c.photo) ? path : QString();
}

// Cells that hold nothing but white space count as empty.
bool isBlankRow(const GridTable& table, int row)
{
    for (const QString& cell : table.rows().at(row).cells())
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

QString CellText(const QString& vcardText)
{
    QString text = vcardText;
    // Existing CR LF pairs are reduced first, or the next step would turn them into CR CR LF. Text
    // that already has cell line breaks therefore comes out unchanged.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

bool ExportVCardFile(const GridTable& table, const VCardBinding& binding)
{
    const QString path =
        dialogs().saveFileName(QStringLiteral("Export vCard (.vcf)"),
                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                               kFilter, QStringLiteral("vcf"));
    // An empty path means the dialog was cancelled, which needs no message.
    if (path.isEmpty())
        return false;
    QList<VCardContact> contacts;
    for (int row = 1; row < table.rowCount(); ++row)
        if (!isBlankRow(table, row))
            contacts << binding.contactOf(row);
    QString error;
    if (!WriteFileAtomic(path, WriteVCards(contacts), &error)) {
        dialogs().showError(error);
        return false;
    }
    dialogs().showMessage(
        QStringLiteral("%1 contacts exported to %2").arg(contacts.size()).arg(path));
    return true;
}

std::optional<VCardImport> ImportVCardFile(GridTable& table, const VCardBinding& binding)
{
    const QString path = dialogs().openFileName(
        QStringLiteral("Import vCard (.vcf)"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), kFilter);
    if (path.isEmpty())
        return std::nullopt;
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    if (!bytes) {
        // A failed read without an error text is reported as a file that does not exist.
        dialogs().showError(error.isEmpty() ? QStringLiteral("%1 does not exist.").arg(path)
                                            : error);
        return std::nullopt;
    }
    const QList<VCardContact> contacts = ReadVCards(*bytes);
    if (contacts.isEmpty()) {
        dialogs().showError(QStringLiteral("%1 holds no vCard contacts.").arg(path));
        return std::nullopt;
    }

    QSet<QString> known;
    for (int row = 1; row < table.rowCount(); ++row)
        if (!isBlankRow(table, row))
            known.insert(binding.keyOf(table.row(row)));
    // The designed empty row of a new table is filled rather than kept as a blank contact.
    bool blankLeft = table.rowCount() == 2 && isBlankRow(table, 1);
    VCardImport result;
    for (const VCardContact& contact : contacts) {
        // The key is made from the row the contact would become, so both sides of the comparison
        // pass through the same binding. The photo path is left empty because no picture is
        // written until the contact is known to be new.
        const QString key = binding.keyOf(binding.rowOf(contact, {}));
        if (known.contains(key)) {
            ++result.skipped;
            continue;
        }
        // Adding the key at once also catches repeats inside the file: a person listed twice there
        // counts as one added and one skipped.
        known.insert(key);
        QString photo;
        if (!contact.photo.isEmpty() && !binding.photoFolder.isEmpty()) {
            photo = writePhoto(contact, binding.photoFolder);
            if (!photo.isEmpty())
                result.photos << photo;
        }
        // Just the first added contact can take the blank row; the others are appended in file
        // order.
        if (blankLeft) {
            table.setRow(1, binding.rowOf(contact, photo));
            blankLeft = false;
        } else {
            table.appendRow(binding.rowOf(contact, photo));
        }
        ++result.added;
    }
    // A file whose contacts are all known still gives a result, with added at 0, as distinct from
    // nullopt.
    return result;
}

QString VCardImportMessage(const VCardImport& result)
{
    return QStringLiteral("%1 contacts added, %2 skipped (already in the list).")
        .arg(result.added)
        .arg(result.skipped);
}

} // namespace duv
