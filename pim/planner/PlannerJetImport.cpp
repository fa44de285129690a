/*
 * Tells from a file's leading bytes whether a planner database is SQLite or Jet, and turns a Jet
 * file into a SQLite store under the same path. PreparePlannerDatabase drives the work:
 * ImportJetPlanner reads all rows into memory, writes them to a temporary store in the same folder
 * and then swaps the files with two renames. Errors travel up as text through the error pointer
 * and are shown in one place, by PreparePlannerDatabase. After a successful import the path holds
 * a SQLite file, so the next start takes the SQLite branch.
 */
#include "pim/planner/PlannerJetImport.h"

#include "pim/planner/PlannerStore.h"
#include "platform/Dialogs.h"
#include "platform/WindowsDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryFile>
#include <QtEndian>
#include <mdbtools.h>
#include <memory>

namespace duv {

namespace {

// Room for the longest memo Access lets a user type (65,535 characters) in UTF-8.
constexpr size_t kBindSize = 1 << 20;

using JetFile = std::unique_ptr<MdbHandle, decltype(&mdb_close)>;
using JetTable = std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)>;

// The returned pointer owns the handle and closes it; a failed open gives an empty pointer, for
// which the deleter is not run.
JetFile openJet(const QString& path)
{
    // Without flags libmdb opens the file read-only.
    return JetFile(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS), mdb_close);
}

JetTable readTable(MdbHandle* mdb, const QString& name)
{
    QByteArray table = name.toUtf8();
    return JetTable(mdb_read_table_by_name(mdb, table.data(), MDB_TABLE), mdb_free_tabledef);
}

MdbColumn* column(MdbTableDef* table, int index)
{
    // The index is not checked here; it must lie between 0 and num_cols - 1.
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
}

