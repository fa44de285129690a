// The planner's items in the database, the item editor, iCalendar export and import, the alarms
// and the reminder tool panel, against a real SQLite store in a temporary data root.
#include "pim/planner/PlannerAlarms.h"
#include "pim/planner/PlannerICal.h"
#include "pim/planner/PlannerItemEditor.h"
#include "pim/planner/PlannerItems.h"
#include "pim/planner/PlannerJetImport.h"
#include "pim/planner/PlannerStore.h"
#include "pim/planner/ReminderPanel.h"
#include "platform/TextFile.h"
#include "services/Themes.h"
#include "services/ToolPanelTab.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Leaves the key unset: insertItem takes the item by reference and writes a key into it. Zero
// minutes gives an item whose end equals its start, as the "Call" item in
// periodHoldsOverlappingItems.
PlannerItem makeItem(const QDateTime& start, int minutes, const QString& subject,
                     const QString& notes = {})
{
    PlannerItem item;
    item.start = start;
    item.end = start.addSecs(minutes * 60);
    item.subject = subject;
    item.notes = notes;
    return item;
}

// Answers the next modal dialog: edit lets the test fill it in, then it is accepted or not.
void answerDialog(bool accept, std::function<void(QDialog*)> edit = {})
{
    // The zero timer fires when an event loop next runs, here the one the modal dialog starts. So
    // this has to be called before the code that opens the dialog, and whatever edit captures by
    // reference has to live until that dialog closes.
    QTimer::singleShot(0, [accept, edit] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed QVERIFY returns from this lambda only. The failure is recorded, but the test
        // function that opened the dialog carries on.
        QVERIFY(box);
        if (edit)
            edit(box);
        // Accept or reject ends the dialog's own event loop, and with it the blocking call in the
        // test.
        accept ? box->accept() : box->reject();
    });
}

// Local time, 09:00 on a Monday. Tests place their items by offsets from it, so a day back is a
// Sunday and a day on is a Tuesday.
const QDateTime kMonday(QDate(2026, 12, 14), QTime(9, 0));

// A small public Access database: table "DateTest" with IDCol, DateTimeCol, DateCol, TimeCol,
// LongTextCol (memo) and ShortTextCol, six rows.
const QString kDateTestDatabase = QStringLiteral(DUV_FIXTURES "/DateTestDatabase.mdb");

// Its columns in the places of the planner's key, start, end, subject and notes.
const JetTableMap kDateTestAsPlanner{QStringLiteral("DateTest"),
                                     {QStringLiteral("DateCol"), QStringLiteral("DateTimeCol"),
                                      QStringLiteral("TimeCol"), QStringLiteral("ShortTextCol"),
                                      QStringLiteral("LongTextCol")}};

// Local time, to compare with dates read from the Access file, which carry no time zone.
QDateTime midnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}

} // namespace

// Qt Test runs init and cleanup around each test function, and again for each row of a _data
// function, so a test starts with an empty planner store in a data root of its own. A slot named
// like a test with _data added supplies the rows that the test reads back with QFETCH.
class TestPlanner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void identicalItemsStayDistinct();
    void changesReachTheDatabaseAtOnce();
    void changeOfAMissingRowIsReported();
    void deleteTakesTheLastSelectedItem();
    void periodHoldsOverlappingItems();

    void editorCancelLeavesTheItem();
    void editorStoresTheFields();

    void icsRoundTrip();
    void icsReimportUpdates();
    void icsReadsOtherPrograms_data();
    void icsReadsOtherPrograms();
    void icsRejectsOtherFiles();

    void alarmRingsAtStart();

    void jetTableThroughColumnMap_data();
    void jetTableThroughColumnMap();
    void jetReaderRefuses_data();
    void jetReaderRefuses();
    void plannerColumnsMapOntoItem_data();
    void plannerColumnsMapOntoItem();
    void jetImportReplacesTheStore();
    void jetImportNeverReplacesAKeptCopy();

    void reminderAnswers_data();
    void reminderAnswers();
    void deletingTheLastReminder();
    void saveAsAddsTheEnding();
    void saveWritesTheNote();
    void reminderPanelReadsWhole_data();
    void reminderPanelReadsWhole();

private:
    // Declared in order of dependence: m_items holds on to the store, and the store's file lies in
    // the data root of m_env. Destruction runs the other way round, the same order cleanup uses.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<PlannerStore> m_store;
    std::unique_ptr<PlannerItems> m_items;

    int rowCount();
    // The test database copied to a file of the data root.
    QString copyDateTestDatabase(const QString& relative);
};

QString TestPlanner::copyDateTestDatabase(const QString& relative)
{
    const QByteArray bytes = readFile(kDateTestDatabase);
    // QVERIFY cannot be used here, as it returns without a value and this function returns a
    // QString. A missing fixture therefore aborts the whole run instead of failing one test.
    if (bytes.isEmpty())
        qFatal("missing %s", qPrintable(kDateTestDatabase));
    const QString path = m_env->dataPath(relative);
    // Tests work on this copy, because some of them overwrite it or have it converted, and the
    // fixture itself has to stay as it is for the comparisons that follow.
    writeFile(path, bytes);
    return path;
}

