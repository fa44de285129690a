/*
 * Builds the main window around one tab control and ties the suite's start-up and close steps to
 * it. The constructor runs the start-up steps first and stops if they fail, leaving the widget
 * pointers null; otherwise it builds the bars, the side bar and the pages. A click on a mega-menu
 * item or a change of navigation panel ends in ShowPage, which switches the tab, tells the page
 * and emits a signal. The first show event runs steps that happen once. Both close paths copy the
 * pages' data into the suite's data before the close steps run, and m_closed keeps a finished
 * close from being repeated.
 */
#include "app/TForm1.h"

#include "app/MegaMenuBar.h"
#include "app/Navigation.h"
#include "app/WindowPlacement.h"
#include "collections/CarPage.h"
#include "collections/InventoryPage.h"
#include "media/player/MoviePlayerPage.h"
#include "pim/planner/PlannerPages.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "services/Backup.h"
#include "services/ImportExport.h"
#include "services/Languages.h"
#include "services/ThemeChooser.h"
#include "services/ToolPanelTab.h"
#include "services/WebBrowserPage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace duv {

namespace {

// Read by placeWindow and written by closeEvent, in the form SavedPlacement produces.
const char* const kPlacementSetting = "MainWindow/Placement";

// What a page shows until it is built: its caption and nothing that pretends to work.
QWidget* makeEmptyPage(const PageInfo& info)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(info.component));
    page->setAccessibleName(QLatin1String(info.caption));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QLatin1String(info.caption), page);
    title->setObjectName(QLatin1String(info.component) + QStringLiteral("_Caption"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(QStringLiteral("This page is not available in this version yet."), page);
    note->setAlignment(Qt::AlignCenter);
    note->setEnabled(false);
    // The spare height is shared 1 to 2, so the text sits above the middle: of 300 spare pixels,
    // 100 go above it and 200 below.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch(2);
    return page;
}

QStringList captions(const auto& items)
{
    QStringList out;
    for (const auto& item : items)
        out << QLatin1String(item.caption);
    return out;
}

} // namespace

// m_data and m_planner are declared before m_lifecycle, so both exist when it is constructed with
// them and both are destroyed after it. Keep that order in the class.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), m_lifecycle(m_data, m_planner)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("DUV Belvix"));
    setAccessibleName(QStringLiteral("DUV Belvix"));
    m_started = m_lifecycle.create();
    // Nothing is built after a failed start, so the page and bar pointers stay null. closeEvent
    // and closeForSignal test m_started and then skip the close steps.
    if (!m_started)
        return;
    // buildWindow has to come first: it makes the tab control that setPage works on and the theme
    // chooser used below.
    buildWindow();
    buildMenus();
    buildPages();
    AdvSmoothPanel_Theme->applySavedTheme();
    ApplyLanguage(DataPath(QStringLiteral("Languages/Lang_EN.ini")), this);
    ShowPage(PageDayCalendar);
}

TForm1::~TForm1()
{
    // Hidden while the tables are still here: hiding a shown window lets its grids ask their
    // tables for headers, and the base class would do so after the tables are gone.
    hide();
}

