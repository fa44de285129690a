// Navigation of the main window: pages, mega-menu bars, navigation bar, menus, side panels.
#include "app/MegaMenuBar.h"
#include "app/Navigation.h"
#include "app/TForm1.h"
#include "app/WindowPlacement.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/ServiceWindows.h"
#include "services/ToolPanelTab.h"
#include "services/WebBrowserPage.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolBox>
#include <QTreeWidget>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Whether a control can be brought into view: inside each of its parents up to the window,
// where the content of a scroll area counts whole, since it can be scrolled to.
bool reachable(const QWidget* control, const QWidget* window, QString* where)
{
    // r holds the control's rectangle in w's own coordinates at the start of each round. window
    // has to be the control itself or one of its ancestors, because the climb stops nowhere else
    // and would run on to a null parent.
    QRect r = control->rect();
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // QScrollArea nests as area, viewport, content, so the area is the grandparent of its
        // content. The comparison with area->widget() keeps other children of the area, such as
        // its scroll bars, from passing as content.
        const auto* area =
            parent ? qobject_cast<const QScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && area->widget() == w) {
            r = parent->rect(); // from here on the viewport stands for the content
            continue;
        }
        // Moves r into the parent's coordinates. A button of 80 x 20 at (300, 10) in a parent 350
        // wide becomes x 300 to 379, past the last column 349, so it counts as cut off even if the
        // parent itself fits.
        r.translate(w->pos());
        if (!parent->rect().contains(r)) {
            *where = QStringLiteral("%1 outside %2").arg(w->objectName(), parent->objectName());
            return false;
        }
    }
    return true;
}

} // namespace

// QTest runs the private slots as tests and feeds a slot from the one with the same name plus
// _data. init() and cleanup() surround every data row, not just every function, so each row gets
// its own environment, dialogs and window, and nothing a row writes through them is left in these
// members for the next.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layoutAndPages();
    void fileEntries_data();
    void fileEntries();
    void megaItemsShowTheirPages();
    void navigationPanelShowsItsPage();
    void barClickSyncsNavigation();
    void coverPanelHidesOnlyOnRealChange();
    void passwordKeeperSlidesOutItsPanel();
    void lockedPanelStaysOpen();
    void webLinksReportFailure_data();
    void webLinksReportFailure();
    void helpEntriesShowTheInstalledPages_data();
    void helpEntriesShowTheInstalledPages();
    void aboutAndUpdatesShowTheirWindows();
    void closeEntryClosesLikeTheWindow();
    void everyControlHasAName();
    void languageAtStartAndFromTheMenu();
    void themeChooserFromTheToolsMenu();
    void lockedTablesLeaveOnlyWithTheirPassword_data();
    void lockedTablesLeaveOnlyWithTheirPassword();
    void restoreReloadsTheReminderList();
    void placement_data();
    void placement();
    void placementIsRemembered();
    void everyPageFitsASmallScreen_data();
    void everyPageFitsASmallScreen();

private:
    // The order of these three matters: members are destroyed last to first, so the window goes
    // before the dialogs that answer it and the data directory it writes to. cleanup() keeps the
    // same order.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<TForm1> m_window;
};

// The data root has to exist before the window is built, because the constructor already reads
// from it, for instance the English language file. The scripted dialogs come before the window
// too, so that a message during start-up is recorded instead of waiting for a user.
void TestMainWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_env->createDataRoot();
    m_box = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<TForm1>();
    QVERIFY(m_window->started());
    m_window->show();
}

// action is the object name of the menu entry, lockFile the password file relative to the data
// root, and what the wording expected in the messages. The first two rows share one lock file, so
// export and import are held to the same password.
void TestMainWindow::lockedTablesLeaveOnlyWithTheirPassword_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("lockFile");
    QTest::addColumn<QString>("what");
    QTest::newRow("password list as HTML") << "ExportHTML_Passwords"
                                           << "Password.ini"
                                           << "password list";
    QTest::newRow("password list import") << "ImportCSV_Passwords"
                                          << "Password.ini"
                                          << "password list";
    QTest::newRow("diary as HTML") << "ExportHTML_Diary"
                                   << "Diary/Password.ini"
                                   << "diary";
}

