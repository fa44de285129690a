// The to-do list: its binary file, the "To Do List" page with its navigation panel, the
// "To Do List" window, and the list's way through start and close of the main window.
#include "app/TForm1.h"
#include "pim/todo/TToDoList_Add.h"
#include "pim/todo/ToDoFile.h"
#include "pim/todo/ToDoListModel.h"
#include "pim/todo/ToDoListPage.h"
#include "pim/todo/ToDoNavigationPanel.h"
#include "platform/WindowsDate.h"
#include "services/PageIndex.h"
#include "tests/support/Controls.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The tests compare these texts whole with what the recorded dialogs showed, so capitals count:
// the first one has "TO Do" where the other two have "To Do".
const QString kAdded = QStringLiteral("Confirmation, You have added your TO Do Item info");
const QString kChanged = QStringLiteral("Confirmation, You have changed your To Do Item info");
const QString kDeleted = QStringLiteral("Confirmation, You have deleted your To Do Item info");
// The name is relative to the data folder. Tests turn it into a path with dataPath(), and the host
// is told this bare name once the file has been written.
const QString kFile = QStringLiteral("ToDoList.tod");

// The file's bytes written by hand, so the reader is checked against the format itself
// rather than against our writer.
class TodBytes
{
public:
    // The writers return the object itself, so a file reads as one chain in byte order:
    // i32(2).task(...).task(...) is a count of two followed by two records.
    TodBytes& i32(qint32 v) { return raw(v); }
    TodBytes& u16(quint16 v) { return raw(v); }
    TodBytes& u8(quint8 v) { return raw(v); }
    // The bits are copied into an integer of the same size, because the byte order is set on whole
    // integers. 1.5 has the bits 0x3FF8000000000000 and is written as 00 00 00 00 00 00 F8 3F.
    TodBytes& f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return raw(bits);
    }
    // A field is one tag byte, a two-byte length and then the value: field(11, "Late") gives 0B 04
    // 00 4C 61 74 65. The length is narrowed to 16 bits, so a value may have at most 65535 bytes
    // here.
    TodBytes& field(quint8 tag, const QByteArray& value)
    {
        u8(tag).u16(quint16(value.size()));
        bytes += value;
        return *this;
    }
    // The three fixed-size fields carry a length as well, 1, 4 or 8. That length lets a reader
    // step over a tag it does not know.
    TodBytes& byteField(quint8 tag, quint8 v) { return u8(tag).u16(1).u8(v); }
    TodBytes& intField(quint8 tag, qint32 v) { return u8(tag).u16(4).i32(v); }
    TodBytes& realField(quint8 tag, double v) { return u8(tag).u16(8).f64(v); }

    // A whole record as the writer lays it out: fifteen fields in tag order.
    TodBytes& task(const QByteArray& subject, const QByteArray& notes, double due = 45000.5,
                   const QByteArray& resource = "Anna")
    {
        // The count must match the fields chained below. The reader uses it to find where the next
        // record begins, so one field too many or too few would shift everything after it.
        i32(15);
        // The tests rely on some of these tags: 1 is the completed mark, 5 the due date, 7 the
        // notes, 8 the priority, 9 the resource, 11 the subject and 12 the task's own tag number,
        // which is 7 here. Tests that compare whole files need this exact order, because the
        // writer's output is held against it byte for byte.
        byteField(1, 0).byteField(2, 40).realField(3, 0).realField(4, 44927).realField(5, due);
        intField(6, -1).field(7, notes).byteField(8, 3).field(9, resource).byteField(10, 2);
        field(11, subject).intField(12, 7).realField(13, 1.5).field(14, "Home").field(15, "Chores");
        return *this;
    }

    // Open to the tests, which cut it short or append raw bytes to build files that the methods
    // above would not produce.
    QByteArray bytes;

private:
    // The bytes come out little-endian on whatever machine runs the test: i32(15) gives 0F 00 00
    // 00. The append takes an explicit size, so zero bytes are kept and do not end the text.
    template <typename T> TodBytes& raw(T v)
    {
        char out[sizeof(T)];
        qToLittleEndian(v, out);
        bytes.append(out, sizeof out);
        return *this;
    }
};

// Most values differ from those of a default task, so a field lost on the way shows up. The
// completed mark and the picture are left at their defaults; tests that need them set them.
ToDoTask sampleTask(const QString& subject, const QStringList& notes = {})
{
    ToDoTask t;
    t.subject = subject;
    t.resource = QStringLiteral("Anna");
    t.notes = notes;
    t.creationDate = 44927; // 2023-01-01
    t.dueDate = 45000.25;   // 2023-03-15, 6:00
    t.priority = 2;
    t.status = 2;
    t.completion = 40;
    return t;
}

