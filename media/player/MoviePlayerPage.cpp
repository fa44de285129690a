/*
 * Lists the mp4 files of a server sub-folder, plays one and passes one on to the movie catalogue.
 * Choosing a preset starts a walk on a worker thread, whose result fills the list back on the
 * page; a click on a row copies its path to the path box, and playing reads only that box. A
 * non-null m_worker means that a walk is running and blocks a second one. The flag behind m_cancel
 * is shared with the worker and is lowered before each walk, raised by Cancel and by the
 * destructor.
 */
#include "media/player/MoviePlayerPage.h"

#include "media/movies/MovieTools.h"
#include "media/player/VideoPlayer.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "services/PageIndex.h"
#include "services/WebBrowserPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace duv {

// Each text is appended to the server root as it stands, so it must equal the sub-folder's name on
// the share.
const QStringList kServerFolderPresets = {QStringLiteral("#"),
                                          QStringLiteral("A"),
                                          QStringLiteral("B"),
                                          QStringLiteral("C"),
                                          QStringLiteral("Christmas"),
                                          QStringLiteral("D"),
                                          QStringLiteral("E"),
                                          QStringLiteral("F"),
                                          QStringLiteral("G"),
                                          QStringLiteral("H"),
                                          QStringLiteral("I"),
                                          QStringLiteral("J"),
                                          QStringLiteral("K"),
                                          QStringLiteral("Kids Shows"),
                                          QStringLiteral("L"),
                                          QStringLiteral("M"),
                                          QStringLiteral("Vellicor Family"),
                                          QStringLiteral("N"),
                                          QStringLiteral("O"),
                                          QStringLiteral("P"),
                                          QStringLiteral("Q"),
                                          QStringLiteral("R"),
                                          QStringLiteral("S"),
                                          QStringLiteral("T"),
                                          QStringLiteral("TV Shows"),
                                          QStringLiteral("U"),
                                          QStringLiteral("V"),
                                          QStringLiteral("W"),
                                          QStringLiteral("X"),
                                          QStringLiteral("Y"),
                                          QStringLiteral("Z")};

// Cuts the name at its year without checking that four digits stand there. "Up (2009)" has "20" at
// 4, so the first 3 characters are kept and trimmed to "Up".
QString MovieTitleFromFileName(const QString& baseName)
{
    // "19" is looked for first over the whole name, so "2001 A Space Odyssey (1968)" is cut at
    // 1968 and keeps its leading 2001.
    qsizetype year = baseName.indexOf(QLatin1String("19"));
    if (year < 0)
        year = baseName.indexOf(QLatin1String("20"));
    if (year < 0)
        return baseName;
    // The blank or bracket just before the year goes too.
    return baseName.left(std::max<qsizetype>(0, year - 1)).trimmed();
}

// Supplies only the file test; the order, the progress calls and the cancelling come from
// FindFilesDepthFirst. listPresetFolder runs this on a worker thread, so the test must not touch
// widgets.
QStringList ListServerMovies(const QString& folder, const std::function<void(int)>& progress,
                             const std::atomic_bool* cancel)
{
    // A share copied from Windows has "*.MP4" as well.
    return FindFilesDepthFirst(
        folder,
        [](const QFileInfo& file) {
            // suffix() is what follows the last dot, so "Part.1.MP4" passes.
            return file.suffix().compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0;
        },
        progress, cancel);
}

// serverRoot is kept as a reference, so the page sees later changes of the setting, and the string
// must outlive the page.
MoviePlayerPage::MoviePlayerPage(QString& serverRoot, WebBrowserPage* browser, PageHost& host,
                                 QWidget* parent)
    : QTabWidget(parent), m_serverRoot(serverRoot), m_host(host),
      m_cancel(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(QStringLiteral("Movie_Player"));
    setAccessibleName(QStringLiteral("Movie_Player"));
    // Comes first because it creates MediaURL_Movies, which is filled further down.
    addTab(buildServerPage(), QStringLiteral("Movie Home Server"));
    MediaPlayer_Movies = new VideoPlayer("MediaPlayer_Movies", this);
    addTab(MediaPlayer_Movies, QStringLiteral("Play Home Videos"));
    WebBrowser = browser;
    // addTab makes the browser a child of this widget, which from then on owns it.
    addTab(WebBrowser, QStringLiteral("Web Browser"));
    MediaURL_Movies->setText(m_serverRoot);
    // The path box is written to its file at every close.
    m_host.markFilePresent(QStringLiteral("Movies.txt"));
}

MoviePlayerPage::~MoviePlayerPage()
{
    // A walk still running finds the page gone; it is told to stop and waited for, so it never
    // outlives what it reports to.
    m_cancel->store(true);
    // The flag is raised before this wait; otherwise closing the page would block until the whole
    // share had been walked. The pointer is null when no walk is running.
    if (m_worker)
        m_worker->wait();
}

