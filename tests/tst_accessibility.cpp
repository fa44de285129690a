// What screen readers and GUI automation read: every control by what a person would call it,
// the planner's painted views as tables, and never a secret.
#include "app/Navigation.h"
#include "app/TForm1.h"
#include "media/lyrics/TImage_Downloader.h"
#include "media/lyrics/TLyricsMain.h"
#include "media/music/TArtistMain.h"
#include "pim/planner/PlannerDayView.h"
#include "pim/planner/PlannerItemEditor.h"
#include "pim/planner/PlannerItems.h"
#include "pim/planner/PlannerMonthView.h"
#include "pim/planner/PlannerPages.h"
#include "pim/planner/PlannerStore.h"
#include "platform/Accessible.h"
#include "services/MailSettings.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"
#include "services/ServiceWindows.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// A Tuesday. The row and column numbers in the month view test are worked out from this date, so
// another day means new numbers there.
const QDate kDay(2026, 3, 10);

// Asks Qt's accessibility layer, as a screen reader does, instead of the widget's accessibleName
// property, so names Qt derives from a caption or a buddy label count too. A null widget gives an
// empty name.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Parts Qt builds inside its own composite widgets (a spin box's line, a calendar's
// navigation, a scroll area's viewport) are named by the widget they belong to.
bool isQtPart(const QWidget* widget, const QWidget* top)
{
    // The walk stops at top without looking at its name, so a "qt_" name on top itself does not
    // excuse everything below it.
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget())
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return true;
    const QWidget* parent = widget->parentWidget();
    // A widget placed in an item view is a child of the view's viewport, not of the view, hence
    // the extra look at the grandparent.
    return qobject_cast<const QComboBox*>(parent) ||
           qobject_cast<const QAbstractSpinBox*>(parent) ||
           qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QCalendarWidget*>(parent) ||
           qobject_cast<const QAbstractItemView*>(parent) ||
           (parent && qobject_cast<const QAbstractItemView*>(parent->parentWidget()));
}

// The text a person sees on or beside the widget: its caption, its label, its page's tab.
QString visibleCaption(QWidget* widget)
{
    // The ampersand marks the shortcut letter and is not part of what a person reads: "&Save"
    // counts as "Save".
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        return QString(button->text()).remove(QLatin1Char('&'));
    // The search goes through all labels below the parent, so a label in a nested frame beside the
    // widget is found too. It needs a widget with a parent, which namingFaults ensures by passing
    // only descendants of top.
    for (QLabel* label : widget->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == widget)
            return QString(label->text()).remove(QLatin1Char('&'));
    // A page, directly in its tab or in the tab's scroll area.
    QWidget* tab = widget;
    // The page of a scroll area is a child of the viewport, so the scroll area is two steps up.
    // From there on the scroll area stands for the page, because it is what the tab widget holds.
    if (auto* scroller = qobject_cast<QScrollArea*>(widget->parentWidget()->parentWidget());
        scroller && scroller->widget() == widget)
        tab = scroller;
    // A tab widget keeps its pages in an inner stack, so it is again two steps up. Other widgets
    // at that depth, such as buttons on the tab bar, get index -1 and with it an empty text.
    if (auto* tabs = qobject_cast<QTabWidget*>(tab->parentWidget()->parentWidget()))
        return tabs->tabText(tabs->indexOf(tab));
    return {};
}

// The kinds of widget that must have a name. Labels, frames and other plain widgets may stay
// unnamed, but namingFaults still faults them when the name they do announce is a bad one.
bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// Every fault of the widgets under top, one line each.
QStringList namingFaults(QWidget* top)
{
    QStringList faults;
    // Visits all descendants but not top itself, so a caller that cares about the top widget's own
    // name has to check it separately.
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // The tests below run in order and the first that fits wins, so a widget adds one line at
        // most. A leading "#" is how QColor::name writes a colour, which means nothing when read
        // aloud. The missing name comes last because it alone depends on the kind of widget.
        const QString name = accessibleName(widget);
        const QString designer = widget->objectName();
        const QString what = designer + QLatin1Char(' ') +
                             QLatin1String(widget->metaObject()->className()) +
                             QStringLiteral(": ");
        // A designer name that is also the caption people see ("Subject") is fine.
        if (!designer.isEmpty() && name == designer && name != visibleCaption(widget))
            faults << what + QStringLiteral("announced by its designer name");
        else if (name.startsWith(QLatin1Char('#')))
            faults << what + QStringLiteral("announced as ") + name;
        else if (name.isEmpty() && isControl(widget) && !isQtPart(widget, top))
            faults << what + QStringLiteral("no name");
    }
    return faults;
}