// Reads the display text, which is what the user sees. Values that are held in another role, such
// as the check mark or the picture, are read directly from the index.
QString cellText(const ToDoListModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// What the to-do list said, among what other pages of the main window may say at start.
QStringList toDoTexts(const QStringList& shown)
{
    QStringList mine;
    for (const QString& text : shown)
        if (text.contains(QStringLiteral("ToDoList")) || text.contains(QStringLiteral("To Do")))
            mine << text;
    return mine;
}

// Drops the error and the encoding, so a damaged file gives just the tasks that could be read.
// Tests that care about damage call the decoder themselves.
QList<ToDoTask> readTasks(const QString& path)
{
    return DecodeToDoList(readFile(path)).tasks;
}

// A page over a list, in a stand-in for the main window, with its window.
struct PageFixture
{
    // The list is filled first, then the page is built over it, then the window over the page. The
    // page works on this very list, so tests check edits through list.tasks without asking the
    // page. No file is read, and no task is selected until a test does so.
    explicit PageFixture(const QList<ToDoTask>& tasks = {})
    {
        list.tasks = tasks;
        page = std::make_unique<ToDoListPage>(list, host);
        window = std::make_unique<TToDoList_Add>(*page);
    }
    // The navigation panel does not belong to the page's own widgets. The page hands it to the
    // host, and tests look up its labels and buttons through the host.
    QWidget* panelContent() const { return host.navigationPanel(PageToDoList); }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes before the page it uses, and the page before the list and the host it refers to.
    RecordingHost host;
    ToDoList list;
    std::unique_ptr<ToDoListPage> page;
    std::unique_ptr<TToDoList_Add> window;
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the test of that name, and init() and cleanup() run around each row, so no test
// sees the files or dialogs of another.
class TestToDo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // The file.
    void multiLineNotesRoundTripByteExact_data();
    void multiLineNotesRoundTripByteExact();
    void encodeDecodeRoundTrip();
    void unknownTagIsSkipped();
    void fieldsInAnyOrderAndFewerFields();
    void windowsTextKeepsItsAccents();
    void windowsListKeepsLongTextsAndMarks();
    void truncatedFileKeepsCompleteTasks_data();
    void truncatedFileKeepsCompleteTasks();
    void otherDamage_data();
    void otherDamage();
    void emptyFileIsAnEmptyList();
    void longTextIsCutAtACharacterBoundary();
    void dates_data();
    void dates();
    void notesLines_data();
    void notesLines();
    void missingFileIsAnEmptyList();
    void damagedFileIsKeptBeforeTheNextWrite();

    // The page.
    void listLayout();
    void cellsShowTheTask();
    void dueDateZeroShowsNone();
    void editInPlace();
    void notesKeepTheirLinesThroughTheEditors_data();
    void notesKeepTheirLinesThroughTheEditors();
    void selectingFillsPanelAndWindow();
    void enteringTheListSelectsItsPanel();
    void menuShowsTheWindow_data();
    void menuShowsTheWindow();

    // The window.
    void windowLooks();
    void datePickerLines();
    void addWritesTheFile();
    void editChangesTheSelectedTask();
    void editWithoutSelectionChangesNothing();
    void clearEmptiesTheFields();
    void deleteRemovesWithoutWriting();
    void failedWriteIsReported();
    void printPrintsThePanelMemo();

    // Start and close.
    void deleteThenCloseRemovesTheTask();
    void truncatedFileAtStart();
    void missingFileAtStartStaysMissing();
    void inPlaceEditIsWrittenAtClose();

private:
    // Holds the data folder for the running test. It is made anew in init(), so paths from
    // dataPath() are good for one test or one data row.
    std::unique_ptr<TestEnvironment> m_env;
    // Stands in for message boxes and the print dialog. It records what was shown, which lets a
    // test run without anybody to answer.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// The environment and its data folder come first, so that both exist before a page or a main
// window asks for a path.
void TestToDo::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// Taken down in the reverse order of init().
void TestToDo::cleanup()
{
    m_dialogs.reset();
    m_env.reset();
}

// In the file each line of the notes ends with CR LF, the last one too, so the number of breaks is
// the number of lines. "first\r\n\r\n\r\nlast\r\n" has four breaks and gives four lines, two of
// them empty. No bytes at all means no lines, which differs from one empty line.
void TestToDo::multiLineNotesRoundTripByteExact_data()
{
    QTest::addColumn<QByteArray>("notes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << QByteArray("Buy milk\r\nCall Anna\r\n")
                               << QStringList{QStringLiteral("Buy milk"),
                                              QStringLiteral("Call Anna")};
    QTest::newRow("blank lines kept")
        << QByteArray("first\r\n\r\n\r\nlast\r\n")
        << QStringList{QStringLiteral("first"), QString(), QString(), QStringLiteral("last")};
    QTest::newRow("ends with an empty line")
        << QByteArray("one\r\n\r\n") << QStringList{QStringLiteral("one"), QString()};
    // The literal is split after \xbc because the "b" of "über" is a hex digit and would otherwise
    // be taken into the escape.
    QTest::newRow("accents") << QByteArray("Caf\xc3\xa9\r\n\xc3\xbc"
                                           "ber\r\n")
                             << QStringList{QStringLiteral("Café"), QStringLiteral("über")};
    QTest::newRow("no notes") << QByteArray() << QStringList{};
}

// Decoding and encoding again must give the same bytes, first in memory and then through load()
// and save(). That catches a changed line break, a lost empty line or a different field order,
// which comparing tasks alone might miss.
void TestToDo::multiLineNotesRoundTripByteExact()
{
    QFETCH(QByteArray, notes);
    QFETCH(QStringList, lines);
    TodBytes file;
    // The second record shows that the reader stands at the right place after the notes. If it
    // used a wrong length for them, this record would be misread.
    file.i32(2).task("Shopping", notes).task("Second", "x\r\n");
    const ToDoDecoded decoded = DecodeToDoList(file.bytes);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.tasks.size(), 2);
    QCOMPARE(decoded.tasks[0].notes, lines);
    // No encoding is passed, so this is the writer's default. The row with accents shows that the
    // default is UTF-8.
    QCOMPARE(EncodeToDoList(decoded.tasks), file.bytes);

    // Through the file: load, save, the same bytes.
    const QString path = m_env->dataPath(kFile);
    writeFile(path, file.bytes);
    ToDoList list;
    QCOMPARE(list.load(path), ToDoList::LoadResult::Loaded);
    QVERIFY(list.save(path));
    QCOMPARE(readFile(path), file.bytes);
}

// The middle task sets values far from the defaults, with a negative date, a negative tag number
// and texts outside ASCII. A plain default task follows it, so empty texts and zero dates make the
// trip too.
void TestToDo::encodeDecodeRoundTrip()
{
    ToDoTask odd;
    odd.complete = true;
    odd.completion = 100;
    // The fractions here, .75, .25 and .125, have an exact binary form, and the file holds all
    // eight bytes of a number. The comparison below can therefore be exact.
    odd.completionDate = 45100.75;
    odd.creationDate = -1.25;
    odd.imageIndex = 3;
    odd.priority = 4;
    odd.status = 3;
    odd.tag = -42;
    odd.totalTime = 12.125;
    odd.project = QStringLiteral("Projekt ß");
    odd.category = QStringLiteral("カテゴリ");
    odd.subject = QStringLiteral("Subject, with \"quotes\"");
    const QList<ToDoTask> tasks{sampleTask(QStringLiteral("One"), {QStringLiteral("a")}), odd,
                                ToDoTask{}};
    const QByteArray bytes = EncodeToDoList(tasks);
    const ToDoDecoded decoded = DecodeToDoList(bytes);
    QVERIFY(decoded.error.isEmpty());
    QCOMPARE(decoded.tasks, tasks);
    // Count, then per task 15 fields.
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData()), 3);
    // The first record starts right behind the four bytes of the count, and its own first four
    // bytes are its field count.
    QCOMPARE(qFromLittleEndian<qint32>(bytes.constData() + 4), 15);
    // An empty list is written as a count of zero, four bytes long, and not as an empty file. The
    // reader takes both.
    QCOMPARE(EncodeToDoList({}), QByteArray(4, '\0'));
}

// The unknown fields are part of the record's count of five. The reader has to step over tag 99 by
// its length of 5 and over tag 0 by its length of 0, then go on with the priority and the resource
// that follow.
void TestToDo::unknownTagIsSkipped()
{
    TodBytes file;
    file.i32(2);
    // A record with two fields we do not know, one of them empty, among known ones.
    file.i32(5)
        .field(11, "Dentist")
        .field(99, "\x01\x02\x03\x04\x05")
        .field(0, "")
        .byteField(8, 4)
        .field(9, "Dr. Who");
    file.task("Next", "n\r\n");
    const ToDoDecoded decoded = DecodeToDoList(file.bytes);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.tasks.size(), 2);
    QCOMPARE(decoded.tasks[0].subject, QStringLiteral("Dentist"));
    QCOMPARE(decoded.tasks[0].priority, quint8(4));
    QCOMPARE(decoded.tasks[0].resource, QStringLiteral("Dr. Who"));
    // The next record comes out whole only if exactly the right number of bytes was skipped in the
    // first. Its tag number 7 is the one that task() writes.
    QCOMPARE(decoded.tasks[1].subject, QStringLiteral("Next"));
    QCOMPARE(decoded.tasks[1].notes, QStringList{QStringLiteral("n")});
    QCOMPARE(decoded.tasks[1].tag, 7);

    // The page shows the task read past the unknown field.
    PageFixture f(decoded.tasks);
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColSubject), QStringLiteral("Dentist"));
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColPriority), QStringLiteral("Highest"));
}

// Three fields stand for a whole record, with the due date ahead of the subject and the completed
// mark last. The reader must go by tag and by the record's own count, and may expect neither
// fifteen fields nor rising tags.
void TestToDo::fieldsInAnyOrderAndFewerFields()
{
    TodBytes file;
    file.i32(1).i32(3).realField(5, 45000).field(11, "Late").byteField(1, 1);
    const ToDoDecoded decoded = DecodeToDoList(file.bytes);
    QVERIFY(decoded.error.isEmpty());
    QCOMPARE(decoded.tasks.size(), 1);
    const ToDoTask& t = decoded.tasks[0];
    QCOMPARE(t.subject, QStringLiteral("Late"));
    QVERIFY(t.complete);
    QCOMPARE(t.dueDate, 45000.0);
    // Everything else keeps the task defaults.
    QCOMPARE(t.imageIndex, -1);
    QCOMPARE(t.creationDate, 0.0);
    QVERIFY(t.notes.isEmpty());
    QCOMPARE(t.status, quint8(0));
}

// A list has one encoding for all its texts. The decoder reports which one it found, and the
// encoder takes it back as a wish that it can follow only while the texts allow it.
void TestToDo::windowsTextKeepsItsAccents()
{
    TodBytes file;
    // 0xE9 followed by a space is not valid UTF-8, so these bytes cannot pass for it. In
    // Windows-1252, 0xE9 is "é" and 0x80 is the euro sign.
    file.i32(1).task("Caf\xe9 \x80 5", "Na\xefve\r\nS\xfc\xdf\r\n", 45000, "Jos\xe9");
    const ToDoDecoded decoded = DecodeToDoList(file.bytes);
    QVERIFY(decoded.error.isEmpty());
    QCOMPARE(decoded.tasks[0].subject, QStringLiteral("Café € 5"));
    QCOMPARE(decoded.tasks[0].resource, QStringLiteral("José"));
    QCOMPARE(decoded.tasks[0].notes, (QStringList{QStringLiteral("Naïve"), QStringLiteral("Süß")}));
    QCOMPARE(decoded.encoding, TextEncoding::Windows1252);
    // Written back as Windows-1252 while every text fits, so the Windows program reads it.
    const QByteArray again = EncodeToDoList(decoded.tasks, decoded.encoding);
    QVERIFY(again.contains("Caf\xe9 \x80 5"));
    QCOMPARE(DecodeToDoList(again).tasks, decoded.tasks);
    // A text Windows-1252 has no letter for makes the whole list UTF-8.
    QList<ToDoTask> changed = decoded.tasks;
    // The new letter goes into the project, while the check below looks at the subject. This shows
    // that one such text switches the others as well and does not leave two encodings in one file.
    changed[0].project = QStringLiteral("Ω");
    const QByteArray utf8 = EncodeToDoList(changed, decoded.encoding);
    // "é" now takes the two bytes C3 A9, and the euro sign takes the three bytes E2 82 AC.
    QVERIFY(utf8.contains("Caf\xc3\xa9 \xe2\x82\xac 5"));
    QCOMPARE(DecodeToDoList(utf8).tasks, changed);
}

