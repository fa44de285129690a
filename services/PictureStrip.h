#pragma once
// The picture strip of the catalogue pages and side panels: a header over a scrolling grid of
// thumbnails, one per picture file, each item remembering its file's full path.
//
// A strip may list thousands of pictures and is filled while the window starts, so nothing is
// decoded when it is filled: a thumbnail is read (scaled down while decoding) the first time
// its item is painted, and kept in a bounded cache. Filling stays a list of names.
#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListView;

namespace duv {

class PictureStripModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1 };

    explicit PictureStripModel(QObject* parent = nullptr);

    void setPaths(const QStringList& paths);
    // Paths with a caption each (an empty caption shows none); without captions an item is
    // captioned with its file's base name.
    void setEntries(const QStringList& paths, const QStringList& captions);
    void removeEntry(int row);
    const QStringList& paths() const { return m_paths; }
    const QStringList& captions() const { return m_captions; }
    // The box thumbnails are scaled into; changing it drops the decoded ones.
    void setThumbnailSize(const QSize& size);
    QSize thumbnailSize() const { return m_thumbnailSize; }
    // How many pictures have been decoded so far (each at most once while it stays cached).
    int decodedCount() const { return m_decoded; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QPixmap thumbnail(const QString& path) const;

    QStringList m_paths;
    QStringList m_captions;
    QSize m_thumbnailSize{96, 96};
    // Cost in kilobytes; a few hundred screens of thumbnails.
    mutable QCache<QString, QPixmap> m_cache{64 * 1024};
    mutable int m_decoded = 0;
};

class PictureStrip : public QWidget
{
    Q_OBJECT
public:
    // name is the designer name, the objectName of the strip.
    explicit PictureStrip(const QString& name, QWidget* parent = nullptr);

    // What a screen reader calls the strip and its picture list ("Book covers").
    void setSpokenName(const QString& name);
    // The text above the pictures; empty hides the header.
    void setHeader(const QString& text);
    QString header() const;

    // Lists the files (full paths) in the given order.
    void setPaths(const QStringList& paths);
    void setEntries(const QStringList& paths, const QStringList& captions)
    {
        m_model->setEntries(paths, captions);
    }
    // The row of the selected picture, or -1.
    int selectedRow() const;
    // Lists every file of the folder that matches one of the masks, case ignored, sorted by
    // name. A missing folder gives an empty strip.
    void fillFromFolder(const QString& folder,
                        const QStringList& masks = {QStringLiteral("*.jpg")});
    QStringList paths() const { return m_model->paths(); }
    int count() const { return int(m_model->paths().size()); }

    // Sizes the thumbnails so that this many rows fill the strip's height; 0 keeps a fixed
    // thumbnail size.
    void setVisibleRows(int rows);
    // Sizes the thumbnails so that this many fit across the strip's width.
    void setVisibleColumns(int columns);
    void setThumbnailSize(const QSize& size);

    QListView* view() const { return m_view; }
    PictureStripModel* model() const { return m_model; }

Q_SIGNALS:
    void pictureClicked(const QString& path);
    void pictureDoubleClicked(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutItems();

    QLabel* m_header;
    QListView* m_view;
    PictureStripModel* m_model;
    int m_rows = 0;
    int m_columns = 0;
};

// The full paths of the folder's files matching the masks (case ignored), sorted by name.
QStringList ListPictureFiles(const QString& folder, const QStringList& masks);

} // namespace duv