void TestMainWindow::lockedTablesLeaveOnlyWithTheirPassword()
{
    QFETCH(QString, action);
    QFETCH(QString, lockFile);
    QFETCH(QString, what);
    // The window from init() is destroyed before the file is written, so the new one starts with
    // the lock already in place.
    m_window.reset();
    m_env->writeDataFile(lockFile, "secret");
    m_window = std::make_unique<TForm1>();
    TForm2 selectList;
    m_window->connectServices(selectList);
    m_window->show();
    QAction* entry = m_window->findChild<QAction*>(action);
    QVERIFY(entry);
    // Start-up may have left messages behind; the counts below are to cover the three triggers
    // alone.
    m_box->messages.clear();
    m_box->chooserCaptions.clear();

    // Cancelled, then wrong: refused before any file dialog.
    entry->trigger();
    m_box->textAnswers.enqueue(QStringLiteral("guess"));
    entry->trigger();
    QVERIFY(m_box->chooserCaptions.isEmpty());
    // One message for each refusal, in order: the cancelled prompt says the table stays locked,
    // the wrong password says it was incorrect.
    QCOMPARE(m_box->messages.size(), 2);
    QVERIFY(m_box->messages.at(0).contains(QStringLiteral("The %1 stays locked").arg(what)));
    QVERIFY(m_box->messages.at(1).startsWith(QStringLiteral("Incorrect password: the ") + what));

    // The right password lets the operation go on to its file dialog.
    m_box->textAnswers.enqueue(QStringLiteral("secret"));
    entry->trigger();
    QCOMPARE(m_box->chooserCaptions.size(), 1);
}

