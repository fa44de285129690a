/*
 * Fills a folder tree, a strip of pictures of one kind and a footer count, and shows a clicked
 * picture large in a panel outside the page. A click, an arrow key or the first showing of the
 * page leads to setFolder, which stores the folder in m_folder and lists its JPG files. The popup
 * menu lists the same folder again for another kind. Nothing is listed until pageShown has run
 * once or setFolder is called, because the constructor only builds the widgets and connects them.
 */
#include "media/player/ImageViewerPage.h"

#include "platform/Accessible.h"
#include "services/PageIndex.h"
#include "services/PictureStrip.h"
#include "store/PictureLoader.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

namespace duv {

namespace {

// What one entry of the popup menu needs. The rows must stand in the order of Kind, because a
// row's position is used both as the index here and as the Kind value handed to listPictures.
struct KindEntry
{
    const char* action;
    const char* caption;
    // The filter given to the strip; JPG and JPEG are separate kinds, so "a.jpeg" is not listed
    // under "View JPG".
    const char* mask;
    const char* word;
};

// One mask a kind, matched without case: a file both masks of a kind would find is listed once.
const KindEntry kKinds[ImageViewerPage::KindCount] = {
    {"ViewJPG1", "View JPG", "*.jpg", "JPG"}, {"ViewBMP1", "View BMP", "*.bmp", "BMP"},
    {"ViewGIF1", "View GIF", "*.gif", "GIF"}, {"ViewPNG1", "View PNG", "*.png", "PNG"},
    {"ViewICO1", "View ICO", "*.ico", "ICO"}, {"ViewJPEG1", "View JPEG", "*.jpeg", "JPEG"},
};

} // namespace

ImageViewerPage::ImageViewerPage(PageHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_folders(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("Viewer"));
    setAccessibleName(QStringLiteral("Image Viewer"));
    auto* layout = new QHBoxLayout(this);

    auto* chooser = new QVBoxLayout;
    DriveComboBox1_im = named(new QComboBox(this), "DriveComboBox1_im");
    DriveComboBox1_im->addItem(QStringLiteral("/"), QStringLiteral("/"));
    DriveComboBox1_im->addItem(QDir::homePath(), QDir::homePath());
    setAccessible(DriveComboBox1_im, QStringLiteral("Drive"));
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirectoryListBox1_im = named(new QTreeView(this), "DirectoryListBox1_im");
    DirectoryListBox1_im->setModel(m_folders);
    DirectoryListBox1_im->setHeaderHidden(true);
    // Column 0 holds the folder name and stays; the model's further columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1_im->hideColumn(column);
    DirectoryListBox1_im->setContextMenuPolicy(Qt::CustomContextMenu);
    setAccessible(DirectoryListBox1_im, QStringLiteral("Folders"));
    chooser->addWidget(DriveComboBox1_im);
    chooser->addWidget(DirectoryListBox1_im, 1);
    layout->addLayout(chooser, 1);

    auto* pictures = new QVBoxLayout;
    AdvSmoothImageListBox1_im = new PictureStrip(QStringLiteral("AdvSmoothImageListBox1_im"), this);
    AdvSmoothImageListBox1_im->setHeader(QStringLiteral("DUV IMAGE VIWER"));
    AdvSmoothImageListBox1_im->setToolTip(QStringLiteral("Right Click to change extensions"));
    AdvSmoothImageListBox1_im->setSpokenName(QStringLiteral("Folder pictures"));
    AdvSmoothImageListBox1_im->setContextMenuPolicy(Qt::CustomContextMenu);
    Label_Footer_im = named(new QLabel(this), "Label_Footer_im");
    setAccessible(Label_Footer_im, QStringLiteral("Picture count"));
    pictures->addWidget(AdvSmoothImageListBox1_im, 1);
    pictures->addWidget(Label_Footer_im);
    layout->addLayout(pictures, 2);

    AdvPopupMenu1_im = named(new QMenu(this), "AdvPopupMenu1_im");
    for (int kind = 0; kind < KindCount; ++kind)
        named(AdvPopupMenu1_im->addAction(QLatin1String(kKinds[kind].caption), this,
                                          [this, kind] { listPictures(Kind(kind)); }),
              kKinds[kind].action);

    // The large picture of the navigation bar's "Image Viewer" panel.
    if (QWidget* panel = m_host.navigationPanel(PageImageViewer)) {
        // A panel without a layout gets one here, since the label is added through panel->layout()
        // below.
        if (!panel->layout())
            new QVBoxLayout(panel);
        Image_im = named(new QLabel(panel), "Image_im");
        Image_im->setAlignment(Qt::AlignCenter);
        // An explicit minimum replaces the one a label takes from its pixmap, so a wide picture
        // does not keep the panel from being narrowed.
        Image_im->setMinimumSize(1, 120);
        setAccessible(Image_im, QStringLiteral("Picture"));
        panel->layout()->addWidget(Image_im);
    }

    // activated comes only from the user's choice, not from setCurrentIndex, which is why
    // pageShown calls chooseDrive itself.
    connect(DriveComboBox1_im, &QComboBox::activated, this, &ImageViewerPage::chooseDrive);
    // Keys move through the folders as well as clicks.
    connect(DirectoryListBox1_im->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    setFolder(m_folders->filePath(index));
            });
    // Makes a handler for the widget it is given, so the tree and the strip open the same menu,
    // each mapping the point from its own coordinates.
    const auto popup = [this](QWidget* source) {
        return
            [this, source](const QPoint& at) { AdvPopupMenu1_im->popup(source->mapToGlobal(at)); };
    };
    connect(DirectoryListBox1_im, &QWidget::customContextMenuRequested, this,
            popup(DirectoryListBox1_im));
    connect(AdvSmoothImageListBox1_im, &QWidget::customContextMenuRequested, this,
            popup(AdvSmoothImageListBox1_im));
    connect(AdvSmoothImageListBox1_im, &PictureStrip::pictureClicked, this,
            &ImageViewerPage::showPicture);
}

