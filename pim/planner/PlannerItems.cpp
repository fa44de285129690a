/*
 * Reads and writes the DUVPlanner rows on the store's connection and joins each row it reads with
 * the display properties held in m_kept under the same key. Reads end in readItems, which relies
 * on the column order of kColumns; inserts and updates share bindItem and the two statement texts.
 * After a successful insert, change or delete, m_kept is brought up to date before itemsChanged()
 * goes out, so a view that reloads inside the signal already gets the new properties. A failed
 * read gives an empty result, just as an empty table does.
 */
#include "pim/planner/PlannerItems.h"

#include "pim/planner/PlannerStore.h"
#include "platform/Dialogs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace duv {

namespace {

// Times are kept as local ISO text, so ordering and range tests work on the text itself.
QString timeText(const QDateTime& time)
{
    // Fixed-width fields with the largest unit first make text order equal time order:
    // "2024-03-09T08:00:00" sorts before "2024-03-10T00:00:00". Milliseconds are dropped.
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime timeFrom(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    // Text that fits neither this form nor the one with a space below comes back as an invalid
    // time, not as an error.
    QDateTime time = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!time.isValid())
        time = QDateTime::fromString(value.toString().trimmed(),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time;
}

// readItems takes the values by position, so this order must match its indexes 0 to 4.
const QString kColumns = QStringLiteral("KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES");

// The key is passed apart from the item because insertItem writes under a new key that the item
// does not hold yet.
void bindItem(QSqlQuery& query, const PlannerItem& item, const QString& key)
{
    query.bindValue(QStringLiteral(":key"), key);
    query.bindValue(QStringLiteral(":start"), timeText(item.start));
    query.bindValue(QStringLiteral(":end"), timeText(item.end));
    query.bindValue(QStringLiteral(":subject"), item.subject);
    query.bindValue(QStringLiteral(":notes"), item.notes);
}

const QString kInsert =
    QStringLiteral("INSERT INTO DUVPlanner (KEYFIELD, STARTTIME, ENDTIME, SUBJECT, "
                   "NOTES) VALUES (:key, :start, :end, :subject, :notes)");
const QString kUpdate = QStringLiteral("UPDATE DUVPlanner SET STARTTIME = :start, ENDTIME = :end, "
                                       "SUBJECT = :subject, NOTES = :notes WHERE KEYFIELD = :key");

} // namespace

PlannerItems::PlannerItems(PlannerStore& store, QObject* parent) : QObject(parent), m_store(store)
{
}

QList<PlannerItem> PlannerItems::readItems(QSqlQuery& query) const
{
    QList<PlannerItem> items;
    while (query.next()) {
        const QString key = query.value(0).toString();
        // An item not kept has the display properties of a new one.
        PlannerItem item = m_kept.value(key);
        // The five stored fields come from the row even when the item is kept, so a row
        // overwritten by mergeItems shows its new times and texts while its color, alarm and the
        // rest stay.
        item.key = key;
        item.start = timeFrom(query.value(1));
        item.end = timeFrom(query.value(2));
        item.subject = query.value(3).toString();
        item.notes = query.value(4).toString();
        items << item;
    }
    return items;
}

QString PlannerItems::newKey()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QList<PlannerItem> PlannerItems::items(const QDateTime& from, const QDateTime& to) const
{
    QSqlQuery query(m_store.database());
    // Both ends are half-open: an item from 09:00 to 10:00 is not found for a range that starts at
    // 10:00. The second branch treats an item without length, or ending before it starts, as a
    // point at its start, so 10:00 to 10:00 is found for that range although its end is not after
    // :from.
    query.prepare(
        QStringLiteral("SELECT ") + kColumns +
        QStringLiteral(" FROM DUVPlanner WHERE STARTTIME < :to AND "
                       "(ENDTIME > :from OR (ENDTIME <= STARTTIME AND STARTTIME >= :from2)) "
                       "ORDER BY STARTTIME, KEYFIELD"));
    query.bindValue(QStringLiteral(":to"), timeText(to));
    query.bindValue(QStringLiteral(":from"), timeText(from));
    query.bindValue(QStringLiteral(":from2"), timeText(from));
    if (!query.exec())
        return {};
    return readItems(query);
}

QList<PlannerItem> PlannerItems::allItems() const
{
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("SELECT ") + kColumns +
                    QStringLiteral(" FROM DUVPlanner ORDER BY STARTTIME, KEYFIELD")))
        return {};
    return readItems(query);
}