// Null both when the widget has no accessible interface and when it has one that is not a table;
// callers check before use.
QAccessibleTableInterface* tableOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->tableInterface() : nullptr;
}

// A cell that does not exist gets a text of its own, because an empty name is a valid result here:
// a free slot in the day view is expected to read as one.
QString cellName(QAccessibleTableInterface* table, int row, int column)
{
    QAccessibleInterface* cell = table->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

// The planner's pages over the data root's store, as the main window holds them.
struct Planner
{
    // Call this before touching items or pages, which stay null until it returns true. The store
    // has to be open first, since the items are built on it and the pages on the items.
    bool open(QString* error)
    {
        if (!store.open(error))
            return false;
        items = std::make_unique<PlannerItems>(store);
        pages = std::make_unique<PlannerPages>(*items, host);
        return true;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // pages go before the host and the items they were built on, and the items before the store.
    PlannerStore store;
    std::unique_ptr<PlannerItems> items;
    RecordingHost host;
    std::unique_ptr<PlannerPages> pages;
};

} // namespace

// Qt Test runs init and cleanup around every data row, not just every function, so each row starts
// with new folders, a new planner database and empty answer queues. Nothing can be carried from
// one row to the next through the members.
class TestAccessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pagesAnnounceControlsByWhatTheyAre_data();
    void pagesAnnounceControlsByWhatTheyAre();
    void sidePanelsAndServiceWindowsToo();
    void coloursAreSaidInWords_data();
    void coloursAreSaidInWords();
    void itemEditorAnnouncesColoursInWords();
    void dayViewReadsAsOneRowPerSlot_data();
    void dayViewReadsAsOneRowPerSlot();
    void monthViewReadsAsWeeksOfDays();
    void keeperPasswordCellsReadHidden();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
};

void TestAccessibility::init()
{
    // The environment comes first because it sets the variables that the data paths are resolved
    // from; the windows the tests build need both it and the dialogs in place.
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
}

void TestAccessibility::cleanup()
{
    // Undone in reverse, so the scripted dialogs are still installed for as long as the test's
    // folders exist.
    m_box.reset();
    m_env.reset();
}

void TestAccessibility::pagesAnnounceControlsByWhatTheyAre_data()
{
    QTest::addColumn<int>("page");
    // One row per page, named by its caption, so a failure names the page and a page added to the
    // table is checked with no change here.
    for (int page = 0; page < PageCount; ++page)
        QTest::newRow(kPages[page].caption) << page;
}