void TestMainWindow::restoreReloadsTheReminderList()
{
    // The backup has two rows, and the second is quoted because of its comma. Read properly it
    // gives one cell, Milk, eggs, without quotes; split at the comma it would lose its second
    // half.
    const QString backup = m_env->dataPath(QStringLiteral("Backup/AdvListView2.csv"));
    QDir().mkpath(QFileInfo(backup).absolutePath());
    test::writeFile(backup, "Call the plumber\r\n\"Milk, eggs\"\r\n");
    TForm2 selectList;
    m_window->connectServices(selectList);
    // Both answers must be queued before the trigger, since the file chooser and the confirmation
    // run inside it.
    m_box->fileAnswers << backup;
    m_box->yesNoAnswers.enqueue(true);
    m_window->findChild<QAction*>(QStringLiteral("RestoreFile1"))->trigger();
    auto* list = m_window->findChild<QTreeWidget*>(QStringLiteral("AdvListView2"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Milk, eggs"));
    // The close writes what the panel shows: the restored list, not the old one.
    m_window->close();
    // The window is gone before the file is read back, so everything it writes on the way out is
    // in it. The quotes that were dropped on reading have to be back, byte for byte.
    m_window.reset();
    QCOMPARE(m_env->readDataFile(QStringLiteral("AdvListView2.csv")),
             QByteArray("Call the plumber\r\n\"Milk, eggs\"\r\n"));
}

void TestMainWindow::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximized");
    // Work areas, not whole screens: the heights are 40 pixels short of 1080 and 768. The expected
    // rectangles leave room for a frame of 8 pixels on the left, 29 on top, 9 on the right and 8
    // below.
    const QRect fullHd(0, 0, 1920, 1040);
    const QRect laptop(0, 0, 1366, 728);
    // Centred by halving what is left over: (1920 - 1228) / 2 = 346 and (1040 - 918) / 2 = 61.
    QTest::newRow("designed size, centred")
        << fullHd << QString() << QRect(346, 61, 1228, 918) << false;
    QTest::newRow("designed size on 1600x1200")
        << QRect(0, 0, 1600, 1160) << QString() << QRect(186, 121, 1228, 918) << false;
    // 918 is more than the 728 available, so the height becomes 728 - 29 - 8 = 691 and the window
    // starts maximised. The width fits and is still centred: (1366 - 1228) / 2 = 69.
    QTest::newRow("too small for the designed size: maximised")
        << laptop << QString() << QRect(69, 29, 1228, 691) << true;
    // One field that is not a number discards the whole setting, and the result equals the one
    // with no setting at all.
    QTest::newRow("unreadable setting")
        << fullHd << QStringLiteral("1,2,three,4,0") << QRect(346, 61, 1228, 918) << false;
    // The saved text is x, y, width, height and a maximised flag of 0 or 1.
    QTest::newRow("where it was left")
        << fullHd << QStringLiteral("100,80,1300,800,0") << QRect(100, 80, 1300, 800) << false;
    // Both sides shrink to what the frame leaves: 1366 - 8 - 9 = 1349 and 728 - 29 - 8 = 691.
    // Unlike the designed size, a saved size that is too large does not turn into a maximised
    // window.
    QTest::newRow("larger than this screen")
        << laptop << QStringLiteral("0,0,1800,1000,0") << QRect(8, 29, 1349, 691) << false;
    // The size is kept and the window pushed back inside: 1920 - 9 - 800 = 1111 and 1040 - 8 - 600
    // = 432.
    QTest::newRow("off the screen")
        << fullHd << QStringLiteral("3000,2000,800,600,0") << QRect(1111, 432, 800, 600) << false;
    // The work area begins at x = 1920, so a saved x of 100 moves to 1920 + 8 = 1928, while y = 80
    // already fits. The flag survives the move.
    QTest::newRow("maximised on a screen to the right")
        << QRect(1920, 0, 1366, 728) << QStringLiteral("100,80,1000,600,1")
        << QRect(1928, 80, 1000, 600) << true;
}

void TestMainWindow::placement()
{
    QFETCH(QRect, available);
    QFETCH(QString, saved);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximized);
    const WindowPlacement placed = PlaceMainWindow(available, saved);
    QCOMPARE(placed.geometry, geometry);
    QCOMPARE(placed.maximized, maximized);
    // Holds for maximised rows as well, because geometry is then the rectangle the window returns
    // to when it is restored.
    QVERIFY(available.contains(placed.geometry.marginsAdded(kAssumedFrame)));
}

void TestMainWindow::placementIsRemembered()
{
    for (const bool maximized : {false, true}) {
        // The first pass uses the window from init(); it is destroyed below, so the second pass
        // builds its own, which starts from the placement just saved.
        if (!m_window) {
            m_window = std::make_unique<TForm1>();
            m_window->show();
        }
        // The start may have maximised the window, and the geometry set next has to count as its
        // normal one.
        m_window->setWindowState(Qt::WindowNoState);
        m_window->setGeometry(30, 50, 1280, 700);
        if (maximized)
            m_window->setWindowState(Qt::WindowMaximized);
        m_window->close();
        m_window.reset();
        // The maximised pass expects the same 30, 50, 1280, 700: what is saved is the normal
        // geometry plus a flag, not the size of the maximised window.
        const WindowPlacement next = PlaceMainWindow(
            QRect(0, 0, 1920, 1040), UserSetting(QStringLiteral("MainWindow/Placement"), {}));
        QCOMPARE(next.geometry, QRect(30, 50, 1280, 700));
        QCOMPARE(next.maximized, maximized);
    }
}

void TestMainWindow::everyPageFitsASmallScreen_data()
{
    QTest::addColumn<int>("page");
    for (int i = 0; i < PageCount; ++i)
        QTest::newRow(kPages[i].caption) << i;
}