void ImageViewerPage::pageShown()
{
    m_host.hideFloatingPicture();
    // The tree is filled when first seen, at the home folder, not while the program starts.
    if (m_folder.isEmpty()) {
        // Entry 1 is the home folder, the second item added in the constructor. An empty m_folder
        // marks the first showing, so later visits keep the folder the user chose.
        DriveComboBox1_im->setCurrentIndex(1);
        chooseDrive(1);
        setFolder(QDir::homePath());
    }
}

// Moves only the root of the tree. m_folder and the listed pictures stay as they are until a
// folder becomes current.
void ImageViewerPage::chooseDrive(int index)
{
    const QString root = DriveComboBox1_im->itemData(index).toString();
    // setRootPath makes the model load and watch the path and returns its index, which the view
    // then takes as its top.
    DirectoryListBox1_im->setRootIndex(m_folders->setRootPath(root));
}

void ImageViewerPage::setFolder(const QString& folder)
{
    if (folder == m_folder)
        return;
    // Must be stored before the tree is told: setCurrentIndex emits currentChanged at once, which
    // calls setFolder again with the same path, and the comparison above ends that second call.
    m_folder = folder;
    DirectoryListBox1_im->setCurrentIndex(m_folders->index(folder));
    listPictures(Jpg);
}

// Lists m_folder afresh. The kind is not remembered, so the next change of folder goes back to
// JPG. It must be below KindCount, as it indexes the table unchecked.
void ImageViewerPage::listPictures(Kind kind)
{
    const KindEntry& entry = kKinds[kind];
    AdvSmoothImageListBox1_im->fillFromFolder(m_folder, {QLatin1String(entry.mask)});
    // Read after the fill, so the number belongs to the new list: 12 PNG files give " [ 12 PNG
    // Images ]".
    Label_Footer_im->setText(QStringLiteral(" [ %1 %2 Images ]")
                                 .arg(AdvSmoothImageListBox1_im->count())
                                 .arg(QLatin1String(entry.word)));
}

void ImageViewerPage::showPicture(const QString& path)
{
    // A file deleted since the strip was filled changes nothing; the former picture and path stay.
    if (!QFileInfo::exists(path))
        return;
    m_picturePath = path;
    // Null when the host had no panel for this page; the path is recorded all the same.
    if (Image_im)
        LoadPictureQuietly(Image_im, path);
}

} // namespace duv