void TestPlanner::init()
{
    // The data root comes first because PlannerStore::path() points into it, and the items come
    // last because they are built on the opened store. m_store is set before the check that can
    // return early, so cleanup can call close on it even when opening failed.
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
    m_store = std::make_unique<PlannerStore>();
    QString error;
    QVERIFY2(m_store->open(&error), qPrintable(error));
    m_items = std::make_unique<PlannerItems>(*m_store);
}

void TestPlanner::cleanup()
{
    // The items refer to the store, so they go first. The store is closed before m_env goes, while
    // the data root that holds its file still exists.
    m_items.reset();
    m_store->close();
    m_store.reset();
    m_box.reset();
    m_env.reset();
}

int TestPlanner::rowCount()
{
    // A separate connection: what another program would see in the file.
    const QString name = QStringLiteral("PlannerCheck");
    // Stays -1 when the file cannot be opened or the query fails, so a test that expects 0 rows
    // does not pass by accident.
    int rows = -1;
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase. Qt warns that a connection is still in use, and leaves its queries
        // unusable, if it is removed while such objects exist.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(PlannerStore::path());
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM DUVPlanner"), db);
            if (query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

void TestPlanner::identicalItemsStayDistinct()
{
    PlannerItem first = makeItem(kMonday, 30, QStringLiteral("Dentist"));
    // A full copy, so subject, times and the still unset key are the same in both. Only the
    // insertion can tell them apart.
    PlannerItem second = first;
    QVERIFY(m_items->insertItem(first));
    QVERIFY(m_items->insertItem(second));
    QVERIFY(first.key != second.key);
    // Braces, upper-case hex digits and four hyphens: 32 + 4 + 2 = 38 characters, the length other
    // tests check for a key of this form.
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    QVERIFY(form.match(first.key).hasMatch());
    QCOMPARE(rowCount(), 2);

    second.notes = QStringLiteral("bring the card");
    // The change has to find its row by key. Matching by content would hit both rows, and the
    // first item's notes would no longer be empty.
    QVERIFY(m_items->changeItem(second));
    QCOMPARE(m_items->item(first.key)->notes, QString());
    QCOMPARE(m_items->item(second.key)->notes, QStringLiteral("bring the card"));
}

void TestPlanner::changesReachTheDatabaseAtOnce()
{
    int signals_ = 0;
    // Counts the notifications that views depend on. The insertion, the change and the deletion
    // below give one each, hence 3 at the end. The trailing underscore is needed because signals
    // is a Qt macro.
    connect(m_items.get(), &PlannerItems::itemsChanged, this, [&] { ++signals_; });
    PlannerItem item = makeItem(kMonday, 60, QStringLiteral("Your Task"), QStringLiteral("a\nb"));
    QVERIFY(m_items->insertItem(item));
    QCOMPARE(rowCount(), 1);

    item.start = item.start.addDays(1);
    // The item moves from Monday 09:00-10:00 to Tuesday 09:00-10:30, so start and end change by
    // different amounts and a length kept from before would show.
    item.end = item.end.addDays(1).addSecs(1800);
    QVERIFY(m_items->changeItem(item));
    // A fresh store, as after a restart, reads what was posted.
    PlannerItems reread(*m_store);
    const std::optional<PlannerItem> stored = reread.item(item.key);
    QVERIFY(stored);
    QCOMPARE(stored->start, item.start);
    QCOMPARE(stored->end, item.end);
    QCOMPARE(stored->notes, QStringLiteral("a\nb"));

    QVERIFY(m_items->deleteItem(item.key));
    QCOMPARE(rowCount(), 0);
    QCOMPARE(signals_, 3);
    QVERIFY(m_box->errors.isEmpty());
}

void TestPlanner::changeOfAMissingRowIsReported()
{
    PlannerItem ghost = makeItem(kMonday, 30, QStringLiteral("Ghost"));
    // A key of the right form that no row has. The change must fail with a message and must not
    // fall back to inserting the item, which the row count of 0 confirms.
    ghost.key = PlannerItems::newKey();
    QVERIFY(!m_items->changeItem(ghost));
    QCOMPARE(m_box->errors, QStringList{QStringLiteral("Could not put dataset in edit mode")});
    QCOMPARE(rowCount(), 0);
}

void TestPlanner::deleteTakesTheLastSelectedItem()
{
    PlannerItem inMonth = makeItem(kMonday, 30, QStringLiteral("Month"));
    PlannerItem inDay = makeItem(kMonday.addSecs(3600), 30, QStringLiteral("Day"));
    QVERIFY(m_items->insertItem(inMonth));
    QVERIFY(m_items->insertItem(inDay));

    // Nothing selected yet: nothing is deleted.
    QVERIFY(!m_items->deleteCurrent());
    QCOMPARE(rowCount(), 2);

    // The cursor is one shared selection and not one per view: the second call replaces the first,
    // so the month view's item survives the deletion.
    m_items->setCursor(inMonth.key); // selected in the month view
    m_items->setCursor(inDay.key);   // then in the day view
    QVERIFY(m_items->deleteCurrent());
    QVERIFY(m_items->item(inMonth.key));
    QVERIFY(!m_items->item(inDay.key));
}

void TestPlanner::periodHoldsOverlappingItems()
{
    PlannerItem before = makeItem(kMonday.addDays(-1), 30, QStringLiteral("Sunday"));
    // Starts on Sunday at 23:00 and ends on Monday at 11:00, so it belongs to Monday although its
    // start lies outside the day.
    PlannerItem across = makeItem(kMonday.addSecs(-3600 * 10), 12 * 60, QStringLiteral("Night"));
    // Has no length: start and end are both 10:00. An overlap test that asked for a positive
    // length inside the period would lose it.
    PlannerItem point = makeItem(kMonday.addSecs(3600), 0, QStringLiteral("Call"));
    PlannerItem after = makeItem(kMonday.addDays(1), 30, QStringLiteral("Tuesday"));
    for (PlannerItem* item : {&before, &across, &point, &after})
        QVERIFY(m_items->insertItem(*item));
    // The period runs from Monday 00:00 to Tuesday 00:00. Sunday's item ends at 09:30 the day
    // before and Tuesday's begins nine hours after the period, so both stay out.
    const QDateTime dayStart(kMonday.date(), QTime(0, 0));
    QStringList subjects;
    for (const PlannerItem& item : m_items->items(dayStart, dayStart.addDays(1)))
        subjects << item.subject;
    QCOMPARE(subjects, (QStringList{QStringLiteral("Night"), QStringLiteral("Call")}));
}

void TestPlanner::editorCancelLeavesTheItem()
{
    PlannerItem item = makeItem(kMonday, 30, QStringLiteral("Your Task"), QStringLiteral("x"));
    const PlannerItem before = item;
    // The subject is typed into the dialog and then rejected. The editor may write to the item
    // only on acceptance, since it was handed the caller's own object.
    answerDialog(false, [](QDialog* box) {
        box->findChild<QLineEdit*>(QStringLiteral("Subject"))->setText(QStringLiteral("Changed"));
    });
    QVERIFY(!EditPlannerItem(nullptr, item));
    QCOMPARE(item.subject, before.subject);
    QCOMPARE(item.start, before.start);
}

void TestPlanner::editorStoresTheFields()
{
    // A date well in the past, which is what makes the editor show its warning.
    PlannerItem item =
        makeItem(QDateTime(QDate(2020, 1, 6), QTime(9, 0)), 30, QStringLiteral("Old"));
    QString title;
    bool pastShown = false;
    answerDialog(true, [&](QDialog* box) {
        // Title and warning are read before the fields are altered, so they show the state in
        // which the dialog opened: 09:00 to 09:30, not the later 11:15.
        title = box->windowTitle();
        // isHidden tells whether the label itself was hidden, whatever the visibility of its
        // parents, so the answer does not depend on the window being on screen yet.
        pastShown = !box->findChild<QLabel*>(QStringLiteral("PastWarning"))->isHidden();
        box->findChild<QLineEdit*>(QStringLiteral("Subject"))->setText(QStringLiteral("Plumber"));
        // Only a time is entered. The expected end, 6 January 2020 at 11:15, shows that the item's
        // date is kept and joined with the new time.
        box->findChild<QTimeEdit*>(QStringLiteral("To"))->setTime(QTime(11, 15));
        box->findChild<QPlainTextEdit*>(QStringLiteral("Notes"))
            ->setPlainText(QStringLiteral("kitchen\nsink"));
        box->findChild<QCheckBox*>(QStringLiteral("Reminder"))->setChecked(false);
    });
    QVERIFY(EditPlannerItem(nullptr, item));
    QCOMPARE(title, QStringLiteral("Edit item : 09:00 AM - 09:30 AM"));
    QVERIFY(pastShown);
    QCOMPARE(item.subject, QStringLiteral("Plumber"));
    QCOMPARE(item.end, QDateTime(QDate(2020, 1, 6), QTime(11, 15)));
    QCOMPARE(item.notes, QStringLiteral("kitchen\nsink"));
    QVERIFY(!item.alarmActive);
}

void TestPlanner::icsRoundTrip()
{
    // Holds the characters that iCalendar text must escape (comma, semicolon, backslash, line
    // break) and letters that take two bytes in UTF-8, in a line long enough to be folded. Folding
    // counts bytes, not letters.
    PlannerItem tricky = makeItem(kMonday, 90, QStringLiteral("Lunch, then; review\\plan"),
                                  QStringLiteral("Line one, with comma\nLine two; semicolon\n"
                                                 "Ünïcödé line that is long enough to be folded "
                                                 "across more than one physical line of the file"));
    PlannerItem plain = makeItem(kMonday.addDays(2), 30, QStringLiteral("Plain"));
    QVERIFY(m_items->insertItem(tricky));
    QVERIFY(m_items->insertItem(plain));

    const QByteArray ics = WriteICalendar(m_items->allItems(), kMonday);
    // Splitting at the line feed leaves the carriage return at the end of a line, so the limit of
    // 75 octets becomes 76 here.
    for (const QByteArray& line : ics.split('\n'))
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets plus the CR
    // The planner's key is written as the UID as it stands, braces included. That lets a later
    // import recognise the item, as icsReimportUpdates needs.
    QVERIFY(ics.contains("UID:" + tricky.key.toUtf8()));
    // In the file the comma and semicolon each get one backslash in front, and the backslash
    // itself is doubled; the C++ literal doubles them all once more.
    QVERIFY(ics.contains("SUMMARY:Lunch\\, then\\; review\\\\plan"));

    QString error;
    const auto read = ReadICalendar(ics, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->size(), 2);
    // Relies on the order: allItems lists the Monday item before the Wednesday one, and reading
    // keeps the order of the file.
    const PlannerItem& back = read->at(0);
    QCOMPARE(back.key, tricky.key);
    QCOMPARE(back.subject, tricky.subject);
    QCOMPARE(back.notes, tricky.notes);
    QCOMPARE(back.start, tricky.start);
    QCOMPARE(back.end, tricky.end);
}

void TestPlanner::icsReimportUpdates()
{
    PlannerItem item = makeItem(kMonday, 30, QStringLiteral("Team"));
    QVERIFY(m_items->insertItem(item));
    const QString file = m_env->dataPath(QStringLiteral("week.ics"));
    // The export asks for a file name, and the queue supplies the answer. One answer serves one
    // dialog, so it is queued again before each import below.
    m_box->fileAnswers.enqueue(file);
    ExportPlannerICalendar(*m_items);
    QVERIFY(QFileInfo::exists(file));

    // Changed elsewhere, then imported twice: updated, never duplicated.
    QByteArray ics = readFile(file);
    // Only the subject changes. The UID stays, so the import must find the stored row and update
    // it.
    ics.replace("SUMMARY:Team", "SUMMARY:Team meeting");
    writeFile(file, ics);
    for (int i = 0; i < 2; ++i) {
        m_box->fileAnswers.enqueue(file);
        ImportPlannerICalendar(*m_items);
    }
    QCOMPARE(rowCount(), 1);
    QCOMPARE(m_items->item(item.key)->subject, QStringLiteral("Team meeting"));
    // This is the message of the second import: an item that already matches the file still counts
    // as updated, and none is new.
    QVERIFY(m_box->messages.last().contains(QStringLiteral("0 new item(s), 1 updated")));
}

void TestPlanner::icsReadsOtherPrograms_data()
{
    // Raw lines put into the middle of a VEVENT by the test, so each piece has to end with CR LF
    // itself.
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    const QDateTime nine(QDate(2026, 12, 14), QTime(9, 0));
    // One hour and 30 minutes is 3600 + 1800 = 5400 seconds after the start.
    QTest::newRow("duration") << QByteArray("DTSTART:20261214T090000\r\nDURATION:PT1H30M\r\n")
                              << nine << nine.addSecs(5400);
    // A date without a time and without an end lasts one whole day, from midnight to the next
    // midnight.
    QTest::newRow("all day") << QByteArray("DTSTART;VALUE=DATE:20261214\r\n")
                             << QDateTime(nine.date(), QTime(0, 0))
                             << QDateTime(nine.date().addDays(1), QTime(0, 0));
    // A time ending in Z is UTC, while items hold local time. The expected values are converted in
    // the same way, so the row holds in whatever zone the test runs.
    QDateTime utc(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
    QTest::newRow("utc") << QByteArray("DTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\n")
                         << utc.toLocalTime() << utc.addSecs(3600).toLocalTime();
    // The start is folded in the middle of its value: the line break and the blank after it drop
    // out and leave 20261214T090000. The description belongs to the alarm, and the test's check
    // for empty notes would catch it leaking into the event.
    QTest::newRow("folded alarm inside")
        << QByteArray("DTSTART:20261214T09\r\n 0000\r\nDTEND:20261214T093000\r\nBEGIN:VALARM\r\n"
                      "DESCRIPTION:not the notes\r\nEND:VALARM\r\n")
        << nine << nine.addSecs(1800);
    // Durations beyond any item's length, or beyond 64 bits once in seconds, are refused:
    // the item keeps its start and has no length, as for any unreadable duration.
    QTest::newRow("a year of weeks")
        << QByteArray("DTSTART:20261214T090000\r\nDURATION:P52W\r\n") << nine << nine.addDays(364);
    // Weeks overflow when multiplied: 15250284452472 x 604800 is 9223372036855065600, above the
    // 64-bit limit of 9223372036854775807. In the second row the seconds alone just fit, and
    // adding the day overflows. The last row fits in seconds but not once turned into
    // milliseconds. P5300W and P36601D overflow nothing and are refused for their length alone.
    for (const char* huge :
         {"P15250284452472W", "P1DT9223372036854775807S", "PT9223372036854775808S",
          "P106751991167301D", "P5300W", "P36601D", "PT99999999999999999999H", "-P15250284452472W",
          "P1W1DT1H1M9223372036854775S"})
        QTest::newRow(huge) << "DTSTART:20261214T090000\r\nDURATION:" + QByteArray(huge) + "\r\n"
                            << nine << nine;
}

void TestPlanner::icsReadsOtherPrograms()
{
    QFETCH(QByteArray, event);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
                           "UID:abc-123@elsewhere.example\r\nSUMMARY:Elsewhere\r\n" +
                           event + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    QString error;
    const auto read = ReadICalendar(ics, &error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->size(), 1);
    QCOMPARE(read->first().start, start);
    QCOMPARE(read->first().end, end);
    // Also guards the alarm row above: its DESCRIPTION must not end up in the notes.
    QCOMPARE(read->first().notes, QString());
    // A foreign UID gets a key of the planner's form, the same every time.
    QCOMPARE(read->first().key, ReadICalendar(ics, &error)->first().key);
    QCOMPARE(read->first().key.size(), 38);
}

void TestPlanner::icsRejectsOtherFiles()
{
    const QString file = m_env->dataPath(QStringLiteral("notes.ics"));
    // The name ends in .ics but the content does not fit, so the refusal has to come from reading
    // the file. It gives exactly one error and leaves the store empty.
    writeFile(file, "just some text\r\n");
    m_box->fileAnswers.enqueue(file);
    ImportPlannerICalendar(*m_items);
    QCOMPARE(m_box->errors.size(), 1);
    QVERIFY(m_box->errors.first().startsWith(QStringLiteral("Could not import")));
    QCOMPARE(rowCount(), 0);
}

void TestPlanner::alarmRingsAtStart()
{
    QDateTime now = kMonday;
    // Began a minute before the first check, which must not ring for it.
    PlannerItem started = makeItem(kMonday.addSecs(-60), 30, QStringLiteral("Already on"));
    PlannerItem soon = makeItem(kMonday.addSecs(120), 30, QStringLiteral("Soon"));
    PlannerItem later = makeItem(kMonday.addSecs(3600), 30, QStringLiteral("Later"));
    for (PlannerItem* item : {&started, &soon, &later})
        QVERIFY(m_items->insertItem(*item));

    PlannerAlarms alarms(*m_items);
    // The clock reads now by reference, so assigning to now moves time for the alarms without
    // waiting.
    alarms.setClock([&now] { return now; });
    QStringList rung;
    connect(&alarms, &PlannerAlarms::rang, this,
            [&](const PlannerItem& item) { rung << item.subject; });

    // At 09:00 nothing rings: one item began at 08:59 and the others begin at 09:02 and 10:00.
    alarms.check();
    QVERIFY(rung.isEmpty());
    // 09:02:01 is one second past the start of "Soon", which rings now. By 09:03:20 it must stay
    // silent, and "Later" is still almost an hour away.
    now = kMonday.addSecs(121);
    alarms.check();
    now = kMonday.addSecs(200);
    alarms.check(); // no second ring for the same start
    QCOMPARE(rung, QStringList{QStringLiteral("Soon")});
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("You have a message waiting")});
}

void TestPlanner::jetTableThroughColumnMap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("text");

    const QDateTime day = midnight(2021, 12, 2);
    QTest::newRow("plain") << 0 << "1"
                           << "Hello" << day << day << "Hello";
    QTest::newRow("far future") << 1 << "2"
                                << "Year 9999" << midnight(9999, 1, 1) << midnight(9999, 1, 1)
                                << "Year 1999";
    // Access counts days from 30 December 1899, so dates such as 1898 and 632 are stored as
    // negative numbers and need care in the conversion.
    QTest::newRow("before 1900") << 2 << "3"
                                 << "Pre-1900 years" << midnight(1898, 1, 1) << midnight(1900, 1, 1)
                                 << "Pre-1900 years";
    QTest::newRow("before 1000") << 3 << "4"
                                 << "Pre-1000 years" << midnight(632, 1, 1) << midnight(634, 1, 1)
                                 << "Pre-1000 years";
    // The doubled backslashes make this the literal characters \r\n in the field, which must not
    // be turned into a line break. The next row has a real CR LF, which must be kept.
    QTest::newRow("escaped line break stays text")
        << 4 << "5"
        << "Escaped new line \\r\\n in field" << day << day << "Escaped new line \\r\\n in field";
    QTest::newRow("memo with CR LF") << 5 << "6"
                                     << "New line\r\nin field" << day << day << "No new line";
}