void TestMainWindow::everyPageFitsASmallScreen()
{
    QFETCH(int, page);
    TForm1& w = *m_window;
    TForm2 selectList;
    w.connectServices(selectList);
    // A window that started maximised has to leave that state before a fixed size can be tested.
    w.setWindowState(Qt::WindowNoState);
    // The work area of a 1366 x 768 screen, less the window frame.
    w.resize(1280, 700);
    w.selectNavigationPanel(page);
    w.ShowPage(page);
    // Delivers the pending layout requests, so the positions measured below are those of the page
    // now shown.
    QCoreApplication::sendPostedEvents();
    // A window cannot be resized below its minimum size. A page that needs more room would make
    // the window larger than asked, and the checks below would then measure the wrong size.
    QCOMPARE(w.size(), QSize(1280, 700));
    if (page == PageDayCalendar) {
        // The side bar's month calendar keeps day cells about as high as they are wide.
        const auto* calendar = w.findChild<QWidget*>(QStringLiteral("MonthCalendar1"));
        // Multiplied before dividing, as integers: a width of 200 allows a height below 250.
        // Written as 5 / 4 first, the factor would be 1.
        QVERIFY(calendar->height() < calendar->width() * 5 / 4);
    }

    QList<QWidget*> parts{w.page(page), w.statusBar(), w.menuBar()};
    // The first pages share their index with the navigation panels, ten in number; later pages
    // have no panel to check.
    if (page < w.navigationBar()->count())
        parts << w.navigationPanel(page);
    for (QWidget* part : parts) {
        QVERIFY(part->isVisible());
        QString where;
        QVERIFY2(reachable(part, &w, &where), qPrintable(where));
        for (QAbstractButton* button : part->findChildren<QAbstractButton*>()) {
            // Buttons on hidden tabs or closed panels have no settled position worth checking.
            if (!button->isVisible())
                continue;
            // A tool bar's overflow arrow is Qt's own; what it folds away stays in its menu.
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                continue;
            QVERIFY2(reachable(button, &w, &where),
                     qPrintable(button->objectName() + QLatin1String(": ") + where));
        }
        for (QLabel* label : part->findChildren<QLabel*>()) {
            // The size hint tells the needed width just for plain text on one line. Wrapped,
            // multi-line and rich text can be laid out in other widths, so those labels are left
            // out.
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty() ||
                label->text().contains(QLatin1Char('\n')) || Qt::mightBeRichText(label->text()))
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width(),
                     qPrintable(QStringLiteral("\"%1\" is cut to %2 pixels of %3")
                                    .arg(label->text())
                                    .arg(label->width())
                                    .arg(label->sizeHint().width())));
        }
    }
}

void TestMainWindow::cleanup()
{
    m_window.reset();
    m_box.reset();
    m_env.reset();
}

void TestMainWindow::layoutAndPages()
{
    TForm1& w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("DUV Belvix"));
    auto* pages = w.findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 27);
    // Pages are changed from the menus and bars, so the tabs themselves stay hidden.
    QVERIFY(!pages->tabBar()->isVisible());
    // Page numbers, the rows of kPages and the tab order must agree, since ShowPage() and the menu
    // tables work with bare indexes.
    for (int i = 0; i < PageCount; ++i) {
        QCOMPARE(w.page(i)->objectName(), QLatin1String(kPages[i].component));
        QCOMPARE(pages->tabText(i), QLatin1String(kPages[i].caption));
    }
    QCOMPARE(w.currentPage(), int(PageDayCalendar));
    QCOMPARE(w.navigationBar()->count(), 10);
    QCOMPARE(w.megaMenu(1)->itemCount(), 14);
    QCOMPARE(w.megaMenu(3)->itemCount(), 13);
    // The thirteenth and last item; megaItemsShowTheirPages() relies on 13 being the first index
    // past the end.
    QCOMPARE(w.megaMenu(3)->itemCaption(12), QStringLiteral("Actors Info"));
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("AdvSmoothPanel53"))->isVisible());
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("AdvSmoothPanel17"))->width(), 256);
    QCOMPARE(w.toolPanels()->panelCount(), 10);
    QCOMPARE(w.reminderPanels()->panelCaption(0), QStringLiteral("Reminder Notes/Documents"));
}