void TestToDo::windowsListKeepsLongTextsAndMarks()
{
    // 40000 "é" fill 40000 bytes of Windows-1252, within a field; as UTF-8 they would not fit.
    ToDoTask t;
    t.subject = QStringLiteral("Long");
    // With its CR LF this line takes 40002 bytes in Windows-1252, below the limit of 65535. In
    // UTF-8 it would need 80002 and be cut.
    t.notes = {QString(40000, QChar(0xe9))};
    const QString path = m_env->dataPath(kFile);
    // The encoding has to be named here, since the default is UTF-8 and would cut the text before
    // the test begins.
    writeFile(path, EncodeToDoList({t}, TextEncoding::Windows1252));
    const QByteArray before = readFile(path);
    ToDoList list;
    QCOMPARE(list.load(path), ToDoList::LoadResult::Loaded);
    QCOMPARE(list.tasks.at(0).notes, t.notes);
    // save() gets no encoding, so the list must have remembered the one it was loaded with. Had it
    // gone over to UTF-8, the notes would have been cut and the bytes below would differ.
    QVERIFY(list.save(path));
    QCOMPARE(readFile(path), before);

    // A text that starts with U+FEFF keeps it: the character is no mark inside a field.
    ToDoTask marked;
    marked.subject = QString(QChar(0xFEFF)) + QStringLiteral("Ω task");
    QCOMPARE(DecodeToDoList(EncodeToDoList({marked})).tasks.at(0).subject, marked.subject);
}

// The count promises three tasks in each row and the bytes end early at a different kind of place.
// Tasks that were read to their end are kept; the one that was cut is dropped whole.
void TestToDo::truncatedFileKeepsCompleteTasks_data()
{
    TodBytes file;
    file.i32(3).task("One", "a\r\n").task("Two", "b\r\n");
    // Marks where the third record begins, so the cuts below can be given as a distance into it.
    const int thirdStart = int(file.bytes.size());
    file.task("Three", "c\r\nd\r\n");
    const QByteArray whole = file.bytes;

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("subjects");
    QTest::newRow("inside the count") << whole.left(2) << QStringList{};
    // A count with nothing behind it is damage, because it promises three tasks. An empty list
    // would have a count of zero.
    QTest::newRow("after the count") << whole.left(4) << QStringList{};
    QTest::newRow("inside the first field count") << whole.left(6) << QStringList{};
    QTest::newRow("inside the third task's field count")
        << whole.left(thirdStart + 2) << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // Five bytes in, the field count is complete and the first tag has been read, but its length
    // is missing.
    QTest::newRow("inside a field header")
        << whole.left(thirdStart + 5) << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // The cut falls between the CR and the LF inside the notes, well before the subject has been
    // reached.
    QTest::newRow("inside the notes") << whole.left(whole.indexOf("c\r\nd") + 2)
                                      << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
    // Only the last letter of the last text is missing, and subject and notes are complete. The
    // task is dropped all the same, so a record counts only when each byte of it is there.
    QTest::newRow("one byte short") << whole.left(whole.size() - 1)
                                    << QStringList{QStringLiteral("One"), QStringLiteral("Two")};
}

// An error and a list of tasks can come together. A caller must not take an error to mean that
// nothing was read.
void TestToDo::truncatedFileKeepsCompleteTasks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, subjects);
    const ToDoDecoded decoded = DecodeToDoList(bytes);
    QVERIFY(!decoded.error.isEmpty());
    QStringList read;
    for (const ToDoTask& t : decoded.tasks)
        read << t.subject;
    QCOMPARE(read, subjects);
}

// The file lengths are not the trouble in most of these rows; the numbers inside are. The second
// column is how many tasks must still come out.
void TestToDo::otherDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("tasks");
    TodBytes negative;
    negative.i32(-1);
    QTest::newRow("negative count") << negative.bytes << 0;
    TodBytes negativeFields;
    // The first task is sound and is kept. Reading stops at the second, whose field count is below
    // zero.
    negativeFields.i32(2).task("One", "").i32(-5);
    QTest::newRow("negative field count") << negativeFields.bytes << 1;
    TodBytes trailing;
    // The one promised task is read in full, yet the two bytes left over are reported. A file
    // counts as whole only when reading ends at its last byte.
    trailing.i32(1).task("One", "").u8(0xff).u8(0);
    QTest::newRow("bytes after the last task") << trailing.bytes << 1;
    TodBytes huge;
    // The count is 2147483647 with one record behind it. The reader has to stop where the data
    // ends, and should not set aside memory by this number.
    huge.i32(0x7fffffff).task("One", "");
    QTest::newRow("count far beyond the tasks") << huge.bytes << 1;
    TodBytes longField;
    // The header is written by hand, because field() would put in the true length of 5. The text
    // claims 60000 bytes, so the task is not complete and none is kept.
    longField.i32(1).i32(1).u8(11).u16(60000).bytes += "short";
    QTest::newRow("text longer than the file") << longField.bytes << 0;
    // The length is given because the first byte is zero, and a plain literal would end there.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01todo\xff", 7) << 0;
}

void TestToDo::otherDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, tasks);
    const ToDoDecoded decoded = DecodeToDoList(bytes);
    QVERIFY(!decoded.error.isEmpty());
    QCOMPARE(decoded.tasks.size(), tasks);
}

// A file of no bytes at all is taken as an empty list and loads without complaint. That sets it
// apart from a file with two bytes, which is damaged because it ends within the count.
void TestToDo::emptyFileIsAnEmptyList()
{
    const ToDoDecoded decoded = DecodeToDoList({});
    QVERIFY(decoded.error.isEmpty());
    QVERIFY(decoded.tasks.isEmpty());
    const QString path = m_env->dataPath(kFile);
    writeFile(path, {});
    ToDoList list;
    QCOMPARE(list.load(path), ToDoList::LoadResult::Loaded);
    QVERIFY(list.tasks.isEmpty());
}

void TestToDo::longTextIsCutAtACharacterBoundary()
{
    // 40000 two-byte characters: 80000 bytes do not fit a field of at most 65535.
    ToDoTask t;
    t.subject = QString(40000, QChar(0xe9));
    // 22000 euro signs need 66000 bytes, more than the whole field may hold. The first line is
    // therefore cut, and "tail" finds no room at all.
    t.notes = {QString(22000, QChar(0x20ac)), QStringLiteral("tail")}; // three bytes each
    const QByteArray bytes = EncodeToDoList({t});
    const ToDoDecoded decoded = DecodeToDoList(bytes);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const ToDoTask& back = decoded.tasks.at(0);
    // 65535 / 2 gives 32767 whole characters, or 65534 bytes. The last byte stays unused, since
    // filling it would leave half an "é" in the file.
    QCOMPARE(back.subject, QString(32767, QChar(0xe9)));
    QVERIFY(back.subject.toUtf8().size() <= todofile::kMaxTextBytes);
    // The notes are cut whole characters short of the limit, their line break kept.
    QCOMPARE(back.notes.size(), 1);
    QVERIFY(t.notes[0].startsWith(back.notes[0]));
    QVERIFY(ToDoNotesText(back.notes).toUtf8().size() <= todofile::kMaxTextBytes);
    // A line of n euro signs takes 3n + 2 bytes with its CR LF, so 21844 would make 65534. The
    // test allows a little less, from 21842 up, and the check above holds the upper limit.
    QVERIFY(back.notes[0].size() >= 21843 - 1);
    // What the window and the list keep is cut the same way, so memory matches the file.
    QCOMPARE(FitToDoText(t.subject), back.subject);
    QCOMPARE(FitToDoNotes(t.notes), back.notes);
    // Short texts are left alone.
    QCOMPARE(FitToDoText(QStringLiteral("abc")), QStringLiteral("abc"));
    // The second argument is the limit in bytes. "aé" takes three, and cutting at two would split
    // the "é", so just the "a" is left.
    QCOMPARE(FitToDoText(QStringLiteral("aé"), 2), QStringLiteral("a"));
}

