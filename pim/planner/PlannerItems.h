#pragma once
// The planner's items over the "DUVPlanner" table. Both planner views and the alarms read and
// write the one table through this object: every insert and change is posted at once, and the
// shared cursor is the row of the item selected last in either view. Views reload on
// itemsChanged(). The items it hands out carry the display properties they were last inserted
// or changed with, so both views and the alarms see one item alike.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QSqlDatabase;
class QSqlQuery;

namespace duv {

class PlannerStore;

// One item. Only key, start, end, subject and notes are stored; the display properties (the
// alarm's switch and message among them) live in memory while the program runs and are back at
// their defaults when the table is read at the next start.
struct PlannerItem
{
    QString key; // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", given on insert, never changed
    QDateTime start;
    QDateTime end;
    QString subject = QStringLiteral("Your Task");
    QString notes;

    // Display properties, defaults of a new item.
    QColor color = QColor(0, 120, 215);
    enum class Shape { Rounded, Rectangle, Skew };
    Shape shape = Shape::Rounded;
    bool flashing = false;
    bool alarmActive = true;
    QString alarmMessage = QStringLiteral("You have a message waiting");
    QString url;
    QString address;
    QColor background = Qt::white;
    QColor selectedBackground = QColor(255, 255, 160);
    QColor selectedFont = Qt::black;
    bool trackbar = true;
    enum class Recurrence { None, Hourly, Daily, Weekly, Monthly, Yearly };
    Recurrence recurrence = Recurrence::None;
    // Whole days from start to end, with no time of day (a birthday, a holiday).
    bool allDay = false;
};

class PlannerItems : public QObject
{
    Q_OBJECT
public:
    explicit PlannerItems(PlannerStore& store, QObject* parent = nullptr);

    // A fresh key in the registry text form: upper-case hexadecimal in braces, 38 characters.
    static QString newKey();

    // The items that overlap [from, to), ordered by start then key.
    QList<PlannerItem> items(const QDateTime& from, const QDateTime& to) const;
    // Every item of the table, ordered by start then key.
    QList<PlannerItem> allItems() const;
    std::optional<PlannerItem> item(const QString& key) const;

    // Appends a row with a fresh key (written into item.key) and posts it; the item's display
    // properties are kept in memory. On failure shows "Could not append a new record" and
    // returns false; nothing is stored.
    bool insertItem(PlannerItem& item);
    // Overwrites start, end, subject and notes of the row with item.key and posts it; the
    // item's display properties are kept in memory. On failure (no such row, or the write
    // failed) shows "Could not put dataset in edit mode" and keeps what the item had.
    bool changeItem(const PlannerItem& item);

    // Stores items that carry their own keys in one transaction: a key already in the table
    // has its row overwritten, any other is appended. Nothing is stored when a write fails
    // ("Could not append a new record" is shown). Counts what was added and updated.
    bool mergeItems(const QList<PlannerItem>& items, int* added = nullptr, int* updated = nullptr);
    // The same on any planner database, silently: false when a write failed.
    static bool mergeInto(QSqlDatabase db, const QList<PlannerItem>& items, int* added = nullptr,
                          int* updated = nullptr);

    // Selecting an item in either view moves the shared cursor to its row.
    void setCursor(const QString& key) { m_cursor = key; }
    QString cursor() const { return m_cursor; }
    // Deletes the row under the cursor without asking (the views ask "Delete this item?").
    // Nothing is deleted when no item has been selected; false when nothing was deleted.
    bool deleteCurrent();
    // Deletes the item with this key at once (the day view's Delete key).
    bool deleteItem(const QString& key);
    int count() const;

    // Closes and reopens the table: both views reload.
    void reopen() { Q_EMIT itemsChanged(); }

Q_SIGNALS:
    // Any insert, change or delete, or a reopen: views rebuild their items.
    void itemsChanged();

private:
    // The rows the query returns, with the display properties kept for them.
    QList<PlannerItem> readItems(QSqlQuery& query) const;
    void keep(const PlannerItem& item) { m_kept.insert(item.key, item); }

    PlannerStore& m_store;
    QString m_cursor;
    // By key, the items as they were last inserted or changed this run.
    QHash<QString, PlannerItem> m_kept;
};

} // namespace duv