void TestPlanner::jetTableThroughColumnMap()
{
    QFETCH(int, row);
    QFETCH(QString, id);
    QFETCH(QString, memo);
    QFETCH(QDateTime, dateTime);
    QFETCH(QDateTime, time);
    QFETCH(QString, text);
    const QString path = copyDateTestDatabase(QStringLiteral("Windows/DateTest.mdb"));
    // Compared again at the end: reading a table must not change the file by a single byte.
    const QByteArray before = readFile(path);
    // Another order than the table's and names in another letter case.
    const JetTableMap map{QStringLiteral("datetest"),
                          {QStringLiteral("LONGTEXTCOL"), QStringLiteral("idcol"),
                           QStringLiteral("DateTimeCol"), QStringLiteral("TimeCol"),
                           QStringLiteral("ShortTextCol")}};
    QString error;
    const auto rows = ReadJetTable(path, map, &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 6);
    const JetRow& read = rows->at(row);
    // A row has one cell for each column asked for, in the order of the map. That is why the memo
    // comes first here and the id second, and why the table's sixth column is absent.
    QCOMPARE(read.size(), 5);
    QCOMPARE(read[0].toString(), memo);
    QCOMPARE(read[1].toString(), id);
    QCOMPARE(read[2].toDateTime(), dateTime);
    QCOMPARE(read[3].toDateTime(), time);
    QCOMPARE(read[4].toString(), text);
    QCOMPARE(readFile(path), before);
}