int columnIndex(MdbTableDef* table, const QString& name)
{
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        if (QString::fromUtf8(column(table, int(i))->name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The stored day count itself rather than libmdb's text for it, which is blank for days
// before 1900 and in far years.
QVariant dateValue(const MdbHandle* mdb, const MdbColumn* col)
{
    // Must run while the fetched row is still in the page buffer. A value that is not 8 bytes
    // long, or would reach past the buffer, gives a null variant instead of a read out of bounds.
    if (col->cur_value_len != 8 || col->cur_value_start < 0 ||
        col->cur_value_start > int(sizeof mdb->pg_buf) - 8)
        return {};
    const QDateTime when =
        WindowsDateTime(qFromLittleEndian<double>(mdb->pg_buf + col->cur_value_start));
    if (!when.isValid())
        return {};
    // Rebuilt from date and time alone, so the wall-clock reading stays and any zone attached to
    // the converted value is dropped.
    return QDateTime(when.date(), when.time());
}

bool writeStore(const QString& file, const QList<PlannerItem>& items, QString* error)
{
    if (!PlannerStore::create(file, error))
        return false;
    const QString name = QStringLiteral("DUVPlannerImport");
    bool ok = false;
    {
        // The enclosing block ends the life of db before removeDatabase is called; Qt warns that a
        // connection is still in use while a QSqlDatabase object refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open() && PlannerItems::mergeInto(db, items);
        if (!ok && error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(file, db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

DatabaseKind DatabaseKindOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseKind::Other;
    // 19 bytes cover the longest signature, 4 bytes plus a 15-character name; the SQLite one needs
    // 16. A shorter file gives a shorter head, which matches neither.
    const QByteArray head = file.read(19);
    if (head.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return DatabaseKind::SQLite;
    // The length is given explicitly because the signature contains zero bytes, which would end a
    // plain C string.
    if (head.startsWith(QByteArrayView("\x00\x01\x00\x00", 4))) {
        const QByteArray name = head.mid(4);
        if (name == "Standard Jet DB" || name == "Standard ACE DB")
            return DatabaseKind::Jet;
    }
    return DatabaseKind::Other;
}

std::optional<QList<JetRow>> ReadJetTable(const QString& path, const JetTableMap& map,
                                          QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<QList<JetRow>> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const JetFile mdb = openJet(path);
    if (!mdb)
        return fail(QStringLiteral("\"%1\" is not a readable Access database").arg(path));
    // Must agree with the size of the buffers bound below, since libmdb fills them up to this
    // limit.
    mdb_set_bind_size(mdb.get(), kBindSize);
    // Declared after mdb so that it is destroyed first: the table definition refers to the open
    // handle.
    const JetTable table = readTable(mdb.get(), map.table);
    if (!table)
        return fail(QStringLiteral("No table \"%1\" in \"%2\"").arg(map.table, path));
    if (!mdb_read_columns(table.get()))
        return fail(QStringLiteral("Cannot read the columns of \"%1\"").arg(map.table));

    // Each table column is bound once, however often the map names it; date-times are read
    // from the row itself and need no text.
    QList<int> indexes;
    // Both lists get their full size here because libmdb keeps the addresses of the buffers and
    // lengths bound below; resizing either list before the last fetch would leave those pointers
    // dangling.
    QList<QByteArray> texts(table->num_cols);
    QList<int> lengths(table->num_cols, 0);
    for (const QString& name : map.columns) {
        const int index = columnIndex(table.get(), name);
        if (index < 0)
            return fail(QStringLiteral("No column \"%1\" in table \"%2\"").arg(name, map.table));
        indexes << index;
        if (column(table.get(), index)->col_type != MDB_DATETIME && texts[index].isEmpty()) {
            texts[index] = QByteArray(qsizetype(kBindSize), '\0');
            // libmdb numbers columns from 1 when binding, while the index counts from 0.
            mdb_bind_column(table.get(), index + 1, texts[index].data(), &lengths[index]);
        }
    }

    QList<JetRow> rows;
    mdb_rewind_table(table.get());
    // Each fetch overwrites the same bound buffers, so the texts are copied into the row before
    // the next one.
    while (mdb_fetch_row(table.get())) {
        JetRow row;
        for (int index : indexes) {
            const MdbColumn* col = column(table.get(), index);
            if (col->col_type == MDB_DATETIME)
                row << dateValue(mdb.get(), col);
            else
                row << QString::fromUtf8(texts[index].constData(), lengths[index]);
        }
        rows << row;
    }
    return rows;
}

bool JetHasTable(const QString& path, const QString& table)
{
    const JetFile mdb = openJet(path);
    return mdb && readTable(mdb.get(), table);
}

JetTableMap PlannerJetMap()
{
    return {QStringLiteral("DUVPlanner"),
            {QStringLiteral("KEYFIELD"), QStringLiteral("STARTTIME"), QStringLiteral("ENDTIME"),
             QStringLiteral("SUBJECT"), QStringLiteral("NOTES")}};
}

PlannerItem PlannerItemFromJetRow(const JetRow& row)
{
    PlannerItem item;
    // value() gives an invalid variant past the end of the row, so a short row yields empty texts
    // and null times.
    item.key = row.value(0).toString().trimmed();
    item.start = row.value(1).toDateTime();
    item.end = row.value(2).toDateTime();
    item.subject = row.value(3).toString();
    item.notes = row.value(4).toString();
    return item;
}

std::optional<int> ImportJetPlanner(const QString& path, const JetTableMap& map, QString* error)
{
    auto fail = [error](const QString& text) -> std::optional<int> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const QFileInfo info(path);
    const QString kept = info.absoluteDir().filePath(QStringLiteral("DUVPlanner.jet.mdb"));
    // An earlier Windows database kept there is never replaced.
    if (QFileInfo::exists(kept))
        return fail(QStringLiteral("\"%1\" already exists").arg(kept));

    const std::optional<QList<JetRow>> rows = ReadJetTable(path, map, error);
    if (!rows)
        return std::nullopt;
    QList<PlannerItem> items;
    QSet<QString> keys;
    for (const JetRow& row : *rows) {
        PlannerItem item = PlannerItemFromJetRow(row);
        // Without a new key, mergeInto would overwrite the earlier row with the later one and an
        // item would be lost. Keys "", K, K become new, K, new.
        if (item.key.isEmpty() || keys.contains(item.key))
            item.key = PlannerItems::newKey();
        keys.insert(item.key);
        items << item;
    }

    QTemporaryFile store(info.absoluteDir().filePath(QStringLiteral("DUVPlanner.XXXXXX.import")));
    if (!store.open())
        return fail(QStringLiteral("Cannot write in \"%1\"").arg(info.absolutePath()));
    // Closing keeps the file and its name for writeStore; while auto-remove is on, the destructor
    // deletes it on every failing return below.
    store.close();
    if (!writeStore(store.fileName(), items, error))
        return std::nullopt;
    // Temporary files are created for the owner alone, so the Jet file's permissions are taken
    // over; owner read and write are added so that a read-only original does not yield a read-only
    // store.
    store.setPermissions(info.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The Jet file has to leave the path first, because Qt's rename does not replace an existing
    // file. If the second rename fails, the first is undone.
    if (!QFile::rename(path, kept))
        return fail(QStringLiteral("Cannot rename \"%1\" to \"%2\"").arg(path, kept));
    if (!store.rename(path)) {
        QFile::rename(kept, path);
        return fail(QStringLiteral("Cannot rename \"%1\" to \"%2\"").arg(store.fileName(), path));
    }
    // After the rename this object stands for the file at path, and auto-remove would delete the
    // new store at the end of the function.
    store.setAutoRemove(false);
    return int(items.size());
}

bool PreparePlannerDatabase(const QString& path, const JetTableMap& map)
{
    const QString missing =
        QStringLiteral("The planner table \"DUVPlanner\" is missing in: ") + path;
    switch (DatabaseKindOf(path)) {
    case DatabaseKind::SQLite:
        if (PlannerStore::hasTable(path))
            return true;
        dialogs().showMessage(missing);
        return false;
    case DatabaseKind::Jet: {
        // Checked ahead of the import so that a missing table gets the same message for Jet as for
        // SQLite.
        if (!JetHasTable(path, map.table)) {
            dialogs().showMessage(missing);
            return false;
        }
        QString error;
        const std::optional<int> count = ImportJetPlanner(path, map, &error);
        if (!count) {
            dialogs().showMessage(
                QStringLiteral("The Windows planner database could not be imported: %1 (%2)")
                    .arg(path, error));
            return false;
        }
        // Good news needs no answer: start-up goes on while it shows.
        dialogs().notify(QStringLiteral("Planner imported"),
                         QStringLiteral("Planner items imported from the Windows database: ") +
                             QString::number(*count));
        return true;
    }
    case DatabaseKind::Other:
        break;
    }
    dialogs().showMessage(QStringLiteral("Not a planner database: ") + path);
    return false;
}

} // namespace duv