std::optional<PlannerItem> PlannerItems::item(const QString& key) const
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("SELECT ") + kColumns +
                  QStringLiteral(" FROM DUVPlanner WHERE KEYFIELD = :key"));
    query.bindValue(QStringLiteral(":key"), key);
    if (!query.exec())
        return std::nullopt;
    // An unknown key and a failed query both end as nullopt.
    const QList<PlannerItem> found = readItems(query);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool PlannerItems::insertItem(PlannerItem& item)
{
    const QString key = newKey();
    QSqlQuery query(m_store.database());
    query.prepare(kInsert);
    bindItem(query, item, key);
    if (!query.exec()) {
        dialogs().showError(QStringLiteral("Could not append a new record"));
        return false;
    }
    // Set only after the write succeeded, so a failed insert leaves the caller's item with the key
    // it had.
    item.key = key;
    keep(item);
    Q_EMIT itemsChanged();
    return true;
}

bool PlannerItems::changeItem(const PlannerItem& item)
{
    QSqlQuery query(m_store.database());
    query.prepare(kUpdate);
    bindItem(query, item, item.key);
    // An UPDATE that matches no row still executes without error; the affected count is what
    // reveals that the item is gone.
    if (!query.exec() || query.numRowsAffected() != 1) {
        dialogs().showError(QStringLiteral("Could not put dataset in edit mode"));
        return false;
    }
    keep(item);
    Q_EMIT itemsChanged();
    return true;
}

bool PlannerItems::mergeItems(const QList<PlannerItem>& items, int* added, int* updated)
{
    // The merge leaves m_kept alone: a key new to it reads back with default display properties, a
    // known key with those it had.
    if (!mergeInto(m_store.database(), items, added, updated)) {
        dialogs().showError(QStringLiteral("Could not append a new record"));
        return false;
    }
    Q_EMIT itemsChanged();
    return true;
}

bool PlannerItems::mergeInto(QSqlDatabase db, const QList<PlannerItem>& items, int* added,
                             int* updated)
{
    if (!db.transaction())
        return false;
    QSqlQuery update(db);
    update.prepare(kUpdate);
    QSqlQuery insert(db);
    insert.prepare(kInsert);
    int addedCount = 0;
    int updatedCount = 0;
    for (const PlannerItem& item : items) {
        // The update is tried first and the insert runs only when no row matched. With A in the
        // table, the items A, B, B give one added (the first B) and two updated.
        bindItem(update, item, item.key);
        bindItem(insert, item, item.key);
        bool ok = update.exec();
        if (ok && update.numRowsAffected() == 1) {
            ++updatedCount;
        } else {
            // A failed update skips the insert. The count raised here on failure never reaches the
            // caller, as the results are written only after the commit.
            ok = ok && insert.exec();
            ++addedCount;
        }
        if (!ok) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return false;
    }
    if (added)
        *added = addedCount;
    if (updated)
        *updated = updatedCount;
    return true;
}

bool PlannerItems::deleteCurrent()
{
    if (m_cursor.isEmpty() || count() == 0)
        return false;
    // The copy is needed: deleteItem takes its key by reference and clears m_cursor, so passing
    // m_cursor itself would leave an empty key for m_kept.remove.
    const QString key = m_cursor;
    return deleteItem(key);
}

bool PlannerItems::deleteItem(const QString& key)
{
    QSqlQuery query(m_store.database());
    query.prepare(QStringLiteral("DELETE FROM DUVPlanner WHERE KEYFIELD = :key"));
    query.bindValue(QStringLiteral(":key"), key);
    if (!query.exec() || query.numRowsAffected() != 1)
        return false;
    if (m_cursor == key)
        m_cursor.clear();
    m_kept.remove(key);
    Q_EMIT itemsChanged();
    return true;
}

// A failed query counts as 0, and deleteCurrent then deletes nothing.
int PlannerItems::count() const
{
    QSqlQuery query(m_store.database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM DUVPlanner")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

} // namespace duv