// Dates are days since 30 December 1899, with the time of day as the fraction. The list writes
// them as year-month-day and the panel as Month.day.year, without leading zeros.
void TestToDo::dates_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("panel");
    // Zero stands for no date in the list. The panel makes no such exception and writes out day
    // zero.
    QTest::newRow("zero") << 0.0 << QStringLiteral("None") << QStringLiteral("December.30.1899");
    QTest::newRow("day") << 45000.0 << QStringLiteral("2023-03-15")
                         << QStringLiteral("March.15.2023");
    // Almost midnight still belongs to the same day: the time is left off, not rounded up to the
    // next one.
    QTest::newRow("with time") << 45000.999 << QStringLiteral("2023-03-15")
                               << QStringLiteral("March.15.2023");
    QTest::newRow("first of year")
        << 44927.5 << QStringLiteral("2023-01-01") << QStringLiteral("January.1.2023");
    // Below zero the fraction still counts forward from midnight. -1.25 is one day before day
    // zero, at 6:00, so 29 December; rounding down to -2 would give the 28th.
    QTest::newRow("before day zero")
        << -1.25 << QStringLiteral("1899-12-29") << QStringLiteral("December.29.1899");
    // A number that is no date gives an empty text in both forms.
    QTest::newRow("not a number") << std::nan("") << QString() << QString();
    QTest::newRow("far away") << 1e300 << QString() << QString();
}

void TestToDo::dates()
{
    QFETCH(double, days);
    QFETCH(QString, shown);
    QFETCH(QString, panel);
    QCOMPARE(ToDoDateText(days), shown);
    QCOMPARE(ToDoNavigationPanel::panelDate(days), panel);
    // The way to a date and back is tried only for numbers that can be dates, which leaves out NaN
    // and 1e300. The tolerance of a millionth of a day is about 0.09 seconds, enough for times
    // kept in milliseconds.
    if (std::isfinite(days) && std::fabs(days) < 1e6)
        QVERIFY(std::fabs(WindowsDays(WindowsDateTime(days)) - days) < 1e-6);
}

// A break ends a line and does not start a new one, so "a\r\nb\r\n" is two lines and not three. CR
// LF counts as one break, a lone CR or LF counts too, and a last line without a break is kept.
void TestToDo::notesLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("one line, no break") << QStringLiteral("a") << QStringList{QStringLiteral("a")};
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n")
                           << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("LF and CR") << QStringLiteral("a\nb\rc")
                               << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("c")};
    QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{QString()};
}

void TestToDo::notesLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ToDoNotesLines(text), lines);
}

// A missing file is no error. The list is emptied and may be saved, which is how the file comes to
// exist the first time.
void TestToDo::missingFileIsAnEmptyList()
{
    ToDoList list;
    // Put in so the test can see that load() clears what was there before.
    list.tasks << ToDoTask{};
    const QString path = m_env->dataPath(kFile);
    QCOMPARE(list.load(path), ToDoList::LoadResult::Missing);
    QVERIFY(list.tasks.isEmpty());
    QVERIFY(list.canSave());
}

// The copy is made while loading, before anything could write over the damaged file. From then on
// the list may be saved to the old path, and the tasks that could not be read are still in the
// copy.
void TestToDo::damagedFileIsKeptBeforeTheNextWrite()
{
    TodBytes file;
    file.i32(2).task("Kept", "k\r\n").task("Lost", "l\r\n");
    // Takes three letters from the last text of the second record, so the first task can be read
    // and the second cannot.
    const QByteArray damaged = file.bytes.left(file.bytes.size() - 3);
    const QString path = m_env->dataPath(kFile);
    writeFile(path, damaged);

    ToDoList list;
    QString error;
    QCOMPARE(list.load(path, &error), ToDoList::LoadResult::Damaged);
    QCOMPARE(list.tasks.size(), 1);
    QCOMPARE(list.tasks[0].subject, QStringLiteral("Kept"));
    // The message names both the damaged file and its copy, so the user can find what was set
    // aside.
    QVERIFY(error.contains(path));
    const QString copy = list.keptCopy();
    QVERIFY(!copy.isEmpty());
    QVERIFY(error.contains(copy));
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(path).absolutePath());
    QCOMPARE(readFile(copy), damaged);

    // The file now holds just the one task that was read. This is why the copy must be there
    // first, and why it is compared again after the write.
    QVERIFY(list.save(path));
    QCOMPARE(readTasks(path), list.tasks);
    QCOMPARE(readFile(copy), damaged);
    // A second damaged start keeps another copy, not over the first.
    writeFile(path, damaged);
    ToDoList again;
    QCOMPARE(again.load(path), ToDoList::LoadResult::Damaged);
    // The copy needs a free name each time. With a fixed one, a second damaged start would write
    // over the bytes kept from the first.
    QVERIFY(again.keptCopy() != copy);
    QCOMPARE(readFile(again.keptCopy()), damaged);
    QCOMPARE(readFile(copy), damaged);
}

// Pins the columns by position, since the tests and the delegate's cells are reached by column
// number. The one task is there because row height and cell flags need a row to ask about.
void TestToDo::listLayout()
{
    PageFixture f({sampleTask(QStringLiteral("One"))});
    QTableView* view = child<QTableView>(f.page.get(), "TodoList1");
    QVERIFY(view);
    QCOMPARE(view->model()->columnCount(), 11);
    QStringList headers;
    for (int c = 0; c < 11; ++c)
        headers << view->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QString(), QString(), QString(), QStringLiteral("Subject"),
                                   QStringLiteral("Resource"), QStringLiteral("Priority"),
                                   QStringLiteral("Creation Date"), QStringLiteral("Due Date"),
                                   QStringLiteral("Status"), QStringLiteral("Completion"),
                                   QStringLiteral("Notes")}));
    for (int c = 0; c < 3; ++c)
        QCOMPARE(view->columnWidth(c), 30);
    for (int c = 3; c < 10; ++c)
        QCOMPARE(view->columnWidth(c), 100);
    // The notes are the last column and take the width that is left, so the loop above stops at
    // column 9 and does not check theirs.
    QVERIFY(view->horizontalHeader()->stretchLastSection());
    QCOMPARE(view->rowHeight(0), 22);
    QCOMPARE(view->horizontalHeader()->height(), 22);
    // The handle is not editable, every other cell is (the check box by ticking).
    const QAbstractItemModel* m = view->model();
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    for (int c = 2; c < 11; ++c)
        QVERIFY(m->flags(m->index(0, c)) & Qt::ItemIsEditable);
}