void TForm1::buildWindow()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("TForm1_Client"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    AdvSmoothMegaMenu1 =
        new MegaMenuBar(QStringLiteral("AdvSmoothMegaMenu1"), captions(kMegaMenu1), central);
    AdvSmoothMegaMenu3 =
        new MegaMenuBar(QStringLiteral("AdvSmoothMegaMenu3"), captions(kMegaMenu3), central);
    AdvSmoothMegaMenu1->setAccessibleName(QStringLiteral("Organiser pages"));
    AdvSmoothMegaMenu3->setAccessibleName(QStringLiteral("Collection pages"));
    AdvSmoothMegaMenu1->markItem(0);
    AdvSmoothMegaMenu3->markItem(0);
    outer->addWidget(AdvSmoothMegaMenu1);
    outer->addWidget(AdvSmoothMegaMenu3);
    // The index is looked up in the same table that supplied the bar's captions, so an item and
    // its page stay matched when the table is reordered.
    connect(AdvSmoothMegaMenu1, &MegaMenuBar::itemClicked, this, [this](int index) {
        if (index >= 0 && index < int(kMegaMenu1.size()))
            ShowPage(kMegaMenu1[index].page);
    });
    connect(AdvSmoothMegaMenu3, &MegaMenuBar::itemClicked, this, [this](int index) {
        if (index >= 0 && index < int(kMegaMenu3.size()))
            ShowPage(kMegaMenu3[index].page);
    });
    connect(AdvSmoothMegaMenu1, &MegaMenuBar::barClicked, this, &TForm1::onMegaBarClicked);
    connect(AdvSmoothMegaMenu3, &MegaMenuBar::barClicked, this, &TForm1::onMegaBarClicked);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    outer->addLayout(middle, 1);

    buildSideBar(central);
    middle->addWidget(AdvSmoothPanel17);

    // The page area: the page control, with the side panels sliding out over it.
    auto* pageArea = new QWidget(central);
    pageArea->setObjectName(QStringLiteral("PageArea"));
    auto* pageLayout = new QVBoxLayout(pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    AdvPageControl1 = new QTabWidget(pageArea);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvPageControl1->setAccessibleName(QStringLiteral("Pages"));
    AdvPageControl1->setTabPosition(QTabWidget::South);
    AdvPageControl1->setDocumentMode(true);
    // Tab n holds kPages[n], so a page number is an index into the table and into the tab control
    // alike. The scroll area stays in its tab for good; setPage changes only the widget inside it.
    for (const PageInfo& info : kPages) {
        // A page taller or wider than the window scrolls, so none of its controls is cut off.
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QLatin1String(info.component) + QStringLiteral("_Scroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setWidget(makeEmptyPage(info));
        AdvPageControl1->addTab(scroller, QLatin1String(info.caption));
    }
    // Pages are reached through the navigation only; no tab is shown.
    AdvPageControl1->tabBar()->hide();
    pageLayout->addWidget(AdvPageControl1);
    middle->addWidget(pageArea, 1);

    // The movie player page's web browser is shared by the help entries.
    m_webBrowser = new WebBrowserPage;
    m_moviePlayer = new MoviePlayerPage(m_data.serverRoot, m_webBrowser, *this);
    setPage(PageMoviePlayer, m_moviePlayer);

    AdvToolPanelTab_Rem = new ToolPanelTab(QStringLiteral("AdvToolPanelTab_Rem"), pageArea, central);
    AdvToolPanelTab_Rem->addPanel(QStringLiteral("Reminder Notes/Documents"));
    AdvToolPanelTab_Rem->setAccessibleName(QStringLiteral("Reminder panel"));
    AdvToolPanel_Notes = new ToolPanelTab(QStringLiteral("AdvToolPanel_Notes"), pageArea, central);
    AdvToolPanel_Notes->setAccessibleName(QStringLiteral("Tool panels"));
    for (const char* caption : {"DUV Notes:", "4 Months Calendar:", "Password Keeper:",
                                "Scan Documents:", "Food Images", "Drink Images", "Movie Images",
                                "Contacts", "Software", "DUV News"})
        AdvToolPanel_Notes->addPanel(QLatin1String(caption));
    auto* strips = new QVBoxLayout;
    strips->setContentsMargins(0, 0, 0, 0);
    strips->addWidget(AdvToolPanel_Notes, 1);
    strips->addWidget(AdvToolPanelTab_Rem);
    middle->addLayout(strips);

    setCentralWidget(central);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    status->setAccessibleName(QStringLiteral("Status bar"));
    setStatusBar(status);

    AdvSmoothPanel_Theme = new ThemeChooser(central);

    placeWindow();
}

void TForm1::placeWindow()
{
    // Without a screen there is no work area to fit into, and the window keeps Qt's own size and
    // position.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const WindowPlacement placement = PlaceMainWindow(
        screen->availableGeometry(), UserSetting(QLatin1String(kPlacementSetting), QString()));
    // The geometry is set before the maximised state, so that leaving the maximised state has a
    // normal size to return to.
    setGeometry(placement.geometry);
    if (placement.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::buildSideBar(QWidget* parent)
{
    AdvSmoothPanel17 = new QFrame(parent);
    AdvSmoothPanel17->setObjectName(QStringLiteral("AdvSmoothPanel17"));
    AdvSmoothPanel17->setAccessibleName(QStringLiteral("Side bar"));
    AdvSmoothPanel17->setFixedWidth(256);
    auto* layout = new QVBoxLayout(AdvSmoothPanel17);
    layout->setContentsMargins(2, 2, 2, 2);

    AdvNavBar2 = new QToolBox(AdvSmoothPanel17);
    AdvNavBar2->setObjectName(QStringLiteral("AdvNavBar2"));
    AdvNavBar2->setAccessibleName(QStringLiteral("Navigation"));
    // Panel i stands for page i, since its index goes straight to ShowPage. The order of
    // kNavPanels must therefore match the first entries of kPages.
    for (int i = 0; i < int(kNavPanels.size()); ++i) {
        auto* panel = new QWidget;
        panel->setObjectName(QStringLiteral("AdvNavBarPanel") + QString::number(i));
        panel->setAccessibleName(QLatin1String(kNavPanels[i]));
        AdvNavBar2->addItem(panel, QLatin1String(kNavPanels[i]));
    }
    // Connected only after the panels are in: QToolBox makes the first added panel current and
    // signals that, which would call ShowPage before the tab control exists.
    connect(AdvNavBar2, &QToolBox::currentChanged, this, [this](int index) {
        if (index >= 0)
            ShowPage(index);
    });
    layout->addWidget(AdvNavBar2, 1);

    AdvSmoothPanel53 = new QFrame(AdvSmoothPanel17);
    AdvSmoothPanel53->setObjectName(QStringLiteral("AdvSmoothPanel53"));
    AdvSmoothPanel53->setAccessibleName(QStringLiteral("Picture panel"));
    AdvSmoothPanel53->setFrameShape(QFrame::StyledPanel);
    auto* pictureLayout = new QVBoxLayout(AdvSmoothPanel53);
    Image16 = new QLabel(AdvSmoothPanel53);
    Image16->setObjectName(QStringLiteral("Image16"));
    Image16->setAccessibleName(QStringLiteral("Picture"));
    Image16->setAlignment(Qt::AlignCenter);
    // Up to 300 high; less when the side bar is short, so the navigation keeps its room.
    Image16->setMinimumSize(1, 120);
    Image16->setMaximumHeight(300);
    pictureLayout->addWidget(Image16);
    // Hidden until showFloatingPicture is called, and hidden again by ShowPage when another page
    // is opened.
    AdvSmoothPanel53->hide();
    layout->addWidget(AdvSmoothPanel53);
}

void TForm1::ShowPage(int page)
{
    // The null test covers calls made before buildWindow has created the tab control, or after a
    // start that stopped. A page number out of range is ignored and no signal is sent.
    if (!AdvPageControl1 || page < 0 || page >= AdvPageControl1->count())
        return;
    // Asking for the page already displayed skips the hiding and the page's own pageShown call;
    // only the signal at the end is emitted.
    if (page != AdvPageControl1->currentIndex()) {
        // Panels that belong to the page being left.
        if (auto* contactPanel = findChild<QWidget*>(QStringLiteral("AdvSmoothPanel12")))
            contactPanel->hide();
        hideFloatingPicture();
        AdvPageControl1->setCurrentIndex(page);
        // Only pages that implement ShownPage are told, and only once they are the current tab.
        // The "this->" is needed because the parameter hides the method of the same name.
        if (auto* shown = dynamic_cast<ShownPage*>(this->page(page)))
            shown->pageShown();
    }
    Q_EMIT pageShown(page);
}

QWidget* TForm1::navigationPanel(int index) const
{
    return AdvNavBar2 ? AdvNavBar2->widget(index) : nullptr;
}

void TForm1::selectNavigationPanel(int index)
{
    // A change of panel makes the tool box signal, and the side bar's connection turns that into
    // ShowPage(index). Selecting the panel that is already open sends no signal, so the displayed
    // page stays as it is.
    if (AdvNavBar2 && index >= 0 && index < AdvNavBar2->count())
        AdvNavBar2->setCurrentIndex(index);
}

int TForm1::currentPage() const
{
    return AdvPageControl1 ? AdvPageControl1->currentIndex() : -1;
}

QWidget* TForm1::page(int index) const
{
    // Looks through the scroll area to the page itself. An index without a tab gives null, as does
    // a window that was never built.
    const auto* scroller =
        AdvPageControl1 ? qobject_cast<QScrollArea*>(AdvPageControl1->widget(index)) : nullptr;
    return scroller ? scroller->widget() : nullptr;
}

void TForm1::setPage(int index, QWidget* page)
{
    // Needs the tab control, so it may be called only after buildWindow has made it.
    auto* scroller = qobject_cast<QScrollArea*>(AdvPageControl1->widget(index));
    if (!scroller || scroller->widget() == page)
        return;
    // takeWidget comes first because QScrollArea::setWidget deletes the widget it replaces at
    // once. Taken out, the old page is deleted later from the event loop, and the scroll area then
    // owns the new one.
    scroller->takeWidget()->deleteLater();
    scroller->setWidget(page);
}

void TForm1::markMegaItem(int bar, int item)
{
    if (MegaMenuBar* b = megaMenu(bar))
        b->markItem(item);
}

MegaMenuBar* TForm1::megaMenu(int bar) const
{
    // The bars are numbered 1 and 3, as in their names. Another number gives null, which
    // markMegaItem ignores.
    return bar == 1 ? AdvSmoothMegaMenu1 : bar == 3 ? AdvSmoothMegaMenu3 : nullptr;
}

void TForm1::onMegaBarClicked()
{
    // The navigation bar follows the displayed page where it has a panel for it.
    const int page = currentPage();
    if (page >= 0 && page < AdvNavBar2->count() && AdvNavBar2->currentIndex() != page) {
        // Without the blocker the panel change would run ShowPage for the page already displayed
        // and emit pageShown once more.
        const QSignalBlocker quiet(AdvNavBar2);
        AdvNavBar2->setCurrentIndex(page);
    }
}

void TForm1::showFloatingPicture(const QString& path)
{
    QImageReader reader(RecordFilePath(path));
    // Applies the orientation stored in the picture, so a photograph taken sideways is shown
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // Fits the picture into the label's width and 300 pixels of height, enlarging small ones too:
    // in a label 200 wide, 800 by 600 becomes 200 by 150, and 100 by 50 becomes 200 by 100. An
    // unreadable file clears the previous picture, but the panel is still shown.
    Image16->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(
                                            Image16->width(), Image16->maximumHeight(),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    AdvSmoothPanel53->show();
}

void TForm1::hideFloatingPicture()
{
    AdvSmoothPanel53->hide();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so the steps below are
    // guarded. They use page pointers that are null after a failed start; such a window must not
    // be shown.
    if (m_shown)
        return;
    // Set before the steps, so a show event arriving while they run does not start them again.
    m_shown = true;
    m_lifecycle.firstShow();
    m_inventoryPage->takeLocations();
    m_carPage->notifyComingDue();
    m_plannerPages->firstShow();
    // Usually the day calendar is current already from the constructor, and this only emits
    // pageShown, now also to listeners connected since then.
    ShowPage(PageDayCalendar);
    Q_EMIT firstShown();
}

void TForm1::closeDUV()
{
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // After a completed close, or a start that stopped, there is nothing to write and the window
    // may go.
    if (m_closed || !m_started) {
        event->accept();
        return;
    }
    // The close steps work on m_data, so what the pages hold must be copied there first.
    collectPageData();
    // On false the window stays open with m_closed unset, so the next attempt to close runs all of
    // this again.
    if (!m_lifecycle.close(Lifecycle::CloseMode::Window)) {
        event->ignore();
        return;
    }
    m_closed = true;
    m_planner.close();
    // A window that was never shown has no placement worth keeping. normalGeometry is the size
    // before maximising, so both that size and the state survive to the next start.
    if (m_shown)
        SetUserSetting(QLatin1String(kPlacementSetting),
                       SavedPlacement({normalGeometry(), isMaximized()}));
    event->accept();
}

bool TForm1::closeForSignal()
{
    if (m_closed || !m_started)
        return true;
    collectPageData();
    ConsoleDialogs console;
    // The console object lives on this stack, so the previous dialogs must be put back before
    // returning.
    Dialogs* previous = Dialogs::install(&console);
    const bool ok = m_lifecycle.close(Lifecycle::CloseMode::Signal);
    Dialogs::install(previous);
    // Set even when the close steps failed, unlike in closeEvent: a signal gets one attempt, and a
    // later close event is simply accepted.
    m_closed = true;
    m_planner.close();
    return ok;
}

} // namespace duv