void TestAccessibility::pagesAnnounceControlsByWhatTheyAre()
{
    QFETCH(int, page);
    TForm1 window;
    TForm2 selectList;
    window.connectServices(selectList);
    window.show();
    window.ShowPage(page);
    // Not every page has to be a ShownPage, hence the cast. Those that are get the call before the
    // check, so whatever they fill in when shown is judged as well.
    if (auto* shown = dynamic_cast<ShownPage*>(window.page(page)))
        shown->pageShown();
    const QStringList faults = namingFaults(window.page(page));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::sidePanelsAndServiceWindowsToo()
{
    TForm1 window;
    TForm2 selectList;
    window.connectServices(selectList);
    window.show();
    // The stand-ins of the built pages are gone once the window's events have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"));
    QStringList faults;
    // The window's own chrome: menus, mega-menu bars, navigation, side and reminder panels.
    for (QWidget* widget : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (widget != window.centralWidget())
            faults << namingFaults(widget);
    // The pages are not starting points here, as the test above takes them one by one.
    // isAncestorOf is false for the widget itself, so the tab widget needs its own comparison.
    for (QWidget* widget : window.centralWidget()->findChildren<QWidget*>())
        if (!pages->isAncestorOf(widget) && widget != pages)
            faults << namingFaults(widget);
    faults << namingFaults(&selectList);
    TAbout_Main about;
    TUpdater updater;
    MailSettingsDialog mailSettings;
    faults << namingFaults(&about) << namingFaults(&updater) << namingFaults(&mailSettings);
    TArtistMain artistAdd;
    // The lyrics window is built on the main window's lyrics page and the downloader on the lyrics
    // window, so they are declared in that order and destroyed in the opposite one.
    TLyricsMain lyrics(*window.lyricsPage());
    TImage_Downloader imageDownloader(lyrics);
    faults << namingFaults(&artistAdd) << namingFaults(&lyrics) << namingFaults(&imageDownloader);
    // The loop over the central widget starts from nested widgets too, so a fault three levels
    // down is found once from each level above it.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::coloursAreSaidInWords_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("word");
    QTest::newRow("item blue") << QColor(0, 120, 215) << "blue";
    QTest::newRow("white") << QColor(Qt::white) << "white";
    QTest::newRow("black") << QColor(Qt::black) << "black";
    QTest::newRow("selection yellow") << QColor(255, 255, 160) << "light yellow";
    // A grey this close to white is expected as plain white, while 128 in all three channels is
    // the grey of the next row.
    QTest::newRow("grey band") << QColor(240, 240, 240) << "white";
    QTest::newRow("mid grey") << QColor(128, 128, 128) << "grey";
    QTest::newRow("red") << QColor(Qt::red) << "red";
    QTest::newRow("dark green") << QColor(0, 80, 0) << "dark green";
    // Brown and orange have nearly the same hue, 30 and about 33 degrees; what separates them is
    // brightness, with a largest channel of 120 against 255.
    QTest::newRow("brown") << QColor(120, 70, 20) << "brown";
    QTest::newRow("orange") << QColor(255, 140, 0) << "orange";
    // Purple and pink are close as well, at hues 300 and 330.
    QTest::newRow("purple") << QColor(128, 0, 128) << "purple";
    QTest::newRow("pink") << QColor(255, 105, 180) << "pink";
}

void TestAccessibility::coloursAreSaidInWords()
{
    QFETCH(QColor, colour);
    QFETCH(QString, word);
    QCOMPARE(ColourWord(colour), word);
}

void TestAccessibility::itemEditorAnnouncesColoursInWords()
{
    // Only the times are set, so the colours compared below are the ones a new item starts with.
    PlannerItem item;
    item.start = QDateTime(kDay, QTime(9, 0));
    item.end = QDateTime(kDay, QTime(10, 0));
    QStringList names;
    QStringList faults;
    // The editor is modal: read it once it is up, then cancel it.
    QTimer::singleShot(0, this, [&] {
        // The zero timer cannot fire before an event loop runs, and that loop is the editor's own,
        // inside EditPlannerItem. Rejecting the dialog ends it; otherwise the test would wait
        // there for a user.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The order of these fields is the order of the names expected below. A field that is not
        // found adds an empty name, so the comparison fails instead of the program crashing.
        for (const char* field : {"Color", "Background", "SelectedBackground", "SelectedFont"})
            names << accessibleName(dialog->findChild<QWidget*>(QLatin1String(field)));
        faults = namingFaults(dialog);
        dialog->reject();
    });
    // A cancelled editor answers false. The lists are filled during this call, so they can be
    // compared only after it.
    QVERIFY(!EditPlannerItem(nullptr, item));
    QCOMPARE(names, (QStringList{"Color: blue", "Background: white",
                                 "Selected background: light yellow", "Selected font: black"}));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestAccessibility::dayViewReadsAsOneRowPerSlot_data()
{
    QTest::addColumn<int>("slotMinutes");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("hours24");
    // The three rows give tables of 48, 24 and 96 rows with 8, 2 and 15 columns.
    QTest::newRow("half hours, a week") << 30 << 7 << false;
    QTest::newRow("hours, one day, 24-hour") << 60 << 1 << true;
    QTest::newRow("quarter hours, two weeks") << 15 << 14 << false;
}

void TestAccessibility::dayViewReadsAsOneRowPerSlot()
{
    QFETCH(int, slotMinutes);
    QFETCH(int, days);
    QFETCH(bool, hours24);
    Planner planner;
    QString error;
    QVERIFY2(planner.open(&error), qPrintable(error));
    PlannerDayView* view = planner.pages->dayView();
    view->setFirstDay(kDay);
    view->setDayCount(days);
    view->setSlotMinutes(slotMinutes);
    view->set24Hours(hours24);
    PlannerItem dentist;
    dentist.subject = QStringLiteral("Dentist");
    dentist.start = QDateTime(kDay, QTime(9, 0));
    dentist.end = QDateTime(kDay, QTime(10, 0));
    QVERIFY(planner.items->insertItem(dentist));

    QAccessibleTableInterface* table = tableOf(view);
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 24 * 60 / slotMinutes);
    // One column more than there are days: column 0 holds the slot times, so the first day is
    // column 1.
    QCOMPARE(table->columnCount(), days + 1);
    QCOMPARE(table->columnDescription(1), PlannerDayView::dayCaption(kDay));
    // The row that starts at 9:00: 18 with half-hour slots, 9 with hours and 36 with quarter
    // hours.
    const int nine = 9 * 60 / slotMinutes;
    QCOMPARE(cellName(table, nine, 0), view->slotLabel(nine));
    // The item fills its slots of its day, and no others.
    QCOMPARE(cellName(table, nine, 1), QStringLiteral("Dentist"));
    // The end time is exclusive. With half hours the item fills rows 18 and 19, and row 20, which
    // starts at 10:00, is empty; with hours its first and last row are both 9.
    QCOMPARE(cellName(table, 10 * 60 / slotMinutes - 1, 1), QStringLiteral("Dentist"));
    QCOMPARE(cellName(table, 10 * 60 / slotMinutes, 1), QString());
    QCOMPARE(cellName(table, nine - 1, 1), QString());
    // A one-day table has no column 2 to ask for.
    if (days > 1)
        QCOMPARE(cellName(table, nine, 2), QString());
    // The row header a screen reader reads with a cell is the slot's time.
    QAccessibleInterface* cell = table->cellAt(nine, 1);
    QCOMPARE(cell->role(), QAccessible::Cell);
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->rowHeaderCells();
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.first()->text(QAccessible::Name), view->slotLabel(nine));

    // Two slots of the first day, the end slot included. The cell fetched before the selection has
    // to report the new state, so it may not keep a copy of the old one.
    view->setSelection({0, nine, nine + 1});
    QCOMPARE(table->selectedCellCount(), 2);
    QVERIFY(cell->state().selected);
    // The same cell object while the table lives.
    QCOMPARE(table->cellAt(nine, 1), cell);
}

void TestAccessibility::monthViewReadsAsWeeksOfDays()
{
    Planner planner;
    QString error;
    QVERIFY2(planner.open(&error), qPrintable(error));
    PlannerMonthView* view = planner.pages->monthView();
    view->setDate(kDay);
    PlannerItem trip;
    trip.subject = QStringLiteral("Trip");
    trip.start = QDateTime(kDay, QTime(9, 0));
    // Ends on the next day, so the item has to show up in two cells, columns 2 and 3, and be gone
    // again in column 4.
    trip.end = QDateTime(kDay.addDays(1), QTime(17, 0));
    QVERIFY(planner.items->insertItem(trip));

    QAccessibleTableInterface* table = tableOf(view);
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 6);
    // Seven days and, in column 0, the week number.
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->columnDescription(1), QStringLiteral("Mon"));
    // March 2026 starts on a Sunday: the grid starts on Monday 23 February; the 10th is the
    // Tuesday of the third week.
    QCOMPARE(cellName(table, 2, 2), PlannerMonthView::dateText(kDay) + QStringLiteral(": Trip"));
    QCOMPARE(cellName(table, 2, 3),
             PlannerMonthView::dateText(kDay.addDays(1)) + QStringLiteral(": Trip"));
    QCOMPARE(cellName(table, 2, 4), PlannerMonthView::dateText(kDay.addDays(2)));
    // The third row starts on Monday 9 March, in ISO week 11, the week of kDay.
    QCOMPARE(cellName(table, 2, 0), QString::number(kDay.weekNumber()));
    // Setting the date also selects its day.
    QVERIFY(table->cellAt(2, 2)->state().selected);
}