// Each kind of cell is read in the role that carries it: the check state, the picture, the display
// text, or the edit value for the completion.
void TestToDo::cellsShowTheTask()
{
    ToDoTask t = sampleTask(QStringLiteral("Dentist"),
                            {QStringLiteral("Bring card"), QStringLiteral("2 pm")});
    t.complete = true;
    t.imageIndex = 1;
    PageFixture f({t});
    const ToDoListModel* m = f.page->model();
    QCOMPARE(
        m->index(0, ToDoListModel::ColComplete).data(Qt::CheckStateRole).value<Qt::CheckState>(),
        Qt::Checked);
    QVERIFY(!m->index(0, ToDoListModel::ColImage).data(Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(cellText(m, 0, ToDoListModel::ColSubject), QStringLiteral("Dentist"));
    QCOMPARE(cellText(m, 0, ToDoListModel::ColResource), QStringLiteral("Anna"));
    QCOMPARE(cellText(m, 0, ToDoListModel::ColPriority), QStringLiteral("Normal"));
    QCOMPARE(cellText(m, 0, ToDoListModel::ColCreationDate), QStringLiteral("2023-01-01"));
    QCOMPARE(cellText(m, 0, ToDoListModel::ColDueDate), QStringLiteral("2023-03-15"));
    QCOMPARE(cellText(m, 0, ToDoListModel::ColStatus), QStringLiteral("In progress"));
    QCOMPARE(m->index(0, ToDoListModel::ColCompletion).data(Qt::EditRole).toInt(), 40);
    // The cell joins the lines with a plain line feed and adds none at the end, unlike the text in
    // the file, where each line ends with CR LF.
    QCOMPARE(cellText(m, 0, ToDoListModel::ColNotes), QStringLiteral("Bring card\n2 pm"));
    // The position of a name is the number stored in the file: 2 is "Normal" and 4 is "Highest".
    // Moving a name would change what existing files mean, and the same holds for the status names
    // below.
    QCOMPARE(ToDoPriorityNames(),
             (QStringList{QStringLiteral("Lowest"), QStringLiteral("Low"), QStringLiteral("Normal"),
                          QStringLiteral("High"), QStringLiteral("Highest")}));
    QCOMPARE(ToDoStatusNames(),
             (QStringList{QStringLiteral("Not started"), QStringLiteral("Completed"),
                          QStringLiteral("In progress"), QStringLiteral("Deferred")}));

    // The completion is drawn as a bar: the cell's pixels are not all the background.
    f.page->resize(1100, 300);
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    QTableView* view = f.page->taskList();
    const QRect cell = view->visualRect(view->model()->index(0, ToDoListModel::ColCompletion));
    const QImage shot = view->viewport()->grab(cell).toImage();
    QSet<QRgb> colours;
    // One line of pixels across the middle of the cell is enough, as the bar runs from left to
    // right. More than two colours means that something besides a plain background was drawn.
    for (int x = 0; x < shot.width(); ++x)
        colours << shot.pixel(x, shot.height() / 2);
    QVERIFY(colours.size() > 2);
}

// Zero has to survive both showing and editing. The creation date is checked beside it, to show
// that a real date in the same row is not affected.
void TestToDo::dueDateZeroShowsNone()
{
    ToDoTask t = sampleTask(QStringLiteral("Someday"));
    t.dueDate = 0;
    PageFixture f({t});
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColDueDate), QStringLiteral("None"));
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColCreationDate),
             QStringLiteral("2023-01-01"));
    // The in-place date editor shows "None" for it and keeps it when left alone.
    QTableView* view = f.page->taskList();
    f.page->show();
    const QModelIndex due = view->model()->index(0, ToDoListModel::ColDueDate);
    view->setCurrentIndex(due);
    view->edit(due);
    auto* editor = view->findChild<QDateEdit*>(QStringLiteral("ToDoCellEditor"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("None"));
    // Closes the editor and stores its value. The editor holds some real date behind the word
    // "None", and that date must not replace the zero in the task.
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].dueDate, 0.0);
}

// Goes through the columns one by one: open the editor for the cell, change it, let
// finishEditing() store it, then look at the task in the list. All the steps use the same task, so
// each starts from what the ones before left.
void TestToDo::editInPlace()
{
    PageFixture f({sampleTask(QStringLiteral("Old"))});
    QTableView* view = f.page->taskList();
    f.page->show();
    QAbstractItemModel* m = view->model();

    // The check box.
    QVERIFY(m->setData(m->index(0, ToDoListModel::ColComplete), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(f.list.tasks[0].complete);
    // Space on the check box ticks it off again, as the list's own check boxes do.
    view->setCurrentIndex(m->index(0, ToDoListModel::ColComplete));
    QTest::keyClick(view, Qt::Key_Space);
    QVERIFY(!f.list.tasks[0].complete);

    // Opens the editor of a cell in row 0 and returns it, or null when the cell has none. The
    // caller casts it to the type it expects, so a wrong kind of editor fails as well.
    const auto editCell = [&](int column) -> QWidget* {
        // The editor closed before is gone first, so the one found is the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QModelIndex index = m->index(0, column);
        view->setCurrentIndex(index);
        view->edit(index);
        return view->findChild<QWidget*>(QStringLiteral("ToDoCellEditor"));
    };

    auto* subject = qobject_cast<QLineEdit*>(editCell(ToDoListModel::ColSubject));
    QVERIFY(subject);
    subject->setText(QStringLiteral("New subject"));
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].subject, QStringLiteral("New subject"));

    auto* due = qobject_cast<QDateEdit*>(editCell(ToDoListModel::ColDueDate));
    QVERIFY(due);
    QCOMPARE(due->date(), QDate(2023, 3, 15));
    due->setDate(QDate(2024, 2, 29));
    f.page->finishEditing();
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColDueDate), QStringLiteral("2024-02-29"));
    // The time of day stays.
    QCOMPARE(WindowsDateTime(f.list.tasks[0].dueDate).time(), QTime(6, 0));

    auto* completion = qobject_cast<QSpinBox*>(editCell(ToDoListModel::ColCompletion));
    QVERIFY(completion);
    completion->setValue(75);
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].completion, quint8(75));

    auto* priority = qobject_cast<QComboBox*>(editCell(ToDoListModel::ColPriority));
    QVERIFY(priority);
    // findText() compares the whole text by default, so "High" does not hit "Highest". Its place
    // in the names is 3, the number checked below.
    priority->setCurrentIndex(priority->findText(QStringLiteral("High")));
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].priority, quint8(3));
    QCOMPARE(cellText(f.page->model(), 0, ToDoListModel::ColPriority), QStringLiteral("High"));

    auto* status = qobject_cast<QComboBox*>(editCell(ToDoListModel::ColStatus));
    QVERIFY(status);
    status->setCurrentIndex(status->findText(QStringLiteral("Completed")));
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].status, quint8(1));

    auto* picture = qobject_cast<QComboBox*>(editCell(ToDoListModel::ColImage));
    QVERIFY(picture);
    // Looked up by the entry's data, which is the picture's number, because the position in the
    // box need not be the same.
    picture->setCurrentIndex(picture->findData(2));
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].imageIndex, 2);

    auto* notes = qobject_cast<QPlainTextEdit*>(editCell(ToDoListModel::ColNotes));
    QVERIFY(notes);
    notes->setPlainText(QStringLiteral("line one\nline two"));
    f.page->finishEditing();
    QCOMPARE(f.list.tasks[0].notes,
             (QStringList{QStringLiteral("line one"), QStringLiteral("line two")}));

    // The handle opens no editor.
    QVERIFY(!editCell(ToDoListModel::ColHandle));
}

// An editor and the file differ in how they show a last empty line. In the file "one\r\n" is a
// single line, while "one" with a line break after it in an editor is two. Storing must make up
// for that, and yet an empty editor has to give no lines, not one empty line.
void TestToDo::notesKeepTheirLinesThroughTheEditors_data()
{
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<bool>("typeLineBreak"); // Return typed at the end of the notes
    QTest::addColumn<QStringList>("expected");
    const QString one = QStringLiteral("one");
    const QStringList trailing{one, QString()};
    const QStringList twoTrailing{one, QString(), QString()};
    const QStringList inside{one, QString(), QStringLiteral("two")};
    QTest::newRow("trailing empty line") << trailing << false << trailing;
    QTest::newRow("two trailing empty lines") << twoTrailing << false << twoTrailing;
    QTest::newRow("empty line inside") << inside << false << inside;
    QTest::newRow("no notes") << QStringList{} << false << QStringList{};
    QTest::newRow("line break typed at the end") << QStringList{one} << true << trailing;
}

// The same notes go through two editors, the cell in the list and the memo in the window. With no
// key typed they must come back unchanged; with Return typed at the end they gain one empty line.
void TestToDo::notesKeepTheirLinesThroughTheEditors()
{
    QFETCH(QStringList, notes);
    QFETCH(bool, typeLineBreak);
    QFETCH(QStringList, expected);
    const auto type = [typeLineBreak](QPlainTextEdit* memo) {
        if (!typeLineBreak)
            return;
        // Ctrl+End moves the cursor behind the last character, so the break lands at the end
        // wherever the cursor was. Return has to add a line here and may not close the editor.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
    };

    // The list's own editor, opened on the notes cell and left again.
    PageFixture list({sampleTask(QStringLiteral("Plan"), notes)});
    list.page->show();
    QTableView* view = list.page->taskList();
    const QModelIndex cell = view->model()->index(0, ToDoListModel::ColNotes);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->findChild<QPlainTextEdit*>(QStringLiteral("ToDoCellEditor"));
    QVERIFY(editor);
    type(editor);
    list.page->finishEditing();
    QCOMPARE(list.list.tasks[0].notes, expected);

    // The "To Do List" window: the selected task shown there, then stored with "Edit".
    PageFixture window({sampleTask(QStringLiteral("Plan"), notes)});
    window.page->selectTask(0);
    window.window->show();
    type(child<QPlainTextEdit>(window.window.get(), "Memo_Notes"));
    child<QPushButton>(window.window.get(), "Button_Edit")->click();
    // Only one message in all: storing from the window is confirmed, while editing in the list is
    // silent.
    QCOMPARE(m_dialogs->messages, QStringList{kChanged});
    // value(0) gives a default task if the file holds none, so the test then fails on the
    // comparison and does not stop on a bad index.
    QCOMPARE(readTasks(m_env->dataPath(kFile)).value(0).notes, expected);
}