void TestMainWindow::fileEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("item");
    // Entries with a negative page show none, so there would be nothing to compare with
    // currentPage().
    for (const FileEntry& e : kFileEntries)
        if (e.page >= 0)
            QTest::newRow(e.name) << QString::fromLatin1(e.name) << e.page << e.bar << e.item;
}

void TestMainWindow::fileEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, page);
    QFETCH(int, bar);
    QFETCH(int, item);
    auto* action = m_window->findChild<QAction*>(entry);
    QVERIFY(action);
    // Taken before the trigger, because the bar the entry does not belong to must keep its mark.
    // With bar 1 and item 4, bar 1 has to mark 4 and bar 3 whatever it marked before.
    const int marked1 = m_window->megaMenu(1)->markedItem();
    const int marked3 = m_window->megaMenu(3)->markedItem();
    action->trigger();
    QCOMPARE(m_window->currentPage(), page);
    QCOMPARE(m_window->megaMenu(1)->markedItem(), bar == 1 ? item : marked1);
    QCOMPARE(m_window->megaMenu(3)->markedItem(), bar == 3 ? item : marked3);
}

void TestMainWindow::megaItemsShowTheirPages()
{
    MegaMenuBar* bar3 = m_window->megaMenu(3);
    bar3->findChild<QAbstractButton*>(QStringLiteral("AdvSmoothMegaMenu3_Item11"))->click();
    QCOMPARE(m_window->currentPage(), int(PageBookCollection));
    QCOMPARE(bar3->markedItem(), 11);
    // An index outside the table does nothing.
    Q_EMIT bar3->itemClicked(13);
    Q_EMIT bar3->itemClicked(-1);
    QCOMPARE(m_window->currentPage(), int(PageBookCollection));
    m_window->megaMenu(1)
        ->findChild<QAbstractButton*>(QStringLiteral("AdvSmoothMegaMenu1_Item13"))
        ->click();
    QCOMPARE(m_window->currentPage(), int(PageGameCollection));
}

void TestMainWindow::navigationPanelShowsItsPage()
{
    // The panel's caption and the page it opens go by different names, so both are checked for
    // index 7.
    m_window->navigationBar()->setCurrentIndex(7);
    QCOMPARE(m_window->currentPage(), int(PageVideoPlayer));
    QCOMPARE(m_window->navigationBar()->itemText(7), QStringLiteral("Movie Watcher"));
}

void TestMainWindow::barClickSyncsNavigation()
{
    m_window->megaMenu(1)
        ->findChild<QAbstractButton*>(QStringLiteral("AdvSmoothMegaMenu1_Item4"))
        ->click();
    QCOMPARE(m_window->currentPage(), int(PageExpenses));
    QCOMPARE(m_window->navigationBar()->currentIndex(), 4);
    // A page without a panel of its own leaves the navigation bar where it is.
    m_window->megaMenu(3)
        ->findChild<QAbstractButton*>(QStringLiteral("AdvSmoothMegaMenu3_Item2"))
        ->click();
    QCOMPARE(m_window->currentPage(), int(PageHolidays));
    QCOMPARE(m_window->navigationBar()->currentIndex(), 4);
}

void TestMainWindow::coverPanelHidesOnlyOnRealChange()
{
    auto* cover = m_window->findChild<QWidget*>(QStringLiteral("AdvSmoothPanel53"));
    m_window->findChild<QAction*>(QStringLiteral("BookCollection1"))->trigger();
    // The picture file does not exist, and the cover panel is expected to appear all the same.
    m_window->showFloatingPicture(m_env->dataPath(QStringLiteral("missing.jpg")));
    QVERIFY(cover->isVisible());
    // Showing the page that is already current is no change of page and must leave the cover up;
    // the diary entry below is a real change.
    m_window->findChild<QAction*>(QStringLiteral("BookCollection1"))->trigger();
    QVERIFY(cover->isVisible());
    m_window->findChild<QAction*>(QStringLiteral("Diary2"))->trigger();
    QVERIFY(!cover->isVisible());
}

