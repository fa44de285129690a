#include "pim/todo/ToDoFile.h"

#include "platform/TextFile.h"
#include "platform/WindowsDate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace duv {

namespace {

// The numbers are stored in the file as the byte before each field, counting on from 1:
// TagCompletion is 2 and TagCategory is 15. A tag put in the middle would renumber those after it
// and make existing files read wrongly, so a new one goes at the end, with kFieldCount raised to
// match.
enum Tag : quint8 {
    TagComplete = 1,
    TagCompletion,
    TagCompletionDate,
    TagCreationDate,
    TagDueDate,
    TagImageIndex,
    TagNotes,
    TagPriority,
    TagResource,
    TagStatus,
    TagSubject,
    TagTag,
    TagTotalTime,
    TagProject,
    TagCategory,
};

// Bytes of the file, read from the front; every read says whether the bytes were there.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype position() const { return m_pos; }

    bool bytes(qsizetype count, QByteArray* out = nullptr)
    {
        // Compares count with the bytes left instead of adding it to m_pos, so a huge count cannot
        // overflow the sum. A refused read leaves m_pos where it was.
        if (count < 0 || m_bytes.size() - m_pos < count)
            return false;
        if (out)
            *out = m_bytes.mid(m_pos, count);
        m_pos += count;
        return true;
    }
    template <typename T> bool number(T* out)
    {
        if (m_bytes.size() - m_pos < qsizetype(sizeof(T)))
            return false;
        *out = qFromLittleEndian<T>(m_bytes.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    bool real(double* out)
    {
        // The eight bytes are put in order as an integer first and then copied bit for bit; a cast
        // would convert the number instead.
        quint64 bits = 0;
        if (!number(&bits))
            return false;
        std::memcpy(out, &bits, sizeof bits);
        return true;
    }

private:
    // Refers to the caller's bytes without copying them, so they must outlive the reader.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

class Writer
{
public:
    template <typename T> void number(T value)
    {
        // T alone decides how many bytes go out, so callers cast where the file needs a certain
        // size, as with qint32(tasks.size()).
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, sizeof raw);
    }
    void field(Tag tag, const QByteArray& value)
    {
        m_bytes.append(char(tag));
        // The cast keeps only 16 bits: a value of 65536 bytes would be stored with length 0 and
        // its bytes then read as further fields. Texts are therefore cut to kMaxTextBytes before
        // they come here.
        number(quint16(value.size()));
        m_bytes.append(value);
    }
    template <typename T> void numberField(Tag tag, T value)
    {
        m_bytes.append(char(tag));
        // The size follows the type of the task's member: a quint8 priority of 4 becomes the bytes
        // 8, 1, 0, 4. Changing such a member's type changes the file.
        number(quint16(sizeof(T)));
        number(value);
    }
    void realField(Tag tag, double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        numberField(tag, bits);
    }

    QByteArray m_bytes;
};

// Reads one field into the task; false when the file ends inside it.
// A text field; a field that is not UTF-8 makes the whole list one from Windows.
QString decodeField(const QByteArray& bytes, TextEncoding* encoding)
{
    // The caller's encoding is only ever switched to Windows-1252, never back, so a later field
    // that is valid UTF-8 does not undo an earlier finding.
    TextEncoding found = TextEncoding::Utf8;
    QString text = DecodeTextField(bytes, &found);
    if (found == TextEncoding::Windows1252)
        *encoding = found;
    return text;
}

bool readField(Reader& in, ToDoTask& task, TextEncoding* encoding)
{
    quint8 tag = 0;
    quint16 length = 0;
    if (!in.number(&tag) || !in.number(&length))
        return false;
    QByteArray text;
    switch (tag) {
    // Fixed-size fields are read at their own size, whatever length precedes them.
    case TagComplete: {
        quint8 v = 0;
        if (!in.number(&v))
            return false;
        task.complete = v != 0;
        return true;
    }
    case TagCompletion:
        return in.number(&task.completion);
    case TagCompletionDate:
        return in.real(&task.completionDate);
    case TagCreationDate:
        return in.real(&task.creationDate);
    case TagDueDate:
        return in.real(&task.dueDate);
    case TagImageIndex:
        return in.number(&task.imageIndex);
    case TagPriority:
        return in.number(&task.priority);
    case TagStatus:
        return in.number(&task.status);
    case TagTag:
        return in.number(&task.tag);
    case TagTotalTime:
        return in.real(&task.totalTime);
    case TagNotes:
        if (!in.bytes(length, &text))
            return false;
        task.notes = ToDoNotesLines(decodeField(text, encoding));
        return true;
    case TagResource:
    case TagSubject:
    case TagProject:
    case TagCategory: {
        if (!in.bytes(length, &text))
            return false;
        // The last branch takes whatever is left, so a tag added to this case needs its own branch
        // or it would land in category.
        QString& target = tag == TagResource  ? task.resource
                          : tag == TagSubject ? task.subject
                          : tag == TagProject ? task.project
                                              : task.category;
        target = decodeField(text, encoding);
        return true;
    }
    default:
        // A field we do not know: written by a newer list, kept out of ours.
        return in.bytes(length);
    }
}

// The damaged file's new name beside it: "ToDoList.damaged-<when>.tod".
QString keptName(const QString& path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Only the last suffix is split off, so "a.b.tod" keeps "a.b" as its base and the copy still
    // ends in ".tod".
    const QString base = info.completeBaseName() + QStringLiteral(".damaged-") + stamp;
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = info.dir().filePath(base + suffix);
    // The stamp is only exact to the second; a second copy within it gets "-2" before the suffix,
    // the next "-3".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = info.dir().filePath(base + QLatin1Char('-') + QString::number(n) + suffix);
    return candidate;
}

} // namespace

QStringList ToDoPriorityNames()
{
    return {QStringLiteral("Lowest"), QStringLiteral("Low"), QStringLiteral("Normal"),
            QStringLiteral("High"), QStringLiteral("Highest")};
}

QStringList ToDoStatusNames()
{
    return {QStringLiteral("Not started"), QStringLiteral("Completed"),
            QStringLiteral("In progress"), QStringLiteral("Deferred")};
}

QString ToDoPriorityText(int priority)
{
    const QStringList names = ToDoPriorityNames();
    // A file can hold any byte here, so 7 gives "7" instead of an index past the end of the list.
    return priority >= 0 && priority < names.size() ? names[priority] : QString::number(priority);
}

QString ToDoStatusText(int status)
{
    const QStringList names = ToDoStatusNames();
    return status >= 0 && status < names.size() ? names[status] : QString::number(status);
}

// Swaps the day and keeps the fraction of the count: a time of 06:00, stored as .25, stays 06:00
// on the new day. An old value that is no date gives midnight. UTC has no hour skipped or repeated
// by summer time, so the time exists on every day.
double ToDoWithDate(double days, QDate date)
{
    const QDateTime old = WindowsDateTime(days);
    return WindowsDays(QDateTime(date, old.isValid() ? old.time() : QTime(0, 0), Qt::UTC));
}

QString ToDoDateText(double days)
{
    // Tested before the conversion because 0 is the default of a task's dates and means that none
    // was set, not the first day of the count.
    if (days == 0)
        return QStringLiteral("None");
    const QDateTime when = WindowsDateTime(days);
    return when.isValid() ? when.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString ToDoNotesText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList ToDoNotesLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one break: "a\r\nb" gives "a" and "b", with no empty line between them.
        if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break is a line of its own; when the text ends in a break nothing is
    // left and no empty line is added.
    if (start < size)
        lines << text.mid(start);
    return lines;
}

QString ToDoNotesEditText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

QStringList ToDoNotesFromEditText(const QString& text)
{
    // The editor's text lacks the break the notes' text has after its last line.
    return text.isEmpty() ? QStringList() : ToDoNotesLines(text + QStringLiteral("\r\n"));
}

QString FitToDoText(const QString& text, int maxBytes, TextEncoding encoding)
{
    // One character is one byte here, so cutting by characters is cutting by bytes. A text that
    // does not fit Windows-1252 falls through to UTF-8.
    if (encoding == TextEncoding::Windows1252 && FitsWindows1252(text))
        return text.left(std::max(0, maxBytes));
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    // The byte at cut is the first one dropped, and it exists because the text is longer than
    // maxBytes. "aé" is 61 C3 A9; with room for 2 bytes cut moves from A9 back to C3, and only "a"
    // is kept.
    qsizetype cut = std::max(0, maxBytes);
    // Back up over continuation bytes to the start of the character that does not fit.
    while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.left(cut));
}