// One selection has to reach three places: the labels of the panel, the summary that is printed,
// and the fields of the window. The second task is chosen, so that code which always takes the
// first would be noticed.
void TestToDo::selectingFillsPanelAndWindow()
{
    ToDoTask t = sampleTask(QStringLiteral("Dentist"), {QStringLiteral("Bring card")});
    t.creationDate = 45352; // 2024-03-01
    t.dueDate = 45366.5;    // 2024-03-15, noon
    PageFixture f({sampleTask(QStringLiteral("First")), t});
    QWidget* panel = f.panelContent();
    // Until a task is selected, each label shows a question mark and the summary is empty.
    for (const char* name : {"Label_SubjectValue", "Label_ResourceValue", "Label_NotesValue",
                             "Label_CreatedDateValue", "Label_DueDateValue"})
        QCOMPARE(child<QLabel>(panel, name)->text(), QStringLiteral("?"));
    QVERIFY(child<QPlainTextEdit>(panel, "Memo_Summary")->toPlainText().isEmpty());

    f.page->selectTask(1);
    QCOMPARE(f.page->selectedRow(), 1);
    QCOMPARE(child<QLabel>(panel, "Label_SubjectValue")->text(), QStringLiteral("Dentist"));
    QCOMPARE(child<QLabel>(panel, "Label_ResourceValue")->text(), QStringLiteral("Anna"));
    QCOMPARE(child<QLabel>(panel, "Label_NotesValue")->text(), QStringLiteral("Bring card"));
    QCOMPARE(child<QLabel>(panel, "Label_CreatedDateValue")->text(),
             QStringLiteral("March.1.2024"));
    QCOMPARE(child<QLabel>(panel, "Label_DueDateValue")->text(), QStringLiteral("March.15.2024"));
    // The notes bring their own CR LF for each line, and the usual separator follows. That is why
    // two blank lines come after the notes where the other entries have one.
    QCOMPARE(
        ToDoNavigationPanel::summaryText(t),
        QStringLiteral("Subject; Dentist \r\n \r\nResource; Anna \r\n \r\nNotes; Bring card\r\n"
                       " \r\n \r\nCreated Date; March.1.2024 \r\n \r\nDue Date;     "
                       "March.15.2024"));
    // The same text split at its breaks. The blank lines hold one space each, and the spaces at
    // the line ends are kept.
    QCOMPARE(f.page->summaryLines(),
             (QStringList{QStringLiteral("Subject; Dentist "), QStringLiteral(" "),
                          QStringLiteral("Resource; Anna "), QStringLiteral(" "),
                          QStringLiteral("Notes; Bring card"), QStringLiteral(" "),
                          QStringLiteral(" "), QStringLiteral("Created Date; March.1.2024 "),
                          QStringLiteral(" "), QStringLiteral("Due Date;     March.15.2024")}));

    TToDoList_Add* w = f.window.get();
    QCOMPARE(child<QLineEdit>(w, "Edit_Subject")->text(), QStringLiteral("Dentist"));
    QCOMPARE(child<QLineEdit>(w, "Edit_Resource")->text(), QStringLiteral("Anna"));
    QCOMPARE(child<QPlainTextEdit>(w, "Memo_Notes")->toPlainText(), QStringLiteral("Bring card"));
    QCOMPARE(child<QDateTimeEdit>(w, "DateTimePicker_Creation")->date(), QDate(2024, 3, 1));
    // The picker shows no time, but it must hold it: 45366.5 is noon, and a later "Edit" would
    // otherwise move the task to another hour.
    QCOMPARE(child<QDateTimeEdit>(w, "DateTimePicker_Due")->dateTime(),
             QDateTime(QDate(2024, 3, 15), QTime(12, 0)));

    // A click on a row selects it the same way.
    f.page->resize(1100, 300);
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    QTableView* view = f.page->taskList();
    const QRect first = view->visualRect(view->model()->index(0, ToDoListModel::ColSubject));
    // Mouse events go to the viewport, the part of a table that holds the cells; the position is
    // measured in it too.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(f.page->selectedRow(), 0);
    QCOMPARE(child<QLineEdit>(w, "Edit_Subject")->text(), QStringLiteral("First"));
    QCOMPARE(child<QLabel>(panel, "Label_SubjectValue")->text(), QStringLiteral("First"));
}

// The focus event is sent straight to the list, so the test needs neither a visible window nor
// real keyboard focus. The host must be asked exactly once.
void TestToDo::enteringTheListSelectsItsPanel()
{
    PageFixture f;
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.page->taskList(), &in);
    QCOMPARE(f.host.selectedPanels, QList<int>{2});
}

// Two buttons in different places open the same window: one in the navigation panel, the other on
// the page itself. Both are checked for caption and hint.
void TestToDo::menuShowsTheWindow_data()
{
    QTest::addColumn<bool>("onPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("panel menu") << false << "Button_Menu"
                                << "Menu"
                                << "Menu";
    QTest::newRow("page add") << true << "Button_AddTask"
                              << "Add"
                              << "Add a task in the To Do List window";
}

void TestToDo::menuShowsTheWindow()
{
    QFETCH(bool, onPage);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    PageFixture f;
    QWidget* where = onPage ? static_cast<QWidget*>(f.page.get()) : f.panelContent();
    where->window()->show();
    auto* entry = where->findChild<QPushButton*>(button);
    QVERIFY(entry);
    QCOMPARE(entry->text(), caption);
    QCOMPARE(entry->toolTip(), hint);
    QVERIFY(entry->isVisibleTo(where));
    QVERIFY(!f.window->isVisible());
    entry->click();
    QVERIFY(f.window->isVisible());
    // The window stays open beside the list, and the user can pick another task while it is there.
    // A modal window would block that.
    QVERIFY(!f.window->isModal());
}

void TestToDo::windowLooks()
{
    PageFixture f;
    TToDoList_Add* w = f.window.get();
    QCOMPARE(w->objectName(), QStringLiteral("TToDoList_Add"));
    QCOMPARE(w->windowTitle(), QStringLiteral("To Do List"));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Equal limits mean that the window has a fixed size.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    const QList<QPair<const char*, QString>> buttons{
        {"Button_Add", QStringLiteral("Add Information")},
        {"Button_Edit", QStringLiteral("Save Edit Information")},
        {"Button_Clear", QStringLiteral("Add Information")},
        {"Button_Delete", QStringLiteral("Save Edit Information")}};
    QStringList captions;
    for (const auto& [name, hint] : buttons) {
        auto* b = child<QPushButton>(w, name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hint);
        captions << b->text();
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("Add"), QStringLiteral("Edit"),
                                    QStringLiteral("Clear"), QStringLiteral("Delete")}));
    QVERIFY(child<QPushButton>(w, "Button_Print"));
    QCOMPARE(child<QDateTimeEdit>(w, "DateTimePicker_Due")->displayFormat(),
             QStringLiteral("ddd MMMM d yyyy"));
    QVERIFY(child<QLineEdit>(w, "Edit_DueDate")->isReadOnly());
    // Labels name their fields.
    QStringList labelled;
    for (QLabel* label : w->findChildren<QLabel*>())
        if (label->buddy())
            labelled << label->text();
    QVERIFY(labelled.contains(QStringLiteral("Subject")));
    QVERIFY(labelled.contains(QStringLiteral("Creation Date")));
    QCOMPARE(child<QGroupBox>(w, "GroupBox_Notes")->title(), QStringLiteral("Notes:"));
}