void TestMainWindow::passwordKeeperSlidesOutItsPanel()
{
    ToolPanelTab* panels = m_window->toolPanels();
    // Both spies must be in place before the trigger, as tabSlideOut is sent while it runs.
    // tabSlideOutDone follows once the panel has finished moving, which is why it is polled for at
    // the end.
    QSignalSpy out(panels, &ToolPanelTab::tabSlideOut);
    QSignalSpy done(panels, &ToolPanelTab::tabSlideOutDone);
    const int page = m_window->currentPage();
    m_window->findChild<QAction*>(QStringLiteral("PasswordKeeper1"))->trigger();
    QCOMPARE(m_window->currentPage(), page);
    QCOMPARE(panels->openPanel(), panels->indexOf(QStringLiteral("Password Keeper:")));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().first().toInt(), 2);
    QTRY_COMPARE(done.size(), 1);
}

void TestMainWindow::lockedPanelStaysOpen()
{
    ToolPanelTab* panels = m_window->toolPanels();
    QSignalSpy in(panels, &ToolPanelTab::tabSlideIn);
    panels->slideOut(QStringLiteral("DUV News"));
    auto* panel = m_window->findChild<QWidget*>(QStringLiteral("AdvToolPanel_Notes_Panel"));
    QVERIFY(panel->isVisible());
    m_window->findChild<QAbstractButton*>(QStringLiteral("AdvToolPanel_Notes_Lock"))->click();
    QVERIFY(panels->isLocked());
    // Sent by hand, so the test does not depend on where the real mouse pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(panel, &leave);
    // Sliding in starts some time after the leave event, so a check made at once would pass even
    // with a broken lock.
    QTest::qWait(900);
    QVERIFY(panel->isVisible());
    QCOMPARE(in.size(), 0);

    // Unlocked, leaving it lets it slide back in.
    m_window->findChild<QAbstractButton*>(QStringLiteral("AdvToolPanel_Notes_Lock"))->click();
    QVERIFY(!panels->isLocked());
    QCoreApplication::sendEvent(panel, &leave);
    QTRY_COMPARE(in.size(), 1);
    QVERIFY(!panel->isVisible());
}

void TestMainWindow::webLinksReportFailure_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("reported");
    // The one entry that fails silently; the others must tell the user.
    QTest::newRow("YouTube") << QStringLiteral("YouTubeLink1") << false;
    QTest::newRow("Facebook") << QStringLiteral("FacebookLink1") << true;
    QTest::newRow("Tutorials") << QStringLiteral("HowToTutorials1") << true;
    QTest::newRow("Mobile app") << QStringLiteral("DUVBelvixMobileApp1") << true;
    QTest::newRow("Report bugs") << QStringLiteral("ReportBugs1") << true;
}

void TestMainWindow::webLinksReportFailure()
{
    QFETCH(QString, entry);
    QFETCH(bool, reported);
    // Stands in for the system's browser while it is in scope. It records an address even when
    // told to fail, so both the attempt and the reaction to the failure can be checked.
    RecordingShell shell;
    shell.succeed = false;
    m_window->findChild<QAction*>(entry)->trigger();
    QCOMPARE(shell.openedUrls.size(), 1);
    QVERIFY(shell.openedUrls.first().isValid());
    QCOMPARE(m_box->messages,
             reported ? QStringList{QStringLiteral(
                            "Unable to open browser. Please check your internet connection.")}
                      : QStringList());
}

