// The planner's day and month views, their pages, pickers, menu, printing and HTML pages, over a
// real planner database, driven with the mouse and keyboard. "Now" is fixed at Tuesday,
// 15 December 2026, 10:17.
#include "pim/planner/PlannerAlarms.h"
#include "pim/planner/PlannerCalendarGroup.h"
#include "pim/planner/PlannerDayView.h"
#include "pim/planner/PlannerDayViewStyle.h"
#include "pim/planner/PlannerItems.h"
#include "pim/planner/PlannerMonthView.h"
#include "pim/planner/PlannerPages.h"
#include "pim/planner/PlannerStore.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/PageIndex.h"
#include "services/ToolPanelTab.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Day 0 for the whole file. The offsets given to at() and to the day columns count from here,
// while several expected texts, such as "Tue, Dec 15, 2026", are written out, so moving this date
// means changing them too.
const QDate kToday(2026, 12, 15);
// 10:17 lies inside the half-hour slot 20, which runs from 10:00 to 10:30. The completion count
// and the now line tests depend on that.
const QDateTime kNow(kToday, QTime(10, 17));

// Turns a day offset from kToday and a clock time into a moment: at(1, 11, 30) is 16 December at
// 11:30. The hour has to stay below 24, so the midnight that ends day 4 is written at(5, 0).
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(kToday.addDays(day), QTime(hour, minute));
}

// One record as the database holds it, apart from the planner's own item type, so a comparison
// does not pass through the code under test.
struct Row
{
    QString key;
    QDateTime start;
    QDateTime end;
    QString subject;
    QString notes;
};

