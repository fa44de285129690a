/*
 * Walks a folder tree for files that match the attached panel's criteria, lists the hits and
 * previews the selected one as a picture or in a browser view. The walk runs on the GUI thread and
 * processes events at intervals, so new criteria, a selection or even the page's deletion can
 * arrive in the middle of it. m_generation marks each request: a change makes the current walk
 * stop and runSearch start over, while a QPointer detects deletion. Hits wait in m_pendingHits and
 * reach the list in batches.
 */
#include "filetools/SearchFilesPage.h"

#include "filetools/FileSearch.h"
#include "filetools/SearchCriteriaPanel.h"
#include "services/WebBrowserPage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace duv {

namespace {

// Let the window breathe this often while a search walks a big tree.
constexpr qint64 kYieldMs = 25;

// The text for a finished count, such as "12 files found."; a search also starts by showing it
// with 0.
QString counterText(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" files found.");
}

} // namespace

SearchFilesPage::SearchFilesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Search"));

    FileListBoxEx1_Search = new QListWidget(this);
    FileListBoxEx1_Search->setObjectName(QStringLiteral("FileListBoxEx1_Search"));
    FileListBoxEx1_Search->setAccessibleName(QStringLiteral("Files found"));
    // Spares the list from measuring every row, which matters with many hits.
    FileListBoxEx1_Search->setUniformItemSizes(true);
    FileListBoxEx1_Search->setSelectionMode(QAbstractItemView::SingleSelection);

    m_previewTabs = new QTabWidget(this);
    m_previewTabs->setObjectName(QStringLiteral("PreviewTabs_Search"));
    m_browserTab = new QWidget(m_previewTabs);
    auto* browserLayout = new QVBoxLayout(m_browserTab);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    Image_Search = new QLabel(m_previewTabs);
    Image_Search->setObjectName(QStringLiteral("Image_Search"));
    Image_Search->setAccessibleName(QStringLiteral("Picture preview"));
    Image_Search->setAlignment(Qt::AlignCenter);
    Image_Search->setMinimumSize(1, 1);
    // The picture follows the tab's size, never the other way round.
    Image_Search->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Resizes of the label arrive in eventFilter, which fits the picture again.
    Image_Search->installEventFilter(this);
    m_previewTabs->addTab(m_browserTab, QStringLiteral("Web Browser"));
    m_previewTabs->addTab(Image_Search, QStringLiteral("Image Viewer"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(FileListBoxEx1_Search);
    splitter->addWidget(m_previewTabs);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(FileListBoxEx1_Search, &QListWidget::itemSelectionChanged, this,
            &SearchFilesPage::previewSelected);
}

SearchFilesPage::~SearchFilesPage()
{
    ++m_generation;
}

// Cuts the link to the former panel first, so its changes no longer start searches here and
// attaching the same panel twice does not connect it twice. Null detaches. Attaching alone starts
// no search.
void SearchFilesPage::attachCriteria(SearchCriteriaPanel* panel)
{
    if (m_criteria)
        disconnect(m_criteria, nullptr, this, nullptr);
    m_criteria = panel;
    if (panel)
        connect(panel, &SearchCriteriaPanel::criteriaChanged, this, &SearchFilesPage::runSearch);
}

// Only the outermost call walks; calls arriving during its event processing just raise the
// generation. If a walk runs as generation 5 and the user types, the number becomes 6, the walk
// stops, and the loop runs again with criteria read afresh.
void SearchFilesPage::runSearch()
{
    ++m_generation;
    if (m_running)
        return; // the running walk sees the new generation, stops, and the loop starts over
    m_running = true;
    const QPointer<SearchFilesPage> self(this);
    quint64 generation = 0;
    do {
        generation = m_generation;
        FileListBoxEx1_Search->clear();
        // Hits a stopped walk had not yet listed belong to the old criteria and are dropped.
        m_pendingHits.clear();
        if (m_criteria)
            m_criteria->setCounterText(counterText(0));
        const QString folder = m_criteria ? m_criteria->folder() : QString();
        const QString mask = m_criteria ? m_criteria->mask() : QString();
        const bool recursive = m_criteria && m_criteria->includeSubfolders();
        m_firstYield = true;
        const bool finished = FileSearch::run(
            folder, mask, recursive, [this](const QString& path) { m_pendingHits.append(path); },
            [this, self, generation] {
                // False ends the walk. letEventsRun reports deletion this way, so the members are
                // not read after it; the check that follows catches criteria changed during the
                // events just processed.
                if (!letEventsRun(generation))
                    return false;
                return self && m_generation == generation;
            });
        // The page is gone, so not even m_running may be touched.
        if (!self)
            return;
        // A walk that was cut short or overtaken leaves the counter alone; the next round resets
        // it.
        if (finished && m_generation == generation) {
            flushHits();
            if (m_criteria)
                m_criteria->setCounterText(counterText(FileListBoxEx1_Search->count()));
        }
    } while (m_generation != generation);
    m_running = false;
}

// Returns whether the walk may go on. Within 25 ms of the last yield it does nothing: after a
// yield at 1000, a call at 1010 returns at once and one at 1025 processes events. The first call
// of each walk yields regardless, so the cleared list shows immediately.
bool SearchFilesPage::letEventsRun(quint64 generation)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!m_firstYield && now - m_lastYield < kYieldMs)
        return true;
    m_firstYield = false;
    // Checked before flushing, so hits for outdated criteria do not enter the list.
    if (m_generation != generation)
        return false;
    // Hits appear as the walk goes, in batches, so the list does not relayout per file.
    flushHits();
    const QPointer<SearchFilesPage> self(this);
    QCoreApplication::processEvents();
    if (!self)
        return false;
    // Taken after the events, so the time they used does not count towards the next interval.
    m_lastYield = QDateTime::currentMSecsSinceEpoch();
    return true;
}