// Builds the first tab and connects it. The widgets are children of the returned page, and the
// public pointers merely refer to them.
QWidget* MoviePlayerPage::buildServerPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("MovieHomeServer"));
    page->setAccessibleName(QStringLiteral("Movie Home Server"));
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    ComboBox_Folders = named(new QComboBox(page), "ComboBox_Folders");
    ComboBox_Folders->addItems(kServerFolderPresets);
    ComboBox_Folders->setPlaceholderText(QStringLiteral("Folders:"));
    // Adding items to an empty box selects the first one; -1 undoes that, so the placeholder shows
    // and listPresetFolder can tell that nothing was chosen.
    ComboBox_Folders->setCurrentIndex(-1);
    ComboBox_Folders->setToolTip(QStringLiteral("DLNA Stream Folder Select"));
    setAccessible(ComboBox_Folders, QStringLiteral("Server folder"));
    MediaURL_Movies = named(new QLineEdit(page), "MediaURL_Movies");
    MediaURL_Movies->setToolTip(QStringLiteral("DLNA Stream Folder"));
    setAccessible(MediaURL_Movies, QStringLiteral("Movie path"));
    Button_Play = NamedButton("Button_Play", QStringLiteral("Play"), page);
    Button_Play->setToolTip(QStringLiteral("Play Video"));
    Button_OpenServer =
        NamedButton("Button_OpenServer", QStringLiteral("Open Server Folder"), page);
    Button_OpenServer->setToolTip(QStringLiteral("Open Video"));
    top->addWidget(ComboBox_Folders);
    top->addWidget(MediaURL_Movies, 1);
    top->addWidget(Button_Play);
    top->addWidget(Button_OpenServer);
    layout->addLayout(top);

    auto* progress = new QHBoxLayout;
    Label_Listing = named(new QLabel(page), "Label_Listing");
    ProgressBar_Listing = named(new QProgressBar(page), "ProgressBar_Listing");
    // An empty range shows a busy bar: the number of folders is not known until the walk ends.
    ProgressBar_Listing->setRange(0, 0);
    setAccessible(ProgressBar_Listing, QStringLiteral("Listing progress"));
    Button_CancelListing = NamedButton("Button_CancelListing", QStringLiteral("Cancel"), page);
    progress->addWidget(Label_Listing);
    progress->addWidget(ProgressBar_Listing, 1);
    progress->addWidget(Button_CancelListing);
    layout->addLayout(progress);
    // Needs the three progress widgets and ComboBox_Folders to exist already, so it cannot move
    // further up.
    showListing(false);

    Label_MovieName = named(new QLabel(page), "Label_MovieName");
    setAccessible(Label_MovieName, QStringLiteral("Selected movie"));
    layout->addWidget(Label_MovieName);
    FileListBoxEx1_Movies = named(new QListWidget(page), "FileListBoxEx1_Movies");
    FileListBoxEx1_Movies->setToolTip(QStringLiteral("Right Click/Double Click to Play Movie"));
    FileListBoxEx1_Movies->setUniformItemSizes(true);
    setAccessible(FileListBoxEx1_Movies, QStringLiteral("Movie files"));
    FileListBoxEx1_Movies->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FileListBoxEx1_Movies, 1);

    PopupMenu_Movies = named(new QMenu(page), "PopupMenu_Movies");
    named(PopupMenu_Movies->addAction(QStringLiteral("Add to Movie Program")),
          "AddtoMovieProgram1");

    // activated is also sent when the current entry is picked again, which lets the user repeat a
    // listing.
    connect(ComboBox_Folders, &QComboBox::activated, this, &MoviePlayerPage::listPresetFolder);
    connect(Button_CancelListing, &QPushButton::clicked, this, &MoviePlayerPage::cancelListing);
    connect(Button_Play, &QPushButton::clicked, this, &MoviePlayerPage::playSelected);
    connect(Button_OpenServer, &QPushButton::clicked, this, &MoviePlayerPage::openServerFile);
    connect(FileListBoxEx1_Movies, &QListWidget::itemClicked, this, &MoviePlayerPage::selectFile);
    // The path box is set first, because playSelected takes its path from there and not from the
    // list.
    connect(FileListBoxEx1_Movies, &QListWidget::itemDoubleClicked, this, [this] {
        selectFile();
        playSelected();
    });
    connect(FileListBoxEx1_Movies, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // A list reports the point in the coordinates of its viewport, so it is mapped
                // from the viewport.
                PopupMenu_Movies->popup(FileListBoxEx1_Movies->viewport()->mapToGlobal(at));
            });
    // Relies on "Add to Movie Program" being the first action of the menu.
    connect(PopupMenu_Movies->actions().constFirst(), &QAction::triggered, this,
            &MoviePlayerPage::addToMovieProgram);
    return page;
}