// The table as another connection reads it from the file: what was posted.
QList<Row> storedRows()
{
    // The name is the same on every call, so the connection has to be gone again before
    // storedRows() returns.
    const QString name = QStringLiteral("verify");
    QList<Row> rows;
    {
        // The inner block ends the life of the database handle and the query before
        // removeDatabase() runs. With either still alive, Qt warns that the connection is in use
        // and its queries stop working.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(PlannerStore::path());
        // If the file cannot be opened the list stays empty, and the row count checked by the
        // calling test fails.
        if (db.open()) {
            QSqlQuery query(db);
            // Tests that index the rows rely on this order: earliest start first, then the key.
            // Two items with the same start come out in key order, which need not be the order
            // they were added in. The columns are read by position below, so the list and the
            // reads must change together.
            query.exec(QStringLiteral("SELECT KEYFIELD, STARTTIME, ENDTIME, SUBJECT, NOTES FROM "
                                      "DUVPlanner ORDER BY STARTTIME, KEYFIELD"));
            while (query.next())
                rows << Row{query.value(0).toString(),
                            QDateTime::fromString(query.value(1).toString(), Qt::ISODate),
                            QDateTime::fromString(query.value(2).toString(), Qt::ISODate),
                            query.value(3).toString(), query.value(4).toString()};
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

// Each test gets a fresh environment, database and pair of views from init() and loses them in
// cleanup(). A test usually adds items through addItem(), acts on the widgets with QTest events,
// menu entries or toolbar buttons, then compares storedRows() with what the views hold. Dialogs
// have to be answered in advance: message, question and print dialogs through m_box, the item
// editor through answerEditor(), because they open while the triggering call is still running.
class TestPlannerViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each data row, so rows of one
    // table do not see each other's items.
    void init();
    void cleanup();

    void identicalItemsStayDistinct();
    void insertKeyPostsAtOnce();
    void dragPostsAtOnce_data();
    void dragPostsAtOnce();
    void deleteKeyRemovesAtOnce();
    void typedCharacterStaysWhenEditorCancelled();
    void typingOnAnItemCreatesNothing();
    void editorChangeIsPosted();
    void alarmFollowsTheItemEditor_data();
    void alarmFollowsTheItemEditor();
    void deleteRemovesItemSelectedLast_data();
    void deleteRemovesItemSelectedLast();
    void addToDayPlannerMakesOneItemPerRange();
    void addToMonthCalendarCoversSelectedDays();
    void monthItemNotesInMemo();
    void onlyTheShownPeriodIsLoaded();
    void captionsAndBalloons();
    void completionFooter();
    void dayHeadersReadWhole_data();
    void dayHeadersReadWhole();
    void opensAtTheWorkingDayOrNow_data();
    void opensAtTheWorkingDayOrNow();
    void nowLineSparesTheTimeLabels();
    void pickersKeepInStep();
    void toolbarButtons_data();
    void toolbarButtons();
    void todayButtons();
    void viewSettingButtons();
    void htmlExports();
    void printing_data();
    void printing();
    void cancelledPrintPrintsNothing();
    void openOutlook_data();
    void openOutlook();
    void enteringDayViewSelectsFirstPanel();

private:
    // Declared in the order init() builds them. Members are destroyed in reverse, so even without
    // cleanup() the pages would go before the items, and the items before the store.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<PlannerStore> m_store;
    std::unique_ptr<PlannerItems> m_items;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<PlannerPages> m_pages;
    // Both views are borrowed from m_pages. They are set again in init() and must not be used once
    // cleanup() has reset the pages.
    PlannerDayView* m_day = nullptr;
    PlannerMonthView* m_month = nullptr;
    // Becomes null by itself when the timer is deleted, so answerEditor() and cleanup() can both
    // delete it without checking.
    QPointer<QTimer> m_editorTimer;
    // Counts the editors answered since init(), not since the last answerEditor() call.
    int m_editorsShown = 0;

    QString addItem(const QDateTime& start, const QDateTime& end,
                    const QString& subject = QStringLiteral("Your Task"),
                    const QString& notes = QString());
    // Answers the next item editor: OK or Cancel, after edit has changed its fields.
    void answerEditor(bool accept, const std::function<void(QDialog*)>& edit = {});
    void trigger(const QString& menuEntry);
    QAction* toolButton(const QString& caption);
    void dragDay(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = {});
};

// Builds from the bottom up: the store opens first, the items work on the store, and the pages
// work on the items and the host. A failed check here returns at once, leaving the later members
// unset.
void TestPlannerViews::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordingShell>();
    m_store = std::make_unique<PlannerStore>();
    QString error;
    QVERIFY2(m_store->open(&error), qPrintable(error));
    m_items = std::make_unique<PlannerItems>(*m_store);
    m_host = std::make_unique<RecordingHost>();
    m_pages = std::make_unique<PlannerPages>(*m_items, *m_host);
    // Given before the window is shown, so that column 0 of the day view is kToday. Tests that
    // address days by offset depend on it.
    m_pages->setClock([] { return kNow; });
    m_day = m_pages->dayView();
    m_month = m_pages->monthView();
    // Both pages sit in one window, so one wait for exposure covers them and both take mouse
    // events at real positions.
    m_pages->dayPage()->setParent(&m_host->window);
    m_pages->monthPage()->setParent(&m_host->window);
    // The day page takes the rows from 0 to 480 and the month page those from 480 to 820. They do
    // not overlap, so a click meant for one cannot land on the other.
    m_pages->dayPage()->setGeometry(0, 0, 1100, 480);
    m_pages->monthPage()->setGeometry(0, 480, 1100, 340);
    m_host->window.show();
    // Slot and item positions are computed from the laid-out widgets, so the tests must not start
    // before the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window));
    m_editorsShown = 0;
}

// Takes everything down in the reverse order of init(), so nothing outlives what it refers to.
void TestPlannerViews::cleanup()
{
    // A timer whose editor did not open would still be ticking, and would answer the first editor
    // of the next test.
    delete m_editorTimer;
    m_pages.reset();
    m_host.reset();
    m_items.reset();
    // Closed while the environment that holds the data root still exists, and after the pages and
    // items that use the store are gone.
    m_store->close();
    m_store.reset();
    m_shell.reset();
    m_box.reset();
    m_env.reset();
}

// Adds an item through the shared item list instead of the mouse, so a test can start from known
// data. The insertion fills in the key, which is returned as the handle for itemRect(), findItem()
// and the stored rows.
QString TestPlannerViews::addItem(const QDateTime& start, const QDateTime& end,
                                  const QString& subject, const QString& notes)
{
    PlannerItem item;
    item.start = start;
    item.end = end;
    item.subject = subject;
    item.notes = notes;
    // QVERIFY returns without a value and so cannot stand in a function that returns one. A
    // failure is only logged here and shows up in the caller's own checks.
    if (!m_items->insertItem(item))
        qWarning("item not inserted");
    return item.key;
}

// Has to be called before the action that opens the editor, because that action does not return
// until the dialog is closed. The timer keeps running inside the dialog's own event loop and does
// the answering from there.
void TestPlannerViews::answerEditor(bool accept, const std::function<void(QDialog*)>& edit)
{
    // One answer is pending at a time: a new call drops an earlier one that was not used.
    delete m_editorTimer;
    m_editorTimer = new QTimer(this);
    m_editorTimer->setInterval(10);
    // accept and edit are captured by value, since the timer fires after this function has
    // returned. References held inside edit itself must still be valid when the editor opens.
    connect(m_editorTimer, &QTimer::timeout, this, [this, accept, edit] {
        // No modal dialog yet means the editor has not opened. The timer then just tries again 10
        // ms later.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the dialog is touched, so one call answers one editor, even if events are
        // processed while edit runs.
        m_editorTimer->stop();
        ++m_editorsShown;
        // The fields are changed before the dialog closes, so that accepting takes the new values
        // and rejecting has something to discard.
        if (edit)
            edit(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    m_editorTimer->start();
}

// Finds an entry of the context menu by its object name and requires the visible text to be the
// same, so renaming one of the two fails here. A failed check leaves this helper but not the
// calling test, which goes on.
void TestPlannerViews::trigger(const QString& menuEntry)
{
    QAction* action = m_pages->contextMenu()->findChild<QAction*>(menuEntry);
    QVERIFY2(action, qPrintable(menuEntry));
    QCOMPARE(action->text(), menuEntry);
    action->trigger();
}

// Looks through the bars in order and returns the first action whose text or tooltip equals the
// caption. Texts carry their ampersand, so "&Print Planner" is found more easily by its hint,
// "Print Week View", and icon buttons without text can be found by the hint alone.
QAction* TestPlannerViews::toolButton(const QString& caption)
{
    for (const QToolBar* bar : m_pages->toolBars())
        for (QAction* action : bar->actions())
            if (action->text() == caption || action->toolTip() == caption)
                return action;
    qWarning("no button %s", qPrintable(caption));
    return nullptr;
}

// Drags with the left button over the viewport, where the day view takes its mouse input. Both
// points are in viewport coordinates and have to be scrolled into view. The modifiers go with the
// press and the release; Control there adds a range instead of replacing the selection.
void TestPlannerViews::dragDay(const QPoint& from, const QPoint& to,
                               Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_day->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
    // A stop halfway makes the drag arrive in two moves, as from a real mouse: from slot 20 to 22
    // it passes through slot 21.
    QTest::mouseMove(viewport, QPoint(from.x(), (from.y() + to.y()) / 2));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
}

// ---------------------------------------------------------------------------------------------
// Items

void TestPlannerViews::identicalItemsStayDistinct()
{
    // Start, end and subject are all equal, so the key is the one thing that tells the two items
    // apart.
    const QString first = addItem(at(0, 9), at(0, 10), QStringLiteral("Same"));
    const QString second = addItem(at(0, 9), at(0, 10), QStringLiteral("Same"));
    QVERIFY(first != second);
    QCOMPARE(m_day->items().size(), 2);

    // Side by side, each clickable on its own.
    const QRect a = m_day->itemRect(first);
    const QRect b = m_day->itemRect(second);
    // Checked first because an empty rectangle intersects nothing, and the next check would then
    // pass without showing anything.
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QVERIFY(!a.intersects(b));
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, b.center());
    QCOMPARE(m_items->cursor(), second);
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, m_day->itemRect(first).center());
    QCOMPARE(m_items->cursor(), first);

    // Deleting one leaves the other.
    QTest::keyClick(m_day, Qt::Key_Delete);
    // The last click selected the first item, so the second has to be the row that remains.
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].key, second);
    QCOMPARE(m_day->items().size(), 1);
    QCOMPARE(m_month->items().size(), 1);
}