void TestPlanner::jetReaderRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");

    // Empty bytes mean that the fixture is used unaltered, so in this row and the next the
    // database is sound and only the name is wrong.
    QTest::newRow("no such table") << QByteArray() << "DUVPlanner"
                                   << "IDCol";
    QTest::newRow("no such column") << QByteArray() << "DateTest"
                                    << "KEYFIELD";
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end: 4 + 15 + 1 = 20. With the 100 zeros that follow, the file starts like a Jet database
    // but stops after 120 bytes.
    QByteArray header("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    QTest::newRow("cut after the header") << header + QByteArray(100, '\0') << "DateTest"
                                          << "IDCol";
}

void TestPlanner::jetReaderRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QString path = copyDateTestDatabase(QStringLiteral("Windows/DateTest.mdb"));
    if (!bytes.isEmpty())
        writeFile(path, bytes);
    QString error;
    QVERIFY(!ReadJetTable(path, {table, {column}}, &error));
    QVERIFY(!error.isEmpty());
    // Holds for the cut file too: asking for a table there must answer no, as it does for a sound
    // database without that table.
    QVERIFY(!JetHasTable(path, QStringLiteral("DUVPlanner")));
}

void TestPlanner::plannerColumnsMapOntoItem_data()
{
    QTest::addColumn<JetRow>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("notes");

    const QString key = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const QDateTime start(QDate(2019, 3, 5), QTime(9, 30));
    const QDateTime end(QDate(2019, 3, 5), QTime(10, 15, 30));
    QTest::newRow("an appointment")
        << JetRow{key, start, end, QStringLiteral("Zahnarzt – Dr. Müller"),
                  QStringLiteral("Karte mitbringen\r\nZimmer 4, café")}
        << key << start << end << QStringLiteral("Zahnarzt – Dr. Müller")
        << QStringLiteral("Karte mitbringen\r\nZimmer 4, café");
    // Missing dates become invalid QDateTime values, not some default day, and a missing key stays
    // empty at this stage; no key is made up here.
    QTest::newRow("empty cells") << JetRow{QString(), QVariant(), QVariant(), QString(), QString()}
                                 << QString() << QDateTime() << QDateTime() << QString()
                                 << QString();
    // Blanks around the key are trimmed, so the key takes the 38-character form again. Equal start
    // and end are kept as an item without length.
    QTest::newRow("key with blanks")
        << JetRow{QStringLiteral(" ") + key + QStringLiteral(" "), start, start,
                  QStringLiteral("Call"), QString()}
        << key << start << start << QStringLiteral("Call") << QString();
}

