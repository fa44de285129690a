/*
 * Shows picture files as a grid of thumbnails: a list model holds the paths and optional captions,
 * and the strip puts a QListView over it. The view asks data() for an icon, and thumbnail() takes
 * it from the cache or decodes the file. layoutItems() works out the thumbnail box and hands it to
 * the model, which empties its cache when the box changes. It runs again on a viewport resize
 * while a row or column count is set. Clicks leave the strip as signals carrying the file's path.
 */
#include "services/PictureStrip.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace duv {

namespace {

// Room under a thumbnail for its caption.
int captionHeight(const QWidget* view)
{
    return view->fontMetrics().height() + 4;
}

} // namespace

PictureStripModel::PictureStripModel(QObject* parent) : QAbstractListModel(parent) {}

void PictureStripModel::setPaths(const QStringList& paths)
{
    setEntries(paths, {});
}

void PictureStripModel::setEntries(const QStringList& paths, const QStringList& captions)
{
    beginResetModel();
    m_paths = paths;
    m_captions = captions;
    // data() reads a caption by row whenever there are captions, so the list is padded or cut to
    // one per path: three paths with one caption get two empty ones.
    if (!m_captions.isEmpty())
        m_captions.resize(m_paths.size());
    endResetModel();
}

void PictureStripModel::removeEntry(int row)
{
    if (row < 0 || row >= m_paths.size())
        return;
    beginRemoveRows({}, row, row);
    m_paths.removeAt(row);
    if (row < m_captions.size())
        m_captions.removeAt(row);
    endRemoveRows();
}

void PictureStripModel::setThumbnailSize(const QSize& size)
{
    // layoutItems() calls this on every pass, so an unchanged size must return early or each
    // resize would throw away the decoded thumbnails.
    if (size == m_thumbnailSize || size.isEmpty())
        return;
    m_thumbnailSize = size;
    m_cache.clear();
    if (!m_paths.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_paths.size()) - 1), {Qt::DecorationRole});
}

int PictureStripModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_paths.size());
}

QVariant PictureStripModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return {};
    const QString& path = m_paths.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return m_captions.isEmpty() ? QFileInfo(path).completeBaseName()
                                    : m_captions.at(index.row());
    case Qt::ToolTipRole:
    case PathRole:
        return path;
    case Qt::DecorationRole: {
        const QPixmap pixmap = thumbnail(path);
        return pixmap.isNull() ? QVariant() : QVariant(QIcon(pixmap));
    }
    default:
        return {};
    }
}

QPixmap PictureStripModel::thumbnail(const QString& path) const
{
    if (const QPixmap* cached = m_cache.object(path))
        return *cached;
    ++m_decoded;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // This is the stored size, before any rotation the file asks for; read() applies that after
    // scaling. With a 120 by 60 box, a 4000 by 3000 photo is read at 80 by 60, turned to 60 by 80,
    // and the second scaling below brings it to 45 by 60. That step also covers formats that
    // report no size beforehand.
    QSize size = reader.size();
    // JPEG decoders scale while decoding, which is what makes a screenful cheap.
    if (size.isValid() &&
        (size.width() > m_thumbnailSize.width() || size.height() > m_thumbnailSize.height())) {
        size.scale(m_thumbnailSize, Qt::KeepAspectRatio);
        // A very long picture can round down to nothing: 5000 by 20 in a 96 by 96 box gives 96 by
        // 0, raised here to 96 by 1.
        reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (!image.isNull() &&
        (image.width() > m_thumbnailSize.width() || image.height() > m_thumbnailSize.height()))
        image = image.scaled(m_thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A file that does not decode is remembered too, so it is not read again at every paint.
    auto* pixmap = new QPixmap(QPixmap::fromImage(image));
    // At least 1, so that pictures that failed to decode, with no bytes, still count towards the
    // limit. A 96 by 72 thumbnail at four bytes a pixel costs 27.
    const qsizetype cost = std::max<qsizetype>(1, qsizetype(image.sizeInBytes()) / 1024);
    // Copied before the insert, because the cache owns the pointer from then on and may delete it
    // at once if it costs too much.
    const QPixmap result = *pixmap;
    m_cache.insert(path, pixmap, cost);
    return result;
}

PictureStrip::PictureStrip(const QString& name, QWidget* parent)
    : QWidget(parent), m_header(new QLabel(this)), m_view(new QListView(this)),
      m_model(new PictureStripModel(this))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header->setObjectName(name + QStringLiteral("_Header"));
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setMargin(6);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    // Without the auto fill the label would not paint its Mid background.
    m_header->setAutoFillBackground(true);
    m_header->setBackgroundRole(QPalette::Mid);
    m_header->setForegroundRole(QPalette::BrightText);
    m_header->hide();
    layout->addWidget(m_header);

    m_view->setObjectName(name + QStringLiteral("_View"));
    m_view->setModel(m_model);
    m_view->setViewMode(QListView::IconMode);
    m_view->setFlow(QListView::LeftToRight);
    m_view->setWrapping(true);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setMovement(QListView::Static);
    // Every item has the thumbnail box's size, so laying out thousands of items measures none.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setWordWrap(false);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(m_view, 1);
    m_view->viewport()->installEventFilter(this);

    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) {
        Q_EMIT pictureClicked(index.data(PictureStripModel::PathRole).toString());
    });
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT pictureDoubleClicked(index.data(PictureStripModel::PathRole).toString());
    });
    layoutItems();
}