void TestPlannerViews::insertKeyPostsAtOnce()
{
    // 10:00 to 11:30 on Wednesday, chosen with the mouse.
    dragDay(m_day->slotCenter(1, 20), m_day->slotCenter(1, 22));
    // Column 1, slots 20 to 22, both ends included. With 30-minute slots that starts at 20 x 30 =
    // 600 minutes, 10:00, and ends where slot 22 ends, at 23 x 30 = 690 minutes, 11:30.
    QCOMPARE(m_day->selection(), (PlannerDayView::SlotRange{1, 20, 22}));
    // The editor is cancelled on purpose: the item must be in the table all the same, because it
    // is posted before the editor opens.
    answerEditor(false);
    QTest::keyClick(m_day, Qt::Key_Insert);
    QCOMPARE(m_editorsShown, 1);

    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].start, at(1, 10));
    QCOMPARE(rows[0].end, at(1, 11, 30));
    QCOMPARE(rows[0].subject, QStringLiteral("Your Task"));
    // A new key is a GUID in braces with upper-case hex digits, grouped 8-4-4-4-12.
    QVERIFY(
        QRegularExpression(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
            .match(rows[0].key)
            .hasMatch());
    // The new item is selected in the view and is also the shared cursor, so a following Delete or
    // menu entry acts on it.
    QCOMPARE(m_day->selectedKey(), rows[0].key);
    QCOMPARE(m_items->cursor(), rows[0].key);
}

void TestPlannerViews::dragPostsAtOnce_data()
{
    QTest::addColumn<int>("grabDay");
    QTest::addColumn<int>("grabSlot");
    // Chooses where the item is grabbed: within a pixel of its top or bottom edge to resize it, or
    // in the body to move it.
    QTest::addColumn<int>("edge"); // -1 top, 0 body, 1 bottom
    QTest::addColumn<int>("dropDay");
    QTest::addColumn<int>("dropSlot");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    // The item runs 9:00 to 10:00 on day 0 (slots 18 and 19 of 30 minutes).
    QTest::newRow("move down two slots") << 0 << 18 << 0 << 0 << 20 << at(0, 10) << at(0, 11);
    // The move counts from the grabbed slot, not from the item's top. From slot 19 to slot 17 one
    // column on is two slots up and a day later, so 9:00 becomes 8:00 on the next day.
    QTest::newRow("move to the next day") << 0 << 19 << 0 << 1 << 17 << at(1, 8) << at(1, 9);
    // The bottom edge takes in the whole slot it is dropped on: slot 21 ends at 22 x 30 = 660
    // minutes, 11:00.
    QTest::newRow("longer at the bottom") << 0 << 19 << 1 << 0 << 21 << at(0, 9) << at(0, 11);
    // The top edge goes to the beginning of the slot it is dropped on: slot 16 starts at 8:00, and
    // the end stays at 10:00.
    QTest::newRow("earlier at the top") << 0 << 18 << -1 << 0 << 16 << at(0, 8) << at(0, 10);
    // Slot 16 lies above the item's start, so the end stops one slot after 9:00 instead of passing
    // it.
    QTest::newRow("never shorter than a slot")
        << 0 << 19 << 1 << 0 << 16 << at(0, 9) << at(0, 9, 30);
}

void TestPlannerViews::dragPostsAtOnce()
{
    QFETCH(int, grabDay);
    QFETCH(int, grabSlot);
    QFETCH(int, edge);
    QFETCH(int, dropDay);
    QFETCH(int, dropSlot);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    const QString key =
        addItem(at(0, 9), at(0, 10), QStringLiteral("Meeting"), QStringLiteral("Room 4"));
    // A bystander on another day, to show that the drag writes to the dragged row alone.
    const QString other = addItem(at(2, 9), at(2, 10), QStringLiteral("Other"));
    // Grab and drop points are both in view (8:00 to 16:00 is shown).
    const QPoint to = m_day->slotCenter(dropDay, dropSlot);
    const QRect rect = m_day->itemRect(key, grabDay);
    // The x comes from the item as it is drawn and the y from the grabbed slot, so the press hits
    // the item at a known slot.
    QPoint from(rect.center().x(), m_day->slotCenter(grabDay, grabSlot).y());
    if (edge < 0)
        from.setY(rect.top() + 1);
    else if (edge > 0)
        from.setY(rect.bottom() - 1);
    dragDay(from, to);

    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 2);
    // Rows are sorted by start, and the drag changes a start, so the row is picked by key and not
    // by position.
    const Row& moved = rows[0].key == key ? rows[0] : rows[1];
    QCOMPARE(moved.key, key);
    QCOMPARE(moved.start, start);
    QCOMPARE(moved.end, end);
    // Subject and notes must come through a change of times untouched.
    QCOMPARE(moved.subject, QStringLiteral("Meeting"));
    QCOMPARE(moved.notes, QStringLiteral("Room 4"));
    const Row& untouched = rows[0].key == other ? rows[0] : rows[1];
    QCOMPARE(untouched.start, at(2, 9));
    // Both views show where it went.
    QCOMPARE(m_month->findItem(key)->start, start);
}

void TestPlannerViews::deleteKeyRemovesAtOnce()
{
    const QString key = addItem(at(0, 13), at(0, 14));
    addItem(at(0, 15), at(0, 16));
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, m_day->itemRect(key).center());
    QTest::keyClick(m_day, Qt::Key_Delete);
    // The Delete key asks nothing, unlike the menu's delete entries, which put a yes or no
    // question first.
    QVERIFY(m_box->questions.isEmpty());
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].key != key);
    // Nothing selected now: another Delete removes nothing.
    QTest::keyClick(m_day, Qt::Key_Delete);
    QCOMPARE(storedRows().size(), 1);
}

void TestPlannerViews::typedCharacterStaysWhenEditorCancelled()
{
    // Slot 28 is 28 x 30 = 840 minutes, 14:00. One clicked slot gives an item of half an hour.
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, m_day->slotCenter(2, 28));
    answerEditor(false);
    QTest::keyClick(m_day, 'x');
    QCOMPARE(m_editorsShown, 1);
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    // The typed character goes into the notes of the new item, which is stored before the editor
    // is cancelled.
    QCOMPARE(rows[0].notes, QStringLiteral("x"));
    QCOMPARE(rows[0].start, at(2, 14));
    QCOMPARE(rows[0].end, at(2, 14, 30));
}

void TestPlannerViews::typingOnAnItemCreatesNothing()
{
    // The item fills slots 18 to 21. The drag below begins in the free slot 16 and just reaches
    // slot 18, so one occupied slot is enough to refuse a new item.
    addItem(at(0, 9), at(0, 11));
    // A selection reaching into the item is not empty.
    dragDay(m_day->slotCenter(0, 16), m_day->slotCenter(0, 18));
    QTest::keyClick(m_day, 'y');
    QCOMPARE(m_editorsShown, 0);
    QCOMPARE(storedRows().size(), 1);
}