void TestPlanner::plannerColumnsMapOntoItem()
{
    QFETCH(JetRow, row);
    QFETCH(QString, key);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, subject);
    QFETCH(QString, notes);
    // A plain conversion of one row, tested without any database. The cells come in the order key,
    // start, end, subject, notes, the same places kDateTestAsPlanner fills.
    const PlannerItem item = PlannerItemFromJetRow(row);
    QCOMPARE(item.key, key);
    QCOMPARE(item.start, start);
    QCOMPARE(item.end, end);
    QCOMPARE(item.subject, subject);
    QCOMPARE(item.notes, notes);
}

void TestPlanner::jetImportReplacesTheStore()
{
    // The items refer to the store, and the store has its file open. Both let go before the file
    // is removed, since Windows refuses to delete an open file.
    m_items.reset();
    m_store->close();
    const QString path = PlannerStore::path();
    QVERIFY(QFile::remove(path));
    // Lands exactly at PlannerStore::path(), so the old database sits where the new store is
    // expected, and the next line tells it by its content, not its ending.
    copyDateTestDatabase(QStringLiteral("Database/DUVPlanner.mdb"));
    QCOMPARE(DatabaseKindOf(path), DatabaseKind::Jet);
    // The test table stands in for the planner's; its date column is the key, which three rows
    // share.
    QVERIFY(PreparePlannerDatabase(path, kDateTestAsPlanner));
    QVERIFY(m_box->shown.isEmpty());
    QCOMPARE(m_box->notices,
             QStringList{QStringLiteral("Planner items imported from the Windows database: 6")});

    const QString folder = QFileInfo(path).absolutePath();
    // The full listing, hidden files included, shows that no temporary or journal file stays
    // behind. The old database is kept under the name with .jet, and the new store takes over its
    // former name.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("DUVPlanner.jet.mdb"), QStringLiteral("DUVPlanner.mdb")}));
    QCOMPARE(readFile(folder + QStringLiteral("/DUVPlanner.jet.mdb")), readFile(kDateTestDatabase));
    QCOMPARE(DatabaseKindOf(path), DatabaseKind::SQLite);

    QString error;
    QVERIFY(m_store->open(&error));
    m_items = std::make_unique<PlannerItems>(*m_store);
    const QList<PlannerItem> items = m_items->allItems();
    QCOMPARE(items.size(), 6);
    // The row dated 632 is the fourth in the table but first here, because items are listed by
    // start. Its end comes from TimeCol, hence 634.
    QCOMPARE(items.first().start, midnight(632, 1, 1));
    QCOMPARE(items.first().end, midnight(634, 1, 1));
    QCOMPARE(items.first().subject, QStringLiteral("Pre-1000 years"));
    QSet<QString> keys;
    int fresh = 0;
    for (const PlannerItem& item : items) {
        keys.insert(item.key);
        if (item.subject == QStringLiteral("No new line"))
            QCOMPARE(item.notes, QStringLiteral("New line\r\nin field"));
        // The first of the three rows with the same date keeps that date as its key, in text form.
        if (item.subject == QStringLiteral("Hello"))
            QCOMPARE(item.key, QVariant(midnight(2021, 12, 2)).toString());
        // Counts keys of the planner's own form. Two of the three rows sharing a date need a new
        // one, as a key must be unique; the other rows keep their date text.
        fresh += item.key.startsWith(QLatin1Char('{')) && item.key.size() == 38;
    }
    QCOMPARE(keys.size(), 6);
    QCOMPARE(fresh, 2);

    // Told once: the next start finds the new store.
    QVERIFY(PreparePlannerDatabase(path, kDateTestAsPlanner));
    QCOMPARE(m_box->notices.size(), 1);
    QVERIFY(m_box->shown.isEmpty());
}