QStringList FitToDoNotes(const QStringList& lines, TextEncoding encoding)
{
    // Measured as the joined text because the breaks take room as well: 100 lines of 10 plain
    // letters need 1200 bytes, not 1000.
    const QString text = ToDoNotesText(lines);
    if (EncodeTextField(text, encoding).size() <= todofile::kMaxTextBytes)
        return lines;
    // Two bytes spare for the line break the last, cut line gets back.
    return ToDoNotesLines(FitToDoText(text, todofile::kMaxTextBytes - 2, encoding));
}

ToDoDecoded DecodeToDoList(const QByteArray& bytes)
{
    ToDoDecoded result;
    if (bytes.isEmpty())
        return result;
    Reader in(bytes);
    // The count only bounds the loop and reserves nothing. A count of 1000 over bytes for two
    // tasks gives those two tasks and an error naming task 3.
    qint32 count = 0;
    if (!in.number(&count)) {
        result.error = QStringLiteral("the file ends inside the count of tasks");
        return result;
    }
    if (count < 0) {
        result.error = QStringLiteral("the count of tasks is negative (%1)").arg(count);
        return result;
    }
    for (qint32 i = 0; i < count; ++i) {
        // Kept so that an error names the byte where the task begins, not the one where reading
        // stopped.
        const qsizetype start = in.position();
        ToDoTask task;
        qint32 fields = 0;
        bool whole = in.number(&fields);
        if (whole && fields < 0) {
            result.error =
                QStringLiteral("task %1 of %2 has a negative count of fields (at byte %3)")
                    .arg(i + 1)
                    .arg(count)
                    .arg(start);
            return result;
        }
        // The first failed read ends the loop, so a field count that is far too high stops where
        // the bytes do. A count of 0 gives a task of defaults.
        for (qint32 f = 0; whole && f < fields; ++f)
            whole = readField(in, task, &result.encoding);
        if (!whole) {
            result.error = QStringLiteral("the file ends inside task %1 of %2 (at byte %3)")
                               .arg(i + 1)
                               .arg(count)
                               .arg(start);
            return result;
        }
        result.tasks << task;
    }
    // Every task was read, yet this is still an error: load then keeps a copy before a save would
    // drop the extra bytes.
    if (!in.atEnd())
        result.error = QStringLiteral("%1 unexpected bytes follow the last task")
                           .arg(bytes.size() - in.position());
    return result;
}