void TestMainWindow::helpEntriesShowTheInstalledPages_data()
{
    // entry is the menu action, role the key under MakerPages/ in the settings and page the file
    // under help/. The first two are not spelt alike: TermsandConditions1 goes with
    // TermsAndConditions.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("page");
    QTest::newRow("privacy") << "PrivacyPolicy1"
                             << "PrivacyPolicy"
                             << "privacy-policy.html";
    QTest::newRow("software licence") << "SoftwareLicense1"
                                      << "SoftwareLicense"
                                      << "software-license.html";
    QTest::newRow("licence agreement") << "LicenseAgreement1"
                                       << "LicenseAgreement"
                                       << "license-agreement.html";
    QTest::newRow("terms") << "TermsandConditions1"
                           << "TermsAndConditions"
                           << "terms-and-conditions.html";
    QTest::newRow("import instructions") << "ImportInstructions1"
                                         << "ImportInstructions"
                                         << "import-instructions.html";
}

void TestMainWindow::helpEntriesShowTheInstalledPages()
{
    QFETCH(QString, entry);
    QFETCH(QString, role);
    QFETCH(QString, page);
    RecordingShell shell;
    auto* browser = m_window->findChild<WebBrowserPage*>();
    // Nothing set: the page that came with the program, which needs no network.
    m_window->findChild<QAction*>(entry)->trigger();
    // The browser sits on this page, so a help entry has to bring it to the front as well as load
    // the document.
    QCOMPARE(m_window->currentPage(), int(PageMoviePlayer));
    QVERIFY(browser->isVisible());
    const QString installed = InstalledDataPath(QStringLiteral("help/") + page);
    QVERIFY2(!installed.isEmpty(), qPrintable(page));
    QCOMPARE(browser->url(), QUrl::fromLocalFile(installed));
    QVERIFY(readFile(installed).contains("<h1>"));

    // A maker page set in the settings still takes its place.
    SetUserSetting(QStringLiteral("MakerPages/") + role, QStringLiteral("https://maker.test/p"));
    m_window->findChild<QAction*>(entry)->trigger();
    QCOMPARE(browser->url(), QUrl(QStringLiteral("https://maker.test/p")));
    // The pages open inside the program: the system browser is not called and no dialog appears.
    QVERIFY(shell.openedUrls.isEmpty());
    QVERIFY(m_box->shown.isEmpty());
}

void TestMainWindow::aboutAndUpdatesShowTheirWindows()
{
    // These are children of the window but live on the stack. They are destroyed when the function
    // ends, before cleanup() deletes the window, and so take themselves off its list of children
    // in time.
    TAbout_Main about(m_window.get());
    TUpdater updater(m_window.get());
    m_window->connectHelpWindows(about, updater);
    // The casts give both pairs the same type, which the braced list needs.
    for (const auto& [entry, window] :
         {std::pair{"About1", static_cast<QDialog*>(&about)},
          std::pair{"CheckforUpdates1", static_cast<QDialog*>(&updater)}}) {
        QAction* action = m_window->findChild<QAction*>(QLatin1String(entry));
        QVERIFY(action->isEnabled());
        QVERIFY(!window->isVisible());
        action->trigger();
        QVERIFY(window->isVisible());
        // The trigger has to return with the window open; a dialog that ran its own event loop
        // would hold the test here.
        QVERIFY(!window->isModal());
    }
}

void TestMainWindow::closeEntryClosesLikeTheWindow()
{
    // A header line and no rows, so the close finds no lyrics to save. The file is written before
    // the new window and its secondary data are loaded.
    m_env->writeDataFile(QStringLiteral("Lyrics.csv"), "Artist:\r\n");
    m_window.reset(new TForm1);
    m_window->lifecycle().loadSecondaryWindowData();
    m_window->show();
    QAction* close = m_window->findChild<QAction*>(QStringLiteral("CloseDUVBelvix1"));
    QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    close->trigger();
    QVERIFY(!m_window->isVisible());
    // The whole list is compared, so the message has to appear exactly once and alone.
    QCOMPARE(m_box->messages, QStringList{QStringLiteral("No lyric data to save.")});
}