void TestPlanner::jetImportNeverReplacesAKeptCopy()
{
    const QString path = copyDateTestDatabase(QStringLiteral("Windows/DUVPlanner.mdb"));
    const QString kept = m_env->dataPath(QStringLiteral("Windows/DUVPlanner.jet.mdb"));
    // Occupies the name under which the import would keep the old database. Going on would destroy
    // that earlier copy, so the import must refuse, name both files in its message and leave them
    // as they were.
    writeFile(kept, "an earlier Windows database");
    QVERIFY(!PreparePlannerDatabase(path, kDateTestAsPlanner));
    QCOMPARE(m_box->shown.size(), 1);
    QVERIFY(m_box->shown.first().startsWith(
        QStringLiteral("The Windows planner database could not be imported: ") + path));
    QVERIFY(m_box->shown.first().contains(kept));
    QCOMPARE(readFile(path), readFile(kDateTestDatabase));
    QCOMPARE(readFile(kept), QByteArray("an earlier Windows database"));
    // Just the two files from before: a refused import leaves no half-made store in the folder.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestPlanner::reminderAnswers_data()
{
    // The optional tells a cancelled dialog (no value) from one accepted with nothing typed (an
    // empty string). Neither adds an entry, nor do blanks alone, but a real text keeps the blanks
    // around it.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("typed") << std::optional<QString>(QStringLiteral(" Call mum, Sunday "))
                           << QStringList{QStringLiteral(" Call mum, Sunday ")};
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("   ")) << QStringList();
    QTest::newRow("empty") << std::optional<QString>(QString()) << QStringList();
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList();
}