// The lines beside the pickers are filled in two ways. When the window is shown, both get the
// panel's form, as July.4.2024. When a picker changes after that, its line gets the form
// 2025-01-02 and the other line is left as it was.
void TestToDo::datePickerLines()
{
    PageFixture f;
    TToDoList_Add* w = f.window.get();
    auto* creation = child<QDateTimeEdit>(w, "DateTimePicker_Creation");
    auto* due = child<QDateTimeEdit>(w, "DateTimePicker_Due");
    creation->setDate(QDate(2024, 7, 4));
    due->setDate(QDate(2024, 12, 25));
    w->show();
    QCOMPARE(child<QLineEdit>(w, "Edit_CreationDate")->text(), QStringLiteral("July.4.2024"));
    QCOMPARE(child<QLineEdit>(w, "Edit_DueDate")->text(), QStringLiteral("December.25.2024"));
    due->setDate(QDate(2025, 1, 2));
    QCOMPARE(child<QLineEdit>(w, "Edit_DueDate")->text(), QStringLiteral("2025-01-02"));
    QCOMPARE(child<QLineEdit>(w, "Edit_CreationDate")->text(), QStringLiteral("July.4.2024"));
}

// "Add" appends a task made from the fields, writes the whole list, tells the host that the file
// is there, confirms and closes the window. The existing task shows that the write holds the full
// list and not only the new entry.
void TestToDo::addWritesTheFile()
{
    PageFixture f({sampleTask(QStringLiteral("Existing"))});
    TToDoList_Add* w = f.window.get();
    w->show();
    child<QLineEdit>(w, "Edit_Subject")->setText(QStringLiteral("Call the plumber"));
    child<QLineEdit>(w, "Edit_Resource")->setText(QStringLiteral("Phone"));
    child<QPlainTextEdit>(w, "Memo_Notes")->setPlainText(QStringLiteral("Leak\nunder the sink"));
    child<QDateTimeEdit>(w, "DateTimePicker_Creation")
        ->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    child<QDateTimeEdit>(w, "DateTimePicker_Due")
        ->setDateTime(QDateTime(QDate(2024, 5, 3), QTime(18, 0)));
    child<QPushButton>(w, "Button_Add")->click();

    QCOMPARE(m_dialogs->messages, QStringList{kAdded});
    QVERIFY(m_dialogs->errors.isEmpty());
    QVERIFY(!w->isVisible());
    QCOMPARE(f.host.filesPresent, QStringList{kFile});
    const QList<ToDoTask> written = readTasks(m_env->dataPath(kFile));
    QCOMPARE(written.size(), 2);
    // Memory and file must agree after the write, including any text that had to be cut to fit.
    QCOMPARE(written, f.list.tasks);
    const ToDoTask& t = written[1];
    QCOMPARE(t.subject, QStringLiteral("Call the plumber"));
    QCOMPARE(t.resource, QStringLiteral("Phone"));
    QCOMPARE(t.notes, (QStringList{QStringLiteral("Leak"), QStringLiteral("under the sink")}));
    // The stored number has no time zone and is read back as UTC. The hour must be the one in the
    // picker, 9:00, with no shift from local time.
    QCOMPARE(WindowsDateTime(t.creationDate), QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
    QCOMPARE(WindowsDateTime(t.dueDate), QDateTime(QDate(2024, 5, 3), QTime(18, 0), Qt::UTC));
    // The task defaults.
    QVERIFY(!t.complete);
    QCOMPARE(t.completion, quint8(0));
    QCOMPARE(t.status, quint8(0));
    QCOMPARE(t.priority, quint8(0));
    QCOMPARE(t.imageIndex, -1);
    QCOMPARE(t.completionDate, 0.0);
    QVERIFY(t.project.isEmpty());
    QCOMPARE(cellText(f.page->model(), 1, ToDoListModel::ColDueDate), QStringLiteral("2024-05-03"));
}

// The selected task is the second one, so a change to the wrong row would be seen in "Other". Only
// the values the window offers are replaced; the rest must come through from the task as it was.
void TestToDo::editChangesTheSelectedTask()
{
    ToDoTask t = sampleTask(QStringLiteral("Old"));
    t.priority = 4;
    PageFixture f({sampleTask(QStringLiteral("Other")), t});
    f.page->selectTask(1);
    TToDoList_Add* w = f.window.get();
    w->show();
    child<QLineEdit>(w, "Edit_Subject")->setText(QStringLiteral("New"));
    child<QPlainTextEdit>(w, "Memo_Notes")->setPlainText(QStringLiteral("changed"));
    child<QPushButton>(w, "Button_Edit")->click();
    QCOMPARE(m_dialogs->messages, QStringList{kChanged});
    QVERIFY(!w->isVisible());
    const QList<ToDoTask> written = readTasks(m_env->dataPath(kFile));
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].subject, QStringLiteral("Other"));
    QCOMPARE(written[1].subject, QStringLiteral("New"));
    QCOMPARE(written[1].notes, QStringList{QStringLiteral("changed")});
    // Completion, status and priority stay.
    QCOMPARE(written[1].priority, quint8(4));
    QCOMPARE(written[1].status, quint8(2));
    QCOMPARE(written[1].completion, quint8(40));
    QCOMPARE(cellText(f.page->model(), 1, ToDoListModel::ColSubject), QStringLiteral("New"));
}

// With no task selected, "Edit" has nothing to store into. It changes no task, shows no message
// and writes no file, though the subject has been typed in.
void TestToDo::editWithoutSelectionChangesNothing()
{
    PageFixture f({sampleTask(QStringLiteral("Only"))});
    TToDoList_Add* w = f.window.get();
    child<QLineEdit>(w, "Edit_Subject")->setText(QStringLiteral("Changed"));
    child<QPushButton>(w, "Button_Edit")->click();
    QCOMPARE(f.list.tasks[0].subject, QStringLiteral("Only"));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!QFileInfo::exists(m_env->dataPath(kFile)));
}

// "Clear" works on the fields and not on the selected task: the list keeps it and no message
// appears. Both pickers go to today.
void TestToDo::clearEmptiesTheFields()
{
    PageFixture f({sampleTask(QStringLiteral("Task"), {QStringLiteral("n")})});
    f.page->selectTask(0);
    TToDoList_Add* w = f.window.get();
    child<QPushButton>(w, "Button_Clear")->click();
    QVERIFY(child<QLineEdit>(w, "Edit_Subject")->text().isEmpty());
    QVERIFY(child<QLineEdit>(w, "Edit_Resource")->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>(w, "Memo_Notes")->toPlainText().isEmpty());
    QCOMPARE(child<QDateTimeEdit>(w, "DateTimePicker_Creation")->date(), QDate::currentDate());
    QCOMPARE(child<QDateTimeEdit>(w, "DateTimePicker_Due")->date(), QDate::currentDate());
    QCOMPARE(f.list.tasks.size(), 1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

// "Delete" takes the task out of memory and leaves the file as it is. The file catches up with the
// next write, here by "Add", or when the main window closes.
void TestToDo::deleteRemovesWithoutWriting()
{
    PageFixture f({sampleTask(QStringLiteral("Keep")), sampleTask(QStringLiteral("Remove")),
                   sampleTask(QStringLiteral("Also keep"))});
    const QString path = m_env->dataPath(kFile);
    // The fixture does not read a file, so the same three tasks are written here to see later that
    // "Delete" left them alone.
    writeFile(path, EncodeToDoList(f.list.tasks));
    f.page->selectTask(1);
    TToDoList_Add* w = f.window.get();
    w->show();
    auto* subject = child<QLineEdit>(w, "Edit_Subject");
    subject->setSelection(0, 3); // "Rem"
    child<QPushButton>(w, "Button_Delete")->click();

    QCOMPARE(m_dialogs->messages, QStringList{kDeleted});
    QVERIFY(!w->isVisible());
    QCOMPARE(f.list.tasks.size(), 2);
    QCOMPARE(f.list.tasks[1].subject, QStringLiteral("Also keep"));
    // In the subject only the marked letters are removed, so "Remove" without "Rem" leaves "ove".
    // The notes are emptied altogether.
    QCOMPARE(subject->text(), QStringLiteral("ove"));
    QVERIFY(child<QPlainTextEdit>(w, "Memo_Notes")->toPlainText().isEmpty());
    QCOMPARE(readTasks(path).size(), 3);
    // Nothing stays selected: a second Delete removes nothing more.
    QCOMPARE(f.page->selectedRow(), -1);
    // A button that is clicked from code works although the window is hidden. With no row selected
    // it must not fall back to some other task.
    child<QPushButton>(w, "Button_Delete")->click();
    QCOMPARE(f.list.tasks.size(), 2);
    // The next Add writes the removal too.
    child<QPushButton>(w, "Button_Add")->click();
    QStringList subjects;
    for (const ToDoTask& t : readTasks(path))
        subjects << t.subject;
    QCOMPARE(subjects.size(), 3);
    // The third subject belongs to the task just added from what was left in the fields, so the
    // comparison covers the first two.
    QCOMPARE(subjects.mid(0, 2),
             (QStringList{QStringLiteral("Keep"), QStringLiteral("Also keep")}));
}

// After a failed write there is one error and no confirmation, the host is not told of a file, and
// the window stays open with the input. The task remains in the list, so a later write can still
// save it.
void TestToDo::failedWriteIsReported()
{
    PageFixture f;
    // A folder where the file should be: the write fails.
    QDir().mkpath(m_env->dataPath(kFile));
    TToDoList_Add* w = f.window.get();
    w->show();
    child<QLineEdit>(w, "Edit_Subject")->setText(QStringLiteral("Unsaved"));
    child<QPushButton>(w, "Button_Add")->click();
    QCOMPARE(m_dialogs->errors.size(), 1);
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(w->isVisible());
    QVERIFY(f.host.filesPresent.isEmpty());
    QCOMPARE(f.list.tasks.size(), 1);
}

// Prints the summary of the selected task to a PDF and reads the text back with an outside tool.
// The checks before the tool is looked up run everywhere; the rest are skipped where it is not
// installed.
void TestToDo::printPrintsThePanelMemo()
{
    PageFixture f({sampleTask(QStringLiteral("Printable"), {QStringLiteral("Noteline")})});
    f.page->selectTask(0);
    child<QPushButton>(f.window.get(), "Button_Print")->click();
    QCOMPARE(m_dialogs->printDialogs, 1);
    QVERIFY(m_dialogs->errors.isEmpty());
    const QString pdf = m_dialogs->printedFile();
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        QSKIP("pdftotext is missing");
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Subject; Printable")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Notes; Noteline")));
    QVERIFY(text.contains(QStringLiteral("Due Date;")));
    // pdftotext ends each page with a form feed, so one of them means one page.
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
}