void TestPlannerViews::editorChangeIsPosted()
{
    const QString key = addItem(at(0, 9), at(0, 10));
    // The editor's fields are found by object name, so those names are part of what this test
    // relies on.
    answerEditor(true, [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("Subject"))
            ->setText(QStringLiteral("Dentist"));
    });
    QTest::mouseDClick(m_day->viewport(), Qt::LeftButton, {}, m_day->itemRect(key).center());
    QCOMPARE(m_editorsShown, 1);
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].subject, QStringLiteral("Dentist"));
    // The change is made in the day view, and the month view must show it without being reloaded
    // by the test.
    QCOMPARE(m_month->findItem(key)->subject, QStringLiteral("Dentist"));
}

void TestPlannerViews::alarmFollowsTheItemEditor_data()
{
    QTest::addColumn<bool>("inMonthView");
    QTest::addColumn<bool>("switchOff");
    // The row fills this with text to type, while an empty string means the message field is not
    // touched.
    QTest::addColumn<QString>("message"); // typed over the editor's; empty: left as it is
    QTest::addColumn<QStringList>("shown");
    const QString standard = QStringLiteral("You have a message waiting");
    QTest::newRow("left as it was") << false << false << QString() << QStringList{standard};
    QTest::newRow("reminder switched off") << false << true << QString() << QStringList{};
    QTest::newRow("own message") << false << false << QStringLiteral("Leave for the dentist")
                                 << QStringList{QStringLiteral("Leave for the dentist")};
    QTest::newRow("own message, month view")
        << true << false << QStringLiteral("Call Anna") << QStringList{QStringLiteral("Call Anna")};
    QTest::newRow("switched off, month view") << true << true << QString() << QStringList{};
}

void TestPlannerViews::alarmFollowsTheItemEditor()
{
    QFETCH(bool, inMonthView);
    QFETCH(bool, switchOff);
    QFETCH(QString, message);
    QFETCH(QStringList, shown);
    const QString key = addItem(at(0, 11), at(0, 12), QStringLiteral("Dentist"));
    // Read through a reference by the alarms' clock, so assigning to it later moves their time on
    // without waiting.
    QDateTime now = kNow;
    // The alarms work on the same item list as the views, which is how they see what the editor
    // changed. Their clock is separate from the one given to the pages.
    PlannerAlarms alarms(*m_items);
    alarms.setClock([&now] { return now; });

    answerEditor(true, [&](QDialog* dialog) {
        // The space key toggles the box as a user would, and the item starts with its reminder on,
        // so one press switches it off.
        if (switchOff)
            QTest::keyClick(dialog->findChild<QCheckBox*>(QStringLiteral("Reminder")),
                            Qt::Key_Space);
        if (!message.isEmpty()) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("Message"));
            // Selecting the old text first makes the typing replace the standard message instead
            // of adding to it.
            field->selectAll();
            QTest::keyClicks(field, message);
        }
    });
    // The month view is clicked directly, the day view through its viewport. Month items are also
    // looked up by date, because their rectangle is asked for per day.
    if (inMonthView)
        QTest::mouseDClick(m_month, Qt::LeftButton, {}, m_month->itemRect(key, kToday).center());
    else
        QTest::mouseDClick(m_day->viewport(), Qt::LeftButton, {}, m_day->itemRect(key).center());
    QCOMPARE(m_editorsShown, 1);

    // One minute past the item's 11:00 start, so its alarm is due. At 10:17 it was still to come.
    now = at(0, 11, 1);
    alarms.check();
    QCOMPARE(m_box->messages, shown);
    // Only the stored fields outlast the run: read again, the item has the standard alarm.
    const std::optional<PlannerItem> reread = PlannerItems(*m_store).item(key);
    // The reading above uses a new item list over the same store, which knows nothing of the
    // choices made in the editor.
    QVERIFY(reread);
    // Expected in the switched-off rows too, since that choice lives in the item list and not in
    // the table.
    QVERIFY(reread->alarmActive);
    QCOMPARE(reread->alarmMessage, QStringLiteral("You have a message waiting"));
}

void TestPlannerViews::deleteRemovesItemSelectedLast_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("yes");
    QTest::newRow("day entry") << QStringLiteral("Delete Day Planner Item") << true;
    // The month entry is run while the item picked in the day view is the latest selection, so the
    // deleted item is still "Day pick": the selection decides, not the entry's name.
    QTest::newRow("month entry") << QStringLiteral("Delete Month Item") << true;
    QTest::newRow("answered no") << QStringLiteral("Delete Day Planner Item") << false;
}

void TestPlannerViews::deleteRemovesItemSelectedLast()
{
    QFETCH(QString, entry);
    QFETCH(bool, yes);
    const QString monthItem = addItem(at(3, 9), at(3, 10), QStringLiteral("Month pick"));
    const QString dayItem = addItem(at(4, 9), at(4, 10), QStringLiteral("Day pick"));

    // The month click moves the day view to that day; the day item is in view from there.
    QTest::mouseClick(m_month, Qt::LeftButton, {},
                      m_month->itemRect(monthItem, kToday.addDays(3)).center());
    QCOMPARE(m_items->cursor(), monthItem);
    // After the month click the day view starts at day 3, so this item on day 4 is in its second
    // column.
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, m_day->itemRect(dayItem).center());
    QCOMPARE(m_items->cursor(), dayItem);

    // Queued before the entry is triggered, because the question is asked and answered inside that
    // call.
    m_box->yesNoAnswers << yes;
    trigger(entry);
    QCOMPARE(m_box->questions, QStringList{QStringLiteral("Delete this item?")});
    // Subjects come in order of start, so "Month pick" on day 3 precedes "Day pick" on day 4.
    QStringList left;
    for (const Row& row : storedRows())
        left << row.subject;
    const QStringList expected =
        yes ? QStringList{QStringLiteral("Month pick")}
            : QStringList{QStringLiteral("Month pick"), QStringLiteral("Day pick")};
    QCOMPARE(left, expected);
    // After "no" both views must still hold two items, after "yes" one.
    QCOMPARE(m_day->items().size(), left.size());
    QCOMPARE(m_month->items().size(), left.size());
}

