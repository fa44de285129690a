#pragma once
// The "Image Viewer" page: a folder chooser (a folder tree under a choice of "/" and the home
// folder), a strip of the folder's pictures of one kind, and the large view of the clicked
// picture in the navigation bar's "Image Viewer" panel. Thumbnails are decoded only when seen.
#include "services/PageHost.h"

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QMenu;
class QTreeView;

namespace duv {

class PictureStrip;

class ImageViewerPage : public QWidget, public ShownPage
{
    Q_OBJECT
public:
    // The picture kinds of the popup menu, in its order.
    enum Kind { Jpg, Bmp, Gif, Png, Ico, Jpeg, KindCount };

    explicit ImageViewerPage(PageHost& host, QWidget* parent = nullptr);

    void pageShown() override;

    // The user operations.
    // Makes the folder current and lists its JPG pictures.
    void setFolder(const QString& folder);
    void listPictures(Kind kind);
    void showPicture(const QString& path);

    QString folder() const { return m_folder; }
    // The picture last shown large.
    QString picturePath() const { return m_picturePath; }

    // Designer names.
    QComboBox* DriveComboBox1_im = nullptr;
    QTreeView* DirectoryListBox1_im = nullptr;
    PictureStrip* AdvSmoothImageListBox1_im = nullptr;
    QLabel* Label_Footer_im = nullptr;
    QMenu* AdvPopupMenu1_im = nullptr;
    QLabel* Image_im = nullptr;

private:
    void chooseDrive(int index);

    PageHost& m_host;
    QFileSystemModel* m_folders;
    QString m_folder;
    QString m_picturePath;
};

} // namespace duv