// Switches the page between idle and listing. Disabling the folder box keeps the user from
// starting a second walk; the m_worker test in listPresetFolder does the same for direct calls.
void MoviePlayerPage::showListing(bool running)
{
    Label_Listing->setVisible(running);
    ProgressBar_Listing->setVisible(running);
    Button_CancelListing->setVisible(running);
    ComboBox_Folders->setEnabled(!running);
}

// Checks its conditions, then starts the walk and returns at once; listingFinished tells when it
// is over. The path box only has to hold some text: the folder walked is made from the server root
// and the chosen preset.
void MoviePlayerPage::listPresetFolder()
{
    if (m_worker)
        return;
    if (MediaURL_Movies->text().isEmpty()) {
        dialogs().showMessage(QStringLiteral("You must insert a search string"));
        return;
    }
    if (m_serverRoot.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please select your Movie Server folder first."));
        return;
    }
    if (ComboBox_Folders->currentIndex() < 0) {
        dialogs().showMessage(QStringLiteral("Please choose a letter"));
        return;
    }
    // No separator is added, so the root must end in one: "/mnt/movies/" and "TV Shows" give
    // "/mnt/movies/TV Shows".
    const QString folder = m_serverRoot + ComboBox_Folders->currentText();
    FileListBoxEx1_Movies->clear();
    // A cancelled listing leaves the flag raised. Without this reset the next walk would count as
    // cancelled and its files would be dropped.
    m_cancel->store(false);
    Label_Listing->setText(QStringLiteral("Listing ") + folder);
    showListing(true);
    // The worker holds its own share of the flag, so the flag lives as long as the walk uses it.
    // The walk captures the flag, the folder and the label, but not the page.
    const auto cancel = m_cancel;
    QPointer<QLabel> label = Label_Listing;
    m_worker = RunInBackground<QStringList>(
        this,
        [folder, cancel, label] {
            return ListServerMovies(
                folder,
                [label, folder](int folders) {
                    // The progress function runs on the worker thread, while widgets may be
                    // changed only on the GUI thread, so the new text is queued to the label's
                    // thread.
                    QMetaObject::invokeMethod(
                        label,
                        [label, folder, folders] {
                            if (label)
                                label->setText(QStringLiteral("Listing %1 (%2 folders)")
                                                   .arg(folder)
                                                   .arg(folders));
                        },
                        Qt::QueuedConnection);
                },
                cancel.get());
        },
        [this](QStringList files) {
            // A walk cancelled just as it ended lists nothing either.
            if (!m_cancel->load())
                FileListBoxEx1_Movies->addItems(files);
            // Cleared before the signal goes out, so a receiver of listingFinished finds
            // isListing() false and can start the next listing.
            m_worker.clear();
            showListing(false);
            Q_EMIT listingFinished();
        });
}

// Only raises the flag. The progress row stays until the walk has ended and its result handler
// runs; with no walk running there is no effect, as the next listing lowers the flag again.
void MoviePlayerPage::cancelListing()
{
    m_cancel->store(true);
}

// Plays whatever the path box holds, so a typed path or one from the file dialog works as well as
// a row of the list. The tab changes even when the box is empty, in which case the player does
// nothing.
void MoviePlayerPage::playSelected()
{
    setCurrentWidget(MediaPlayer_Movies);
    MediaPlayer_Movies->play(MediaURL_Movies->text());
}

// Puts the chosen file in the path box without playing it; Label_MovieName and the server root are
// unchanged. A cancelled dialog returns an empty path and leaves everything as it was.
void MoviePlayerPage::openServerFile()
{
    const QString start = m_lastOpened.isEmpty() ? m_serverRoot : m_lastOpened;
    const QString path =
        dialogs().openFileName(QStringLiteral("Open Server Folder"), start, QString());
    if (path.isEmpty())
        return;
    m_lastOpened = path;
    MediaURL_Movies->setText(path);
}

// Without a current row the path box keeps its text. Otherwise the box gets the row's whole text
// and the label only the file name.
void MoviePlayerPage::selectFile()
{
    const QListWidgetItem* item = FileListBoxEx1_Movies->currentItem();
    if (!item)
        return;
    MediaURL_Movies->setText(item->text());
    Label_MovieName->setText(QFileInfo(item->text()).fileName());
}

// Works on the current row of the list, not on the path box, so a file chosen through the dialog
// is not sent.
void MoviePlayerPage::addToMovieProgram()
{
    const QListWidgetItem* item = FileListBoxEx1_Movies->currentItem();
    if (!item) {
        dialogs().showMessage(QStringLiteral("Please select a movie first."));
        return;
    }
    // Copied before the page changes, so the signal does not depend on the list item still being
    // there.
    const QString path = item->text();
    m_host.ShowPage(PageMovies);
    // completeBaseName drops only the last extension: "Mr. Nobody (2009).mp4" becomes "Mr. Nobody
    // (2009)" and then "Mr. Nobody", where baseName would stop at "Mr".
    Q_EMIT catalogueRequested(MovieTitleFromFileName(QFileInfo(path).completeBaseName()), path);
}

} // namespace duv
