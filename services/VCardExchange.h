#pragma once
// Moving an address book's contacts in and out of .vcf files. A page says how one of its rows
// becomes a vCard contact and back and which folder takes the photos a file brings; the
// dialogs, the duplicate check and the photo files are done here once.
#include "services/VCard.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace duv {

class GridTable;

struct VCardBinding
{
    // The contact of a data row.
    std::function<VCardContact(int row)> contactOf;
    // The cells of a new row for a contact; photoPath names its written photo (or is empty).
    std::function<QStringList(const VCardContact&, const QString& photoPath)> rowOf;
    // What makes two rows the same person: their name and e-mail, compared without case.
    std::function<QString(const QStringList& cells)> keyOf;
    QString photoFolder;
};

// The save dialog, then every data row into one file. False when cancelled or failed (the
// error shown).
bool ExportVCardFile(const GridTable& table, const VCardBinding& binding);

struct VCardImport
{
    int added = 0;
    int skipped = 0;
    // The photo files written for the added contacts.
    QStringList photos;
};

// The open dialog, then every contact of the file whose name and e-mail the table does not
// hold yet appended as a new row. nullopt when cancelled or unreadable (the error shown); the
// caller saves the table and tells the user.
std::optional<VCardImport> ImportVCardFile(GridTable& table, const VCardBinding& binding);

// "3 contacts added, 1 skipped (already in the list)."
QString VCardImportMessage(const VCardImport& result);

// Cell line breaks (CR LF) from a vCard text's "\n" and back.
QString CellText(const QString& vcardText);

} // namespace duv