void PictureStrip::setSpokenName(const QString& name)
{
    setAccessibleName(name);
    m_view->setAccessibleName(name);
}

void PictureStrip::setHeader(const QString& text)
{
    m_header->setText(text);
    m_header->setVisible(!text.isEmpty());
}

QString PictureStrip::header() const
{
    return m_header->text();
}

void PictureStrip::setPaths(const QStringList& paths)
{
    m_model->setPaths(paths);
}

void PictureStrip::fillFromFolder(const QString& folder, const QStringList& masks)
{
    setPaths(ListPictureFiles(folder, masks));
}

void PictureStrip::setVisibleRows(int rows)
{
    m_rows = std::max(0, rows);
    // Rows and columns exclude each other, so setting one clears the other; with both at 0 the
    // present thumbnail size stays.
    m_columns = 0;
    layoutItems();
}

void PictureStrip::setVisibleColumns(int columns)
{
    m_rows = 0;
    m_columns = std::max(0, columns);
    layoutItems();
}

int PictureStrip::selectedRow() const
{
    // The current item can be unselected, so both conditions must hold.
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && m_view->selectionModel()->isSelected(current) ? current.row() : -1;
}

void PictureStrip::setThumbnailSize(const QSize& size)
{
    // Both counts are cleared so that a later resize does not replace the fixed size.
    m_rows = 0;
    m_columns = 0;
    m_model->setThumbnailSize(size);
    layoutItems();
}

bool PictureStrip::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport, not the strip: its size is only known once the view has laid itself out.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize &&
        (m_rows > 0 || m_columns > 0))
        layoutItems();
    return QWidget::eventFilter(watched, event);
}

void PictureStrip::layoutItems()
{
    constexpr int kGap = 8;
    const int caption = captionHeight(m_view);
    if (m_rows > 0) {
        QSize area = m_view->viewport()->size();
        // Measured as if the scroll bar were there, so its coming and going cannot change the
        // number of columns.
        if (!m_view->verticalScrollBar()->isVisible())
            area.rwidth() -= m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // For 4 rows in a 400 by 600 viewport, with a 16 pixel scroll bar not showing, the width
        // counts as 384 and cells are 150 high. A target width of 120 gives 3 columns, each 384 /
        // 3 - 1 = 127 wide; the spare pixel keeps the last column from wrapping. With a 20 pixel
        // caption the thumbnail box is 119 by 122.
        const int cellHeight = std::max(48, area.height() / m_rows);
        // As many columns of roughly portrait cells as the width holds.
        const int columns = std::max(1, area.width() / std::max(1, cellHeight * 4 / 5));
        const int cellWidth = std::max(48, area.width() / columns - 1);
        m_model->setThumbnailSize(
            QSize(std::max(16, cellWidth - kGap), std::max(16, cellHeight - caption - kGap)));
    } else if (m_columns > 0) {
        QSize area = m_view->viewport()->size();
        if (!m_view->verticalScrollBar()->isVisible())
            area.rwidth() -= m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // Square boxes here: 3 columns in a width of 384 give 128 - 1 - 8 = 119.
        const int side = std::max(16, area.width() / m_columns - 1 - kGap);
        m_model->setThumbnailSize(QSize(side, side));
    }
    const QSize thumb = m_model->thumbnailSize();
    m_view->setIconSize(thumb);
    m_view->setGridSize(QSize(thumb.width() + kGap, thumb.height() + caption + kGap));
}

QStringList ListPictureFiles(const QString& folder, const QStringList& masks)
{
    QDir dir(folder);
    // An empty path would make QDir mean the current directory, so it is refused explicitly.
    if (folder.isEmpty() || !dir.exists())
        return {};
    QStringList paths;
    const QStringList names =
        dir.entryList(masks, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    paths.reserve(names.size());
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

} // namespace duv