void TestPlannerViews::addToDayPlannerMakesOneItemPerRange()
{
    // A plain drag starts the set of ranges, and the next two drags add to it by holding Control.
    dragDay(m_day->slotCenter(0, 16), m_day->slotCenter(0, 17));
    dragDay(m_day->slotCenter(1, 20), m_day->slotCenter(1, 21), Qt::ControlModifier);
    // Pressed and released in the same slot, which gives a range of one slot, 12:00 to 12:30.
    dragDay(m_day->slotCenter(3, 24), m_day->slotCenter(3, 24), Qt::ControlModifier);
    QCOMPARE(m_day->selectedRanges().size(), 3);
    trigger(QStringLiteral("Add to Day Planner"));
    // Unlike the Insert key, this menu entry opens no editor.
    QCOMPARE(m_editorsShown, 0);
    QList<QPair<QDateTime, QDateTime>> spans;
    for (const Row& row : storedRows())
        spans << qMakePair(row.start, row.end);
    QCOMPARE(spans, (QList<QPair<QDateTime, QDateTime>>{
                        {at(0, 8), at(0, 9)}, {at(1, 10), at(1, 11)}, {at(3, 12), at(3, 12, 30)}}));
    // The ranges are used up by the entry. If they stayed, running it again would add the same
    // three items once more.
    QVERIFY(m_day->selectedRanges().isEmpty());

    // Without ranges: one item over the selection.
    QTest::mouseClick(m_day->viewport(), Qt::LeftButton, {}, m_day->slotCenter(4, 30));
    trigger(QStringLiteral("Add to Day Planner"));
    const QList<Row> rows = storedRows();
    // Three from the ranges and one from slot 30, which starts at 15:00. That one is on day 4,
    // later than the others, and so comes last.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.last().start, at(4, 15));
}

void TestPlannerViews::addToMonthCalendarCoversSelectedDays()
{
    QTest::mouseClick(m_month, Qt::LeftButton, {}, m_month->dayRect(kToday.addDays(2)).center());
    // A click with Shift extends from the day clicked before, so days 2, 3 and 4 are selected.
    QTest::mouseClick(m_month, Qt::LeftButton, Qt::ShiftModifier,
                      m_month->dayRect(kToday.addDays(4)).center());
    QCOMPARE(m_month->selectedDates().size(), 3);
    trigger(QStringLiteral("Add to Month Calendar"));
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].start, at(2, 0));
    // The end is exclusive: midnight at the start of day 5 closes day 4, so one item covers the
    // three whole days.
    QCOMPARE(rows[0].end, at(5, 0));
    QCOMPARE(rows[0].notes, QString());
}

void TestPlannerViews::monthItemNotesInMemo()
{
    // Angle brackets and a line break show that the memo takes the notes as plain text and not as
    // markup.
    const QString key = addItem(at(1, 9), at(1, 10), QStringLiteral("Call"),
                                QStringLiteral("Ask <about> it\nline 2"));
    QPlainTextEdit* memo = m_pages->monthMemo();
    QCOMPARE(memo->parentWidget(), m_host->navigationPanel(PageMonthCalendar));
    QTest::mouseClick(m_month, Qt::LeftButton, {},
                      m_month->itemRect(key, kToday.addDays(1)).center());
    QCOMPARE(memo->toPlainText(), QStringLiteral("Ask <about> it\nline 2"));
    QCOMPARE(m_items->cursor(), key);
    // A day without an item empties it.
    QTest::mouseClick(m_month, Qt::LeftButton, {}, m_month->dayRect(kToday.addDays(5)).center());
    // Clicking an empty day has to clear the memo, or it would go on showing notes of an item that
    // is no longer selected.
    QCOMPARE(memo->toPlainText(), QString());
    // So does the item's deletion.
    QTest::mouseClick(m_month, Qt::LeftButton, {},
                      m_month->itemRect(key, kToday.addDays(1)).center());
    // The menu's delete entry asks first, so the yes has to be waiting.
    m_box->yesNoAnswers << true;
    trigger(QStringLiteral("Delete Month Item"));
    QCOMPARE(memo->toPlainText(), QString());
}

void TestPlannerViews::onlyTheShownPeriodIsLoaded()
{
    addItem(at(0, 9), at(0, 10), QStringLiteral("This week"));
    addItem(at(400, 9), at(400, 10), QStringLiteral("Next year"));
    // Spanning into the period from before it.
    addItem(at(-3, 9), at(0, 1), QStringLiteral("Long"));
    // Listed by start, so "Long", which began three days earlier, comes before "This week". It
    // counts as shown because its end, 1:00 on day 0, reaches into the period.
    QStringList shown;
    for (const PlannerItem& item : m_day->items())
        shown << item.subject;
    QCOMPARE(shown, (QStringList{QStringLiteral("Long"), QStringLiteral("This week")}));
    m_day->setFirstDay(kToday.addDays(400));
    // Moving the first day loads the new period and drops the old one, so neither of this week's
    // items is left.
    QCOMPARE(m_day->items().size(), 1);
    QCOMPARE(m_day->items()[0].subject, QStringLiteral("Next year"));
}

// ---------------------------------------------------------------------------------------------
// Texts

void TestPlannerViews::captionsAndBalloons()
{
    QCOMPARE(PlannerDayView::dayCaption(QDate(2026, 12, 5)), QStringLiteral("Sat, Dec 05, 2026"));
    QCOMPARE(PlannerMonthView::dateText(QDate(2026, 12, 5)), QStringLiteral("Sat/Dec/05/2026"));
    // Slot 27 begins at 27 x 30 = 810 minutes after midnight, 13:30.
    QCOMPARE(m_day->slotLabel(27), QStringLiteral("1:30 PM"));
    m_day->set24Hours(true);
    QCOMPARE(m_day->slotLabel(27), QStringLiteral("13:30"));

    PlannerItem item;
    item.start = at(0, 9, 5);
    item.end = at(0, 14, 30);
    item.notes = QStringLiteral("Bring the papers");
    // The title is in 24-hour form without seconds, while the balloon texts below use the 12-hour
    // form with seconds even though the view has just been switched to 24 hours.
    QCOMPARE(PlannerBalloonTitle(item), QStringLiteral("09:05 - 14:30"));
    // The two views differ in their line ends: carriage return and line feed here, a bare line
    // feed in the month view.
    QCOMPARE(PlannerDayView::balloonText(item),
             QStringLiteral("09:05:00 AM - 02:30:00 PM\r\n\r\nBring the papers"));
    QCOMPARE(PlannerMonthView::balloonText(item),
             QStringLiteral("09:05:00 AM - 02:30:00 PM\n\nBring the papers"));
}

void TestPlannerViews::dayHeadersReadWhole_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("full"); // every caption in the full form
    QTest::newRow("1 day") << 1 << true;
    QTest::newRow("7 days") << 7 << false;
    QTest::newRow("14 days") << 14 << false;
    QTest::newRow("30 days") << 30 << false;
}