void TestMainWindow::everyControlHasAName()
{
    for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>())
        // Qt's own parts (the menu bar's extension, a line edit's action buttons, a table's
        // corner) are named by
        // what they belong to.
        if (!button->objectName().startsWith(QStringLiteral("qt_")) &&
            !qobject_cast<QLineEdit*>(button->parentWidget()) &&
            !qobject_cast<QAbstractItemView*>(button->parentWidget()))
            QVERIFY2(!button->text().isEmpty() || !button->accessibleName().isEmpty(),
                     qPrintable(button->objectName() + QLatin1Char(' ') +
                                QLatin1String(button->metaObject()->className()) +
                                QLatin1Char(' ') + button->parentWidget()->objectName()));
    // Separators have no text by nature, and actions without an object name could not be
    // identified in a failure message.
    for (QAction* action : m_window->menuBar()->findChildren<QAction*>())
        if (!action->isSeparator() && !action->objectName().isEmpty())
            QVERIFY2(!action->text().isEmpty(), qPrintable(action->objectName()));
}

void TestMainWindow::languageAtStartAndFromTheMenu()
{
    // Written before the window is built, since the English file is read at start. It renames the
    // entry, so My Journal shows that the file was used and Diary that the built-in text was.
    m_env->writeDataFile(QStringLiteral("Languages/Lang_EN.ini"),
                         "[MenuFile]\r\nDiary=My Journal\r\n");
    m_env->writeDataFile(
        QStringLiteral("Languages/Lang_DE.ini"),
        "[MenuFile]\r\nDiary=Tagebuch\r\n[MenuIE]\r\nImportTo=Importieren nach...\r\n");
    m_window.reset(new TForm1);
    auto* diary = m_window->findChild<QAction*>(QStringLiteral("Diary2"));
    QCOMPARE(diary->text(), QStringLiteral("My Journal"));
    m_window->findChild<QAction*>(QStringLiteral("Language_DE"))->trigger();
    QCOMPARE(diary->text(), QStringLiteral("Tagebuch"));
    QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("ImportTo_Diary"))->text(),
             QStringLiteral("Importieren nach..."));
    // Catalogues that keep English captions.
    QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("ImportTo_Books"))->text(),
             QStringLiteral("Import To..."));
    // A language whose file is gone falls back to English.
    QVERIFY(QFile::remove(m_env->dataPath(QStringLiteral("Languages/Lang_FR.ini"))));
    // The caption goes back to the built-in Diary, not to My Journal: the fallback does not read
    // the English file.
    m_window->findChild<QAction*>(QStringLiteral("Language_FR"))->trigger();
    QCOMPARE(diary->text(), QStringLiteral("Diary"));
    // Every start begins with the English file again.
    m_window->findChild<QAction*>(QStringLiteral("Language_DE"))->trigger();
    QVERIFY(m_window->close());
    // The language chosen last is not remembered. The diary pointer belonged to the window
    // replaced here, so the action is looked up again.
    m_window.reset(new TForm1);
    QCOMPARE(m_window->findChild<QAction*>(QStringLiteral("Diary2"))->text(),
             QStringLiteral("My Journal"));
    QVERIFY(m_box->shown.isEmpty());
}

void TestMainWindow::themeChooserFromTheToolsMenu()
{
    auto* chooser = m_window->findChild<QWidget*>(QStringLiteral("AdvSmoothPanel_Theme"));
    QVERIFY(chooser && !chooser->isVisible());
    m_window->findChild<QAction*>(QStringLiteral("ChangeTheme1"))->trigger();
    QVERIFY(chooser->isVisible());
    // In the client area, below the menu bar.
    QCOMPARE(chooser->mapTo(m_window->centralWidget(), QPoint(0, 0)), QPoint(400, 232));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