void TestAccessibility::keeperPasswordCellsReadHidden()
{
    TForm1 window;
    window.show();
    auto* grid = window.findChild<StringGrid*>(QStringLiteral("StringGrid_Password"));
    QVERIFY(grid);
    // The first row given is the heading. It is not a row of the accessible table, so "Bank" is
    // row 1 in the store but row 0 when read below.
    grid->table().replaceRows(
        {{"Description", "User", "Website", "Password", "Category", "Comment"},
         {"Bank", "ann", "bank.example", "b4nk-S3cret", "Money", ""}},
        6);
    QAccessibleTableInterface* table = tableOf(grid);
    QVERIFY(table);
    QCOMPARE(cellName(table, 0, 0), QStringLiteral("Bank"));
    QCOMPARE(cellName(table, 0, 3), QStringLiteral("hidden"));
    // Nothing anywhere in the grid's accessible tree gives the password away.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    // A std::function, because the lambda has to call itself by name. A failed check inside
    // returns from that one node only; the failure is recorded and the walk goes on with its
    // siblings.
    const std::function<void(QAccessibleInterface*)> search = [&](QAccessibleInterface* node) {
        // Looks for a part of the password, so a text that gives away only its second half fails
        // as well.
        for (QAccessible::Text t :
             {QAccessible::Name, QAccessible::Value, QAccessible::Description, QAccessible::Help})
            QVERIFY2(!node->text(t).contains(QLatin1String("S3cret")), qPrintable(node->text(t)));
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i))
                search(child);
    };
    search(iface);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
