/*
 * Plays one chosen media file in a page that puts the player above a bar with the path and a load
 * button. The button runs loadMovieToWatch, which asks for a file through the filter from
 * VideoClipFilter, shows the path and starts the player. When the player asks for a menu, a popup
 * opens whose entries stop playback or call setSideBarsVisible.
 */
#include "media/player/VideoPlayerPage.h"

#include "media/player/VideoPlayer.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace duv {

// Letters become brackets and other characters stay, so "mp3" gives "*.[mM][pP]3". The masks are
// joined by spaces inside one pair of parentheses, the form Qt's file dialogs read as a single
// filter.
QString VideoClipFilter()
{
    // Each letter as a bracket of both cases: a file copied from Windows may be "CLIP.MPG".
    QStringList masks;
    for (const char* extension : {"mpg", "mpeg", "avi", "wav", "mp3", "asf", "mp4", "wmv", "vob"}) {
        QString mask = QStringLiteral("*.");
        for (const QChar c : QString::fromLatin1(extension)) {
            if (c.isLetter())
                mask += QLatin1Char('[') + c + c.toUpper() + QLatin1Char(']');
            else
                mask += c;
        }
        masks << mask;
    }
    return QStringLiteral("video clips (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
}

VideoPlayerPage::VideoPlayerPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Video_Player"));
    setAccessibleName(QStringLiteral("Video Player"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MediaPlayer1 = new VideoPlayer("MediaPlayer1", this);
    layout->addWidget(MediaPlayer1, 1);

    Panel_Video = named(new QWidget(this), "Panel_Video");
    auto* bar = new QHBoxLayout(Panel_Video);
    MediaURL = named(new QLineEdit(Panel_Video), "MediaURL");
    setAccessible(MediaURL, QStringLiteral("Video file"));
    Button_LoadMovie =
        NamedButton("Button_LoadMovie", QStringLiteral("Load Movie to Watch"), Panel_Video);
    bar->addWidget(MediaURL, 1);
    bar->addWidget(Button_LoadMovie);
    layout->addWidget(Panel_Video);

    PopupMenu6 = named(new QMenu(this), "PopupMenu6");
    named(PopupMenu6->addAction(QStringLiteral("Movie Side Bar Hide"), this,
                                [this] { setSideBarsVisible(false); }),
          "MovieSideBarHide1");
    named(PopupMenu6->addAction(QStringLiteral("Movie Side Bar Show"), this,
                                [this] { setSideBarsVisible(true); }),
          "MovieSideBarShow1");
    named(
        PopupMenu6->addAction(QStringLiteral("Stop Play"), this, [this] { MediaPlayer1->stop(); }),
        "StopPlay1");

    connect(Button_LoadMovie, &QPushButton::clicked, this, &VideoPlayerPage::loadMovieToWatch);
    connect(MediaPlayer1, &VideoPlayer::menuRequested, this,
            [this](const QPoint& at) { PopupMenu6->popup(at); });
}

void VideoPlayerPage::loadMovieToWatch()
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Load Movie to Watch"), QString(), VideoClipFilter());
    // An empty path means no file was chosen: the path on show and the current playback stay as
    // they are.
    if (path.isEmpty())
        return;
    MediaURL->setText(path);
    MediaPlayer1->play(path);
}

// Hiding the bar also takes the load button away, but the menu opens from the player, so the entry
// that shows the bar again stays in reach. findChild gives null when the window holds no such
// panel, and then only the bar changes.
void VideoPlayerPage::setSideBarsVisible(bool visible)
{
    Panel_Video->setVisible(visible);
    // The main window's navigation side bar, when the page sits in it.
    if (auto* sideBar = window()->findChild<QWidget*>(QStringLiteral("AdvSmoothPanel17")))
        sideBar->setVisible(visible);
}

} // namespace duv