void TestPlannerViews::dayHeadersReadWhole()
{
    QFETCH(int, days);
    QFETCH(bool, full);
    m_pages->dayPage()->setGeometry(0, 0, 900, 480);
    // The resize only posts layout requests. Delivering them now gives the columns their new width
    // before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_day->setDayCount(days);
    // Has to be the same font the headers are drawn in, or the measured widths would say nothing
    // about what fits.
    const QFontMetrics metrics(PlannerPixelFont(m_day->font(), dayview::kHeaderPixels, true));
    // The padding is taken off at both sides, which leaves the width the text may fill.
    const int room = m_day->dayColumnWidth() - 2 * dayview::kHeaderPadding;
    for (int day = 0; day < days; ++day) {
        const QDate date = kToday.addDays(day);
        const QString caption = m_day->headerCaption(day);
        QVERIFY2(metrics.horizontalAdvance(caption) <= room, qPrintable(caption));
        // A whole form of the date, never one cut off in the middle.
        const QStringList forms{
            PlannerDayView::dayCaption(date), date.toString(QStringLiteral("ddd, MMM dd")),
            date.toString(QStringLiteral("ddd dd")), date.toString(QStringLiteral("dd"))};
        QVERIFY2(forms.contains(caption), qPrintable(caption));
        // With a single column there is room for the longest form, so falling back to a shorter
        // one would be wrong here.
        if (full)
            QCOMPARE(caption, PlannerDayView::dayCaption(date));
    }
}

void TestPlannerViews::opensAtTheWorkingDayOrNow_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("top");
    // The working day's first hours, unless they would not show the current time.
    QTest::newRow("working day") << QTime(10, 17) << QTime(8, 0);
    QTest::newRow("night") << QTime(3, 40) << QTime(2, 0);
    QTest::newRow("afternoon") << QTime(16, 50) << QTime(15, 0);
    // The wanted top may lie beyond the scroll range, in which case the expected position is the
    // end of that range.
    QTest::newRow("late evening, as far down as it goes") << QTime(23, 30) << QTime(22, 0);
}

