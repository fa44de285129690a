#pragma once
// The "Video Player" page: one local video or audio file in the embedded player, which fills
// the page, with a bar below for the file's path and the button that chooses it.
#include <QWidget>

class QLineEdit;
class QMenu;
class QPushButton;

namespace duv {

class VideoPlayer;

class VideoPlayerPage : public QWidget
{
    Q_OBJECT
public:
    explicit VideoPlayerPage(QWidget* parent = nullptr);

    // The user operations.
    void loadMovieToWatch();
    // Hides or shows the path bar and the main window's side bar, for a larger picture.
    void setSideBarsVisible(bool visible);

    // Designer names.
    VideoPlayer* MediaPlayer1 = nullptr;
    QWidget* Panel_Video = nullptr;
    QLineEdit* MediaURL = nullptr;
    QPushButton* Button_LoadMovie = nullptr;
    QMenu* PopupMenu6 = nullptr;
};

// The file chooser's filter: the player's usual kinds, matched without letter case.
QString VideoClipFilter();

} // namespace duv