void TestPlanner::reminderAnswers()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, entries);
    RecordingHost host;
    QString note;
    QStringList first, second;
    // The panel works on the caller's note and lists by reference, so the tests can read the
    // results from their own variables.
    ReminderPanel panel(note, first, second, host);
    m_box->textAnswers.enqueue(answer);
    panel.addReminder(1);
    QCOMPARE(second, entries);
    QCOMPARE(panel.list(1)->topLevelItemCount(), int(entries.size()));
    QVERIFY(first.isEmpty());
    // The host hears of a file only when something was added. Index 1 goes with AdvListView3.csv
    // and index 0 with AdvListView2.csv, as the next test shows.
    QCOMPARE(host.filesPresent.contains(QStringLiteral("AdvListView3.csv")), !entries.isEmpty());
}

void TestPlanner::deletingTheLastReminder()
{
    RecordingHost host;
    QString note;
    QStringList first{QStringLiteral("Only one")}, second;
    ReminderPanel panel(note, first, second, host);

    // Nothing selected: nothing asked.
    panel.deleteReminder(0);
    QVERIFY(m_box->questions.isEmpty());

    panel.list(0)->setCurrentItem(panel.list(0)->topLevelItem(0));
    m_box->yesNoAnswers.enqueue(true);
    panel.deleteReminder(0);
    QCOMPARE(m_box->questions, QStringList{QStringLiteral("Delete selected reminder?")});
    QVERIFY(first.isEmpty());
    // The file is still written when the list becomes empty. Otherwise the deleted entry could
    // come back from the old file.
    QVERIFY(host.filesPresent.contains(QStringLiteral("AdvListView2.csv")));
}