void TestPlannerViews::opensAtTheWorkingDayOrNow()
{
    QFETCH(QTime, now);
    QFETCH(QTime, top);
    // A view of its own, because the one from init() has already opened at 10:17. As a child of
    // this page it is deleted at the end of the test, before cleanup() takes the items away.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* view = new PlannerDayView(*m_items, &page);
    // Set before the page is shown, since the opening position is worked out from this time.
    view->setClock([now] { return QDateTime(kToday, now); });
    layout->addWidget(view);
    page.resize(900, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QScrollBar* scroll = view->verticalScrollBar();
    // Turns the top time into pixels: 8:00 is 480 minutes, 480 / 30 = 16 slots, so 16 rows of
    // kRow. The smaller of this and the scroll maximum counts, for times near midnight.
    QCOMPARE(scroll->value(), std::min(scroll->maximum(), top.msecsSinceStartOfDay() / 60000 /
                                                              view->slotMinutes() * dayview::kRow));
}

void TestPlannerViews::nowLineSparesTheTimeLabels()
{
    // 10:17 is in view; the line is drawn across today's column.
    const QPoint slot = m_day->slotCenter(0, 20);
    const QImage shot = m_day->viewport()->grab().toImage();
    // Compares with the exact line colour, so a blended or tinted pixel does not count.
    auto red = [&](int x, int y) { return QColor(shot.pixel(x, y)) == dayview::kNowLine; };
    int lineY = -1;
    // Searches down the middle of today's column, from one row above the centre of slot 20 to two
    // rows below it, and stops at the first hit.
    for (int y = slot.y() - dayview::kRow; y < slot.y() + 2 * dayview::kRow && lineY < 0; ++y)
        if (red(slot.x(), y))
            lineY = y;
    // The line must be found first, because the check of the sidebar looks along that pixel row
    // and the ones directly above and below it. The marker's own strip at the sidebar's right is
    // left out of that check.
    QVERIFY(lineY >= 0);
    // The labels' part of the sidebar stays clear of it.
    for (int x = 0; x < dayview::kSidebar - dayview::kNowMarker - 1; ++x)
        for (int y = lineY - 1; y <= lineY + 1; ++y)
            QVERIFY2(!red(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestPlannerViews::completionFooter()
{
    addItem(at(0, 8), at(0, 9));
    addItem(at(0, 9), at(0, 10));
    addItem(at(0, 10), at(0, 11)); // running at 10:17
    addItem(at(0, 15), at(0, 16));
    addItem(at(-1, 8), at(-1, 9)); // before the period
    // Two of day 0's four items have ended by 10:17, which makes 50 percent. The running one does
    // not count as done, and the item of the day before belongs to another column.
    QCOMPARE(m_day->completion(0), 50);
    // A day without items gives 0, with no division by its item count.
    QCOMPARE(m_day->completion(1), 0);
}

// ---------------------------------------------------------------------------------------------
// Pickers and toolbar

void TestPlannerViews::pickersKeepInStep()
{
    // The steps below build on one another: each starts from the date the step before it left, so
    // they cannot be reordered freely.
    QCalendarWidget* navigation = m_pages->navigationCalendar();
    PlannerCalendarGroup* four = m_pages->fourMonthCalendar();
    QCOMPARE(navigation->objectName(), QStringLiteral("MonthCalendar1"));
    QCOMPARE(navigation->parentWidget(), m_host->navigationPanel(PageDayCalendar));
    ToolPanelTab* panels = m_host->toolPanels();
    QCOMPARE(panels->panelContent(panels->indexOf(QStringLiteral("4 Months Calendar:"))),
             static_cast<QWidget*>(four));
    QCOMPARE(four->objectName(), QStringLiteral("PlannerCalendarGroup_Cal"));

    // Navigation-bar calendar: a date.
    navigation->setSelectedDate(QDate(2027, 1, 20));
    QCOMPARE(m_day->firstDay(), QDate(2027, 1, 20));
    QCOMPARE(m_month->date(), QDate(2027, 1, 20));
    QCOMPARE(four->selectedDate(), QDate(2027, 1, 20));

    // Navigation-bar calendar: a month.
    navigation->setCurrentPage(2027, 3);
    QCOMPARE(m_month->month(), 3);
    QCOMPARE(m_month->year(), 2027);
    QCOMPARE(m_day->firstDay(), m_month->date());
    QCOMPARE(m_month->date(), QDate(2027, 3, 20));

    // Month view: a day.
    QTest::mouseClick(m_month, Qt::LeftButton, {}, m_month->dayRect(QDate(2027, 3, 9)).center());
    QCOMPARE(m_day->firstDay(), QDate(2027, 3, 9));
    QCOMPARE(four->selectedDate(), QDate(2027, 3, 9));
    QCOMPARE(navigation->selectedDate(), QDate(2027, 3, 9));

    // Four-month calendar: a day (chosen with the keyboard in its first month).
    m_host->shownPages.clear();
    QCalendarWidget* first = four->calendar(0);
    const QDate picked(first->yearShown(), first->monthShown(), 24);
    // Setting the date alone is not the choice: the Return key on the calendar's table is what
    // activates it.
    first->setSelectedDate(picked);
    QTest::keyClick(first->findChild<QTableView*>(), Qt::Key_Return);
    QCOMPARE(m_day->firstDay(), picked);
    QCOMPARE(m_month->date(), picked);
    QCOMPARE(navigation->selectedDate(), picked);
    QCOMPARE(m_host->shownPages, QList<int>{PageDayCalendar});
    QVERIFY(m_host->selectedPanels.contains(PageDayCalendar));
    QVERIFY(m_host->megaMarks.contains(qMakePair(1, 0)));

    // Four-month calendar: a month, paged from its third calendar.
    four->calendar(2)->setCurrentPage(2027, 9);
    QCOMPARE(four->month(), 7);
    QCOMPARE(m_month->month(), 7);
    QCOMPARE(navigation->monthShown(), 7);
    QCOMPARE(navigation->yearShown(), 2027);
    QCOMPARE(four->calendar(3)->monthShown(), 10);
}

void TestPlannerViews::toolbarButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("html") << "&HTML"
                          << "Save Planner as HTML";
    // Caption and hint are compared exactly, including the two blanks in this caption.
    QTest::newRow("today week") << "&Today  Week"
                                << "Weeks View";
    QTest::newRow("print planner") << "&Print Planner"
                                   << "Print Week View";
    QTest::newRow("outlook") << "Open OutLook"
                             << "Open Outlook App";
    QTest::newRow("today month") << "&Today Month"
                                 << "Months View";
    QTest::newRow("print calendar") << "&Print Calendar"
                                    << "Print Calendar";
    // The day-count and clock buttons have no text, so the hint is what identifies them.
    QTest::newRow("1 day") << ""
                           << "Day View";
    QTest::newRow("7 days") << ""
                            << "Week View";
    QTest::newRow("14 days") << ""
                             << "14 Days";
    QTest::newRow("30 days") << ""
                             << "30 Days";
    QTest::newRow("12 hours") << ""
                              << "12 Hours";
    QTest::newRow("24 hours") << ""
                              << "24 Hours";
    // For the slot lengths the text and the hint are the same number, which also names the data
    // row.
    for (const char* minutes : {"5", "10", "15", "30", "45", "60", "90", "120"})
        QTest::newRow(minutes) << minutes << minutes;
}

void TestPlannerViews::toolbarButtons()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    // As narrow as the page is beside the navigation bar on a 1366 x 768 laptop.
    m_pages->dayPage()->setGeometry(0, 0, 900, 480);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Text and hint must match on the same action, which is stricter than toolButton(), where
    // either is enough.
    QAction* found = nullptr;
    QToolBar* holder = nullptr;
    for (QToolBar* bar : m_pages->toolBars())
        for (QAction* action : bar->actions())
            if (action->toolTip() == hint && action->text() == caption) {
                found = action;
                holder = bar;
            }
    QVERIFY(found);
    // Shown on the bar itself, not behind its overflow arrow.
    QWidget* button = holder->widgetForAction(found);
    // A button that does not fit is hidden by the toolbar and moved to its extension menu, so both
    // its visibility and its place inside the bar are checked.
    QVERIFY(button->isVisible());
    QVERIFY(holder->rect().contains(button->geometry()));
}

void TestPlannerViews::todayButtons()
{
    // Both views are moved away from today first, or the buttons would have nothing to change.
    m_day->setFirstDay(QDate(2027, 5, 1));
    m_month->setDate(QDate(2027, 5, 1));
    toolButton(QStringLiteral("Weeks View"))->trigger();
    QCOMPARE(m_day->firstDay(), kToday);
    QCOMPARE(m_month->date(), kToday);

    m_pages->navigationCalendar()->setSelectedDate(QDate(2027, 6, 2));
    toolButton(QStringLiteral("Months View"))->trigger();
    // This button also brings up the month page, besides resetting the dates in both views and
    // both pickers.
    QCOMPARE(m_host->shownPages.last(), int(PageMonthCalendar));
    QCOMPARE(m_day->firstDay(), kToday);
    QCOMPARE(m_month->date(), kToday);
    QCOMPARE(m_pages->navigationCalendar()->selectedDate(), kToday);
    QCOMPARE(m_pages->fourMonthCalendar()->selectedDate(), kToday);
}

void TestPlannerViews::viewSettingButtons()
{
    QCOMPARE(m_day->dayCount(), 7);
    QCOMPARE(m_day->slotMinutes(), 30);
    QVERIFY(!m_day->uses24Hours());
    // Day 13 is outside the initial seven columns, 0 to 6, and is the last of fourteen, so the
    // item shows whether the period is reloaded with the new count.
    const QString key = addItem(at(13, 9), at(13, 10));
    toolButton(QStringLiteral("14 Days"))->trigger();
    QCOMPARE(m_day->dayCount(), 14);
    QCOMPARE(m_day->items().size(), 1);
    QVERIFY(!m_day->itemRect(key, 13).isEmpty());
    toolButton(QStringLiteral("Day View"))->trigger();
    QCOMPARE(m_day->dayCount(), 1);
    // With one day shown, the item on day 13 is out of the period again.
    QVERIFY(m_day->items().isEmpty());

    toolButton(QStringLiteral("15"))->trigger();
    QCOMPARE(m_day->slotMinutes(), 15);
    // A day has 24 x 60 = 1440 minutes, and 1440 / 15 = 96.
    QCOMPARE(m_day->slotCount(), 96);
    toolButton(QStringLiteral("24 Hours"))->trigger();
    // With 15-minute slots, slot 37 begins at 37 x 15 = 555 minutes, 9:15.
    QCOMPARE(m_day->slotLabel(37), QStringLiteral("09:15"));
}

// ---------------------------------------------------------------------------------------------
// HTML, printing, Outlook

void TestPlannerViews::htmlExports()
{
    // Markup characters, quotes and a line break in the item, to show that they reach the page
    // escaped, with the break turned into a br tag.
    addItem(at(0, 9), at(0, 10), QStringLiteral("<b>A&B</b>"), QStringLiteral("x < y\n\"quoted\""));
    toolButton(QStringLiteral("Save Planner as HTML"))->trigger();
    QCOMPARE(PlannerPages::plannerHtmlPath(), ProgramPath(QStringLiteral("DBPlanner.htm")));
    QString html = QString::fromUtf8(readFile(PlannerPages::plannerHtmlPath()));
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;A&amp;B&lt;/b&gt;")));
    QVERIFY(html.contains(QStringLiteral("x &lt; y<br>&quot;quoted&quot;")));
    QVERIFY(!html.contains(QStringLiteral("<b>A&B</b>")));
    QVERIFY(html.contains(QStringLiteral("width=\"100%\"")));
    QVERIFY(!html.contains(QStringLiteral("<CENTER>")));
    QVERIFY(html.contains(QStringLiteral(">Tue, Dec 15, 2026<")));
    // A header row and a row per slot, a sidebar cell and a cell per day in each slot row.
    QCOMPARE(html.count(QStringLiteral("<tr>")), 1 + 48);
    // Eight cells in each of 48 rows, 384 in all, so the header row must not use td cells. The tag
    // is searched without its closing bracket because cells may carry attributes.
    QCOMPARE(html.count(QStringLiteral("<td")), 48 * (1 + 7));
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(PlannerPages::plannerHtmlPath()));

    // This entry writes another file and switches the export to a centred table of 80 percent
    // width.
    trigger(QStringLiteral("Save Day Planner to HTML"));
    html = QString::fromUtf8(readFile(PlannerPages::dayPlannerHtmlPath()));
    QCOMPARE(PlannerPages::dayPlannerHtmlPath(), ProgramPath(QStringLiteral("myHTML.htm")));
    QVERIFY(html.contains(QStringLiteral("<CENTER>\r\n<table")));
    QVERIFY(html.contains(QStringLiteral("width=\"80%\"")));
    QVERIFY(html.contains(QStringLiteral("<b>Tue, Dec 15, 2026</b>")));
    QVERIFY(html.contains(QStringLiteral("<b>9:00 AM</b>")));
    QCOMPARE(m_shell->openedUrls.last(), QUrl::fromLocalFile(PlannerPages::dayPlannerHtmlPath()));

    // The options stay switched.
    toolButton(QStringLiteral("Save Planner as HTML"))->trigger();
    // Read again because the second export replaced the file: without the menu entry in between it
    // had no CENTER tag, now it has one.
    html = QString::fromUtf8(readFile(PlannerPages::plannerHtmlPath()));
    QVERIFY(html.contains(QStringLiteral("<CENTER>")));
    QVERIFY(m_box->errors.isEmpty());
}

void TestPlannerViews::printing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page"); // shown first, or -1
    QTest::newRow("print planner") << "Print Week View" << -1;
    QTest::newRow("print calendar") << "Print Calendar" << -1;
    QTest::newRow("print day planner") << "Print Day Planner" << int(PageDayCalendar);
    QTest::newRow("print month") << "Print Month" << int(PageMonthCalendar);
}

