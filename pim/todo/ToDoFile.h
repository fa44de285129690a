#pragma once
// The to-do list's tasks and their file "ToDoList.tod".
//
// The file is binary and little-endian: a signed 32-bit count of tasks, then per task a signed
// 32-bit count of fields and the fields, each a tag byte, an unsigned 16-bit length and the
// value. We always write the fifteen known fields in tag order; we read fields in any order,
// skip tags we do not know and take the text fields as UTF-8, or as Windows-1252 when the bytes
// are not UTF-8, so lists written on Windows keep their accents.
#include "platform/TextFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace duv {

struct ToDoTask
{
    bool complete = false;
    quint8 completion = 0; // percent done, 0 to 100
    double completionDate = 0;
    double creationDate = 0;
    double dueDate = 0;
    qint32 imageIndex = -1; // -1: no picture
    QStringList notes;      // the lines of the notes
    quint8 priority = 0;    // 0 "Lowest" … 4 "Highest"
    QString resource;
    quint8 status = 0; // 0 "Not started", 1 "Completed", 2 "In progress", 3 "Deferred"
    QString subject;
    qint32 tag = 0;
    double totalTime = 0;
    QString project;
    QString category;

    bool operator==(const ToDoTask&) const = default;
};

namespace todofile {
// The most bytes one text field can hold: its length is a 16-bit number.
constexpr int kMaxTextBytes = 65535;
constexpr int kFieldCount = 15;
} // namespace todofile

QStringList ToDoPriorityNames();
QStringList ToDoStatusNames();
// The name of a priority or status; a value no name belongs to shows as its number.
QString ToDoPriorityText(int priority);
QString ToDoStatusText(int status);

// Date-times are Windows day counts (WindowsDateTime, WindowsDays).
// The day of a date-time with its time of day kept.
double ToDoWithDate(double days, QDate date);
// "yyyy-MM-dd"; "None" for 0; empty for a value that is no date.
QString ToDoDateText(double days);

// The notes as one text: every line followed by CR LF.
QString ToDoNotesText(const QStringList& lines);
// The lines of a text, broken at CR LF, LF or CR; a break at the end makes no extra line.
QStringList ToDoNotesLines(const QString& text);
// The notes as an editor shows them: the lines with a line break between each two.
QString ToDoNotesEditText(const QStringList& lines);
// The lines of an editor's text, the reverse of ToDoNotesEditText: a break at the end starts
// one more, empty line, so a trailing empty line survives the editor; an empty text has none.
QStringList ToDoNotesFromEditText(const QString& text);

// The longest start of text whose encoded form fits in maxBytes, never splitting a character.
// Windows-1252 counts one byte a character for a text that fits it; otherwise UTF-8 counts.
QString FitToDoText(const QString& text, int maxBytes = todofile::kMaxTextBytes,
                    TextEncoding encoding = TextEncoding::Utf8);
// Notes that fit one field, CR LF after every line counted.
QStringList FitToDoNotes(const QStringList& lines, TextEncoding encoding = TextEncoding::Utf8);

struct ToDoDecoded
{
    QList<ToDoTask> tasks; // every complete task before any damage
    QString error;         // what is wrong with the bytes; empty when they were whole
    // Windows-1252 when a text field was not UTF-8: a list written by the Windows program.
    TextEncoding encoding = TextEncoding::Utf8;
};
ToDoDecoded DecodeToDoList(const QByteArray& bytes);
// Texts longer than a field can hold are cut at a character boundary. Windows-1252 is kept
// while every text fits it, else the list is written as UTF-8.
QByteArray EncodeToDoList(const QList<ToDoTask>& tasks, TextEncoding encoding = TextEncoding::Utf8);

// The list the program holds while it runs, and its file. A damaged file gives the tasks read
// before the damage; the damaged file is copied aside before anything writes the list again,
// so the user's data is never lost to a partial read.
class ToDoList
{
public:
    QList<ToDoTask> tasks;

    enum class LoadResult {
        Loaded,     // whole, or empty
        Missing,    // no file: an empty list
        Damaged,    // the tasks before the damage; error says what happened
        Unreadable, // the file could not be read; it will not be written over
    };
    LoadResult load(const QString& path, QString* error = nullptr);
    // Writes every task in list order, atomically. Refused while the file could not be read or
    // a damaged file could not be kept.
    bool save(const QString& path, QString* error = nullptr);
    // True when save may write: false after an unreadable file or a damaged one not yet kept.
    bool canSave() const { return !m_unreadable && m_damagedPath.isEmpty(); }
    // Where the damaged file read at start was kept, if it was.
    QString keptCopy() const { return m_keptCopy; }

private:
    bool keepDamagedFile(QString* error);

    QString m_damagedPath; // a damaged file not yet kept aside
    QString m_keptCopy;
    bool m_unreadable = false;
    TextEncoding m_encoding = TextEncoding::Utf8;
};

} // namespace duv