void TestPlanner::saveAsAddsTheEnding()
{
    RecordingHost host;
    QString note = QStringLiteral("milk\neggs");
    QStringList first, second;
    ReminderPanel panel(note, first, second, host);
    const QString chosen = m_env->dataPath(QStringLiteral("shopping.txt"));
    m_box->fileAnswers.enqueue(chosen);
    panel.saveNoteAs();
    // The ending is added to the chosen name as it stands, so shopping.txt is saved as
    // shopping.txt.txt.
    QCOMPARE(ReadTextFile(chosen + QStringLiteral(".txt")), std::optional<QString>(note));
    QCOMPARE(panel.note()->toPlainText(), note);
}

void TestPlanner::saveWritesTheNote()
{
    RecordingHost host;
    QString note;
    QStringList first, second;
    ReminderPanel panel(note, first, second, host);
    panel.note()->setPlainText(QStringLiteral("Pay the gas bill"));
    // Typing reaches the caller's note at once, before any saving; saveNote only puts it into the
    // file.
    QCOMPARE(note, QStringLiteral("Pay the gas bill"));
    panel.saveNote();
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Work Saved")});
    QCOMPARE(m_env->readDataFile(QStringLiteral("Reminder_Note.txt")),
             QByteArray("Pay the gas bill"));
    QVERIFY(host.filesPresent.contains(QStringLiteral("Reminder_Note.txt")));
}

void TestPlanner::reminderPanelReadsWhole_data()
{
    QTest::addColumn<int>("theme"); // 0: the designed look
    QTest::newRow("designed look") << 0;
    QTest::newRow("Terminal, a wider face") << 14;
}

void TestPlanner::reminderPanelReadsWhole()
{
    QFETCH(int, theme);
    // Theme 0 means that no style is applied. The style sheet belongs to the whole application, so
    // the guard below clears it even when a check returns early; otherwise the tests that follow
    // would run with this theme.
    if (theme)
        ApplyThemeStyle(theme);
    const auto restoreLook = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    RecordingHost host;
    QString note;
    QStringList first, second;
    ReminderPanel panel(note, first, second, host);
    panel.attach();
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // The spy has to listen before the slide-out starts, or it could miss the signal that the
    // movement is done.
    QSignalSpy out(host.reminderPanels(), &ToolPanelTab::tabSlideOutDone);
    host.reminderPanels()->slideOut(QStringLiteral("Reminder Notes/Documents"));
    QTRY_COMPARE(out.size(), 1);
    // Layout changes are posted as events. Delivering them now, for all widgets, gives the widths
    // their final values before they are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const auto* caption =
        host.window.findChild<QLabel*>(QStringLiteral("AdvToolPanelTab_Rem_Caption"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Reminder Notes/Documents"));
    // A label narrower than its size hint cuts off its text, which is how a wider font would show
    // up here.
    QVERIFY2(caption->width() >= caption->sizeHint().width(),
             qPrintable(
                 QStringLiteral("%1 < %2").arg(caption->width()).arg(caption->sizeHint().width())));

    const QList<QToolButton*> buttons = panel.findChildren<QToolButton*>();
    // The fixed number also keeps the loop from passing with nothing to check. Adding or removing
    // a button on the panel means changing it.
    QCOMPARE(buttons.size(), 11);
    for (const QToolButton* button : buttons) {
        QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(button->text())
                                .arg(button->width())
                                .arg(button->sizeHint().width())));
    }
}

// Provides a main with a QApplication, which the dialogs and panels need. The include after it is
// required because a class with Q_OBJECT is defined in a source file, and its generated code has
// to be compiled along with it.
QTEST_MAIN(TestPlanner)
#include "tst_planner.moc"