void TestPlannerViews::printing()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    addItem(at(0, 9), at(0, 10), QStringLiteral("Printed"));
    // The first two commands are toolbar buttons, found by their hints, and the other two are
    // entries of the context menu.
    if (command.startsWith(QStringLiteral("Print Week")) ||
        command == QStringLiteral("Print Calendar"))
        toolButton(command)->trigger();
    else
        trigger(command);
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Gone to the Printer")});
    QCOMPARE(m_box->printDialogs, 1);
    QVERIFY(m_box->errors.isEmpty());
    QVERIFY(QFileInfo(m_box->printedFile()).size() > 1000);
    // The menu entries bring their page to the front before printing. The toolbar rows carry -1
    // and leave the shown pages unchecked.
    if (page >= 0)
        QCOMPARE(m_host->shownPages, QList<int>{page});
}

void TestPlannerViews::cancelledPrintPrintsNothing()
{
    // Makes the scripted print dialog answer with cancel.
    m_box->printAnswers << false;
    toolButton(QStringLiteral("Print Week View"))->trigger();
    // The message appears even though the print was cancelled, so it does not show that anything
    // was printed. The file below does.
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("Gone to the Printer")});
    QVERIFY(m_box->errors.isEmpty());
    // Either state will do: no file at all, or one that was created but got no content.
    QVERIFY(!QFileInfo::exists(m_box->printedFile()) ||
            QFileInfo(m_box->printedFile()).size() == 0);
}

void TestPlannerViews::openOutlook_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::addColumn<QList<QStringList>>("started");
    // With no client set, an empty mailto address is opened and no program is started.
    QTest::newRow("desktop default")
        << QString() << QList<QUrl>{QUrl(QStringLiteral("mailto:"))} << QList<QStringList>{};
    // The setting is a command line: the first word is the program and the rest are its arguments.
    // Nothing is opened as an address in that case.
    QTest::newRow("chosen client")
        << QStringLiteral("thunderbird -calendar") << QList<QUrl>{}
        << QList<QStringList>{{QStringLiteral("thunderbird"), QStringLiteral("-calendar")}};
}

void TestPlannerViews::openOutlook()
{
    QFETCH(QString, setting);
    QFETCH(QList<QUrl>, opened);
    QFETCH(QList<QStringList>, started);
    // Written before the button is triggered, which is when the choice between address and program
    // is made.
    SetUserSetting(QStringLiteral("Planner/MailClient"), setting);
    toolButton(QStringLiteral("Open OutLook"))->trigger();
    QCOMPARE(m_shell->openedUrls, opened);
    QCOMPARE(m_shell->started, started);
    QVERIFY(m_box->errors.isEmpty());
}

void TestPlannerViews::enteringDayViewSelectsFirstPanel()
{
    m_host->window.activateWindow();
    // Focus events are delivered in the active window only, so without this wait the focus changes
    // below might not happen.
    QVERIFY(QTest::qWaitForWindowActive(&m_host->window));
    // The focus is put elsewhere first, so that giving it to the day view is a real change and
    // raises an event.
    m_month->setFocus();
    // Forgets the panels selected up to now, so that the comparison sees just what entering the
    // day view does.
    m_host->selectedPanels.clear();
    m_day->setFocus(Qt::MouseFocusReason);
    QCOMPARE(m_host->selectedPanels, QList<int>{PageDayCalendar});
}

// Supplies main() with a full QApplication, which the widgets need. The moc output has to be
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestPlannerViews)
#include "tst_plannerviews.moc"