// The encoding is settled for the whole list before any byte is written. Only this function's own
// copy changes, so once the text that did not fit is gone, the next save is Windows-1252 again. An
// empty list still gives four bytes, the count 0.
QByteArray EncodeToDoList(const QList<ToDoTask>& tasks, TextEncoding encoding)
{
    // A list from Windows stays Windows-1252 while every text of it fits.
    if (encoding == TextEncoding::Windows1252)
        for (const ToDoTask& t : tasks)
            for (const QString& text : {t.subject, t.resource, t.project, t.category,
                                        ToDoNotesText(t.notes)})
                if (!FitsWindows1252(text))
                    encoding = TextEncoding::Utf8;
    Writer out;
    out.number(qint32(tasks.size()));
    const auto text = [encoding](const QString& value) {
        return EncodeTextField(FitToDoText(value, todofile::kMaxTextBytes, encoding), encoding);
    };
    for (const ToDoTask& task : tasks) {
        // Must equal the number of field calls below; with one field more, the reader would take
        // its first bytes for the next task's field count.
        out.number(qint32(todofile::kFieldCount));
        out.numberField(TagComplete, quint8(task.complete ? 1 : 0));
        out.numberField(TagCompletion, task.completion);
        out.realField(TagCompletionDate, task.completionDate);
        out.realField(TagCreationDate, task.creationDate);
        out.realField(TagDueDate, task.dueDate);
        out.numberField(TagImageIndex, task.imageIndex);
        // Notes are cut by FitToDoNotes and not by the lambda, because the break added after a cut
        // last line has to fit as well.
        out.field(TagNotes, EncodeTextField(ToDoNotesText(FitToDoNotes(task.notes, encoding)),
                                            encoding));
        out.numberField(TagPriority, task.priority);
        out.field(TagResource, text(task.resource));
        out.numberField(TagStatus, task.status);
        out.field(TagSubject, text(task.subject));
        out.numberField(TagTag, task.tag);
        out.realField(TagTotalTime, task.totalTime);
        out.field(TagProject, text(task.project));
        out.field(TagCategory, text(task.category));
    }
    return out.m_bytes;
}