// The counterpart of the test above with the real main window: the file still has both tasks after
// "Delete" and loses one when the window closes. The file must be written before the window is
// made, because the list is read at start.
void TestToDo::deleteThenCloseRemovesTheTask()
{
    const QString path = m_env->dataPath(kFile);
    writeFile(path, EncodeToDoList({sampleTask(QStringLiteral("Keep")),
                                    sampleTask(QStringLiteral("Remove"))}));
    {
        TForm1 window;
        QVERIFY(window.started());
        auto* page = qobject_cast<ToDoListPage*>(window.page(PageToDoList));
        QVERIFY(page);
        // Made after the main window on the stack, so it is destroyed first and takes itself off
        // its parent. The other way round, the parent would delete an object it did not allocate.
        TToDoList_Add toDoAdd(*page, &window);
        QCOMPARE(page->model()->rowCount(), 2);
        page->selectTask(1);
        child<QPushButton>(&toDoAdd, "Button_Delete")->click();
        QCOMPARE(readTasks(path).size(), 2);
        QVERIFY(window.close());
    }
    const QList<ToDoTask> written = readTasks(path);
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0].subject, QStringLiteral("Keep"));
    // Other pages may have shown texts of their own, so only those about the list are compared.
    QCOMPARE(toDoTexts(m_dialogs->shown), QStringList{kDeleted});
}

void TestToDo::truncatedFileAtStart()
{
    TodBytes file;
    file.i32(2).task("Whole", "w\r\n").task("Cut", "c\r\n");
    // The last field takes nine bytes, three for its header and six for "Chores". Ten bytes less
    // also takes the "e" of "Home", and the second task cannot be completed.
    const QByteArray damaged = file.bytes.left(file.bytes.size() - 10);
    const QString path = m_env->dataPath(kFile);
    writeFile(path, damaged);
    {
        TForm1 window;
        QVERIFY(window.started());
        // Told in a notice: start-up does not wait for an answer.
        QVERIFY(m_dialogs->shown.isEmpty());
        QCOMPARE(toDoTexts(m_dialogs->notices).size(), 1);
        QVERIFY(toDoTexts(m_dialogs->notices).value(0).contains(path));
        auto* page = qobject_cast<ToDoListPage*>(window.page(PageToDoList));
        QCOMPARE(page->model()->rowCount(), 1);
        QCOMPARE(cellText(page->model(), 0, ToDoListModel::ColSubject), QStringLiteral("Whole"));
        QVERIFY(window.close());
    }
    // Reported once; the damaged bytes kept beside the list, which now holds what was read.
    QCOMPARE(toDoTexts(m_dialogs->notices).size(), 1);
    // The copy is looked for by its name, which begins like the list, ends in .tod and contains
    // "damaged". Without the filter the list itself would be found as well.
    const QStringList kept = QDir(m_env->dataRoot())
                                 .entryList({QStringLiteral("ToDoList*.tod")}, QDir::Files)
                                 .filter(QStringLiteral("damaged"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readFile(m_env->dataPath(kept[0])), damaged);
    // Closing has written the one task that was read over the damaged file. The second task now
    // exists only in the copy.
    const QList<ToDoTask> written = readTasks(path);
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0].subject, QStringLiteral("Whole"));
}

// Starting and closing with nothing entered must not leave an empty list behind in the data
// folder.
void TestToDo::missingFileAtStartStaysMissing()
{
    {
        TForm1 window;
        QVERIFY(window.started());
        auto* page = qobject_cast<ToDoListPage*>(window.page(PageToDoList));
        QCOMPARE(page->model()->rowCount(), 0);
        QVERIFY(window.close());
    }
    QVERIFY(!QFileInfo::exists(m_env->dataPath(kFile)));
    QVERIFY(toDoTexts(m_dialogs->shown).isEmpty());
}

// Two edits are made in the list and neither is saved by hand: a check mark set through the model,
// and a text in an editor that is still open. Closing the main window has to store the open editor
// first and write the file after that.
void TestToDo::inPlaceEditIsWrittenAtClose()
{
    const QString path = m_env->dataPath(kFile);
    TodBytes file;
    // 0xE9 at the end of the text is not valid UTF-8, so the list is read as Windows-1252.
    file.i32(1).task("Caf\xe9", "first\r\nsecond\r\n");
    writeFile(path, file.bytes);
    {
        TForm1 window;
        QVERIFY(window.started());
        window.show();
        auto* page = qobject_cast<ToDoListPage*>(window.page(PageToDoList));
        QCOMPARE(cellText(page->model(), 0, ToDoListModel::ColSubject), QStringLiteral("Café"));
        QTableView* view = page->taskList();
        QAbstractItemModel* m = view->model();
        QVERIFY(
            m->setData(m->index(0, ToDoListModel::ColComplete), Qt::Checked, Qt::CheckStateRole));
        // An editor still open when the window closes gives its value too.
        window.ShowPage(PageToDoList);
        const QModelIndex resource = m->index(0, ToDoListModel::ColResource);
        view->setCurrentIndex(resource);
        view->edit(resource);
        auto* editor = view->findChild<QLineEdit*>(QStringLiteral("ToDoCellEditor"));
        QVERIFY(editor);
        // "ë" exists in Windows-1252, so this edit gives no reason to change the encoding of the
        // file.
        editor->setText(QStringLiteral("Zoë"));
        QVERIFY(window.close());
    }
    const QList<ToDoTask> written = readTasks(path);
    QCOMPARE(written.size(), 1);
    QVERIFY(written[0].complete);
    QCOMPARE(written[0].resource, QStringLiteral("Zoë"));
    QCOMPARE(written[0].subject, QStringLiteral("Café"));
    QCOMPARE(written[0].notes, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // The list came from Windows: it stays Windows-1252 while its texts fit.
    QVERIFY(readFile(path).contains("Caf\xe9"));
}

// Makes the application object that widgets need and runs the slots above. The include below it
// brings in the meta-object code, which is needed here because the class is defined in this source
// file and not in a header.
QTEST_MAIN(TestToDo)
#include "tst_todo.moc"