void SearchFilesPage::flushHits()
{
    if (m_pendingHits.isEmpty())
        return;
    FileListBoxEx1_Search->addItems(m_pendingHits);
    m_pendingHits.clear();
}

// Goes by the last extension of the file name, ignoring case: "trip.old.JPG" is a picture. Dots in
// folder names do not count, and a name without a dot is Other.
SearchFilesPage::Kind SearchFilesPage::kindOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::Other;
    const QString ext = name.mid(dot).toLower();
    static const QStringList pictures{QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                      QStringLiteral(".png"), QStringLiteral(".bmp"),
                                      QStringLiteral(".gif")};
    static const QStringList documents{QStringLiteral(".htm"), QStringLiteral(".html"),
                                       QStringLiteral(".pdf"), QStringLiteral(".txt"),
                                       QStringLiteral(".doc"), QStringLiteral(".docx")};
    if (pictures.contains(ext))
        return Kind::Picture;
    if (documents.contains(ext))
        return Kind::Document;
    return Kind::Other;
}

void SearchFilesPage::previewSelected()
{
    const QListWidgetItem* item = FileListBoxEx1_Search->currentItem();
    // Clearing the selection also triggers this slot, and the current item can remain while no
    // longer selected.
    if (!item || !item->isSelected())
        return;
    const QString path = item->text();
    switch (kindOf(path)) {
    case Kind::Picture:
        showPicture(path);
        break;
    case Kind::Document:
        showDocument(path);
        break;
    case Kind::Other:
        break;
    }
}

void SearchFilesPage::showPicture(const QString& path)
{
    // The tab comes to the front before the picture is fitted to its label.
    m_previewTabs->setCurrentWidget(Image_Search);
    // Only plain files: a pipe or device named like a picture would block the reader.
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    // Applies the orientation stored in the image, so photos taken sideways appear upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return; // the viewer keeps what it showed
    m_picture = QPixmap::fromImage(image);
    fitPicture();
}

// Shrinks a picture too large for the label and shows a smaller one at its own size: 4000 x 3000
// in a label of 800 x 800 becomes 800 x 600. Each fit starts from the full m_picture, so repeated
// resizing does not blur it.
void SearchFilesPage::fitPicture()
{
    if (m_picture.isNull())
        return;
    const QSize room = Image_Search->size();
    if (m_picture.width() <= room.width() && m_picture.height() <= room.height())
        Image_Search->setPixmap(m_picture);
    else
        Image_Search->setPixmap(
            m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Later documents reuse the same browser view. The path is made absolute because a file URL needs
// a full path.
void SearchFilesPage::showDocument(const QString& path)
{
    if (!z1_Search) {
        // The browser engine is heavy; it starts with the first document previewed.
        z1_Search = CreateSilentBrowser(QStringLiteral("z1_Search"), m_browserTab);
        m_browserTab->layout()->addWidget(z1_Search);
    }
    m_previewTabs->setCurrentWidget(m_browserTab);
    z1_Search->load(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool SearchFilesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image_Search && event->type() == QEvent::Resize)
        fitPicture();
    // The event is passed on, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace duv