ToDoList::LoadResult ToDoList::load(const QString& path, QString* error)
{
    tasks.clear();
    m_encoding = TextEncoding::Utf8;
    m_damagedPath.clear();
    m_keptCopy.clear();
    m_unreadable = false;
    QString readError;
    const auto bytes = ReadFileBytes(path, &readError);
    if (!bytes) {
        // No bytes and no error text means that there is no file, which is not a failure: save may
        // then create it.
        if (readError.isEmpty())
            return LoadResult::Missing;
        m_unreadable = true;
        if (error)
            *error = readError;
        return LoadResult::Unreadable;
    }
    ToDoDecoded decoded = DecodeToDoList(*bytes);
    tasks = std::move(decoded.tasks);
    m_encoding = decoded.encoding;
    if (decoded.error.isEmpty())
        return LoadResult::Loaded;

    // Set before keepDamagedFile, which reads it and clears it on success. If the copy fails it
    // stays set, and canSave gives false.
    m_damagedPath = path;
    QString keepError;
    const bool kept = keepDamagedFile(&keepError);
    if (error) {
        const QString loaded =
            tasks.size() == 1
                ? QStringLiteral("the 1 complete task before it was loaded")
                : QStringLiteral("the %1 complete tasks before it were loaded").arg(tasks.size());
        *error = QStringLiteral("The to-do list \"%1\" is damaged: %2; %3. ")
                     .arg(path, decoded.error, loaded);
        *error += kept ? QStringLiteral("The damaged file is kept as \"%1\".").arg(m_keptCopy)
                       : QStringLiteral("The damaged file could not be kept aside (%1), so the "
                                        "list will not be written over it.")
                             .arg(keepError);
    }
    return LoadResult::Damaged;
}

// Does nothing when no damaged file is waiting. It copies and does not rename, so the original
// stays in place until a save replaces it. After a failure m_damagedPath is still set, and the
// next call tries again.
bool ToDoList::keepDamagedFile(QString* error)
{
    if (m_damagedPath.isEmpty())
        return true;
    const QString target = keptName(m_damagedPath);
    QFile damaged(m_damagedPath);
    if (!damaged.copy(target)) {
        if (error)
            *error = damaged.errorString();
        return false;
    }
    m_keptCopy = target;
    m_damagedPath.clear();
    return true;
}

bool ToDoList::save(const QString& path, QString* error)
{
    // Only another load can lift this refusal.
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": it could not be read at start and is "
                                    "not written over.")
                         .arg(path);
        return false;
    }
    QString keepError;
    // Tries the copy again if it failed during load, so a save can succeed although canSave was
    // false just before. It has to come before the write, which replaces the damaged file.
    if (!keepDamagedFile(&keepError)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": the damaged file could not be kept "
                                    "aside first (%2).")
                         .arg(path, keepError);
        return false;
    }
    return WriteFileAtomic(path, EncodeToDoList(tasks, m_encoding), error);
}

} // namespace duv
