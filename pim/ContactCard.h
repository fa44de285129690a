#pragma once
// What the two address books, the business contact list and the personal contacts, do alike:
// their data map entries, the read-only contact card built from the edit fields, emptying the
// form, the vCard fields they keep alike, the one-field name a vCard splits, and the grid menu
// with the vCard entries.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace duv {

class GridTable;
class RecordForm;
class StringGrid;
struct VCardContact;

// A column's edit field, its label on the form and its line on the contact card.
struct ContactField
{
    int column;
    const char* name;
    const char* label;
    const char* cardLabel;
};

// The read-only box "Memo_Card" that shows the selected contact's card.
QPlainTextEdit* NewContactCardBox(QWidget* parent);

// The card: each column of `order` as its card label and field text (fields are indexed by
// column, as the data map is), then a blank line, "Notes:" and the notes.
QStringList ContactCardLines(std::span<const ContactField> fields, std::span<const int> order,
                             const QList<QWidget*>& edits, const QPlainTextEdit* notes);

// The card box's text as lines to print: none when it is empty.
QStringList CardBoxLines(const QPlainTextEdit* card);

// Empties every field and the card; the form then shows no record.
void ClearContactForm(const QList<QWidget*>& edits, QPlainTextEdit* card, RecordForm& form);

// The columns of the vCard fields both address books keep one to a column.
struct VCardColumns
{
    int organization;
    int street;
    int postalCode;
    int country;
    int workPhone;
    int workFax;
    int mobilePhone;
    int homePhone;
    int email;
    int url;
    int note;
};
// Those fields of a contact from a row, and into a row's cells (street and note as cell text).
void ReadVCardColumns(VCardContact& contact, const GridTable& table, int row,
                      const VCardColumns& columns);
void WriteVCardColumns(QStringList& cells, const VCardContact& contact,
                       const VCardColumns& columns);

// A name kept in one field: its last word is the family name, the rest the given name.
struct SplitName
{
    QString given;
    QString family;
};
SplitName SplitAtLastWord(const QString& name);

// The grid's context menu, ending in the vCard export and import entries.
QMenu* NewContactMenu(const QString& name, StringGrid* grid, QWidget* page);
void AddVCardEntries(QMenu* menu, QWidget* page, const std::function<void()>& exportCards,
                     const std::function<void()>& importCards);

} // namespace duv
