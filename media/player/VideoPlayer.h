#pragma once
// An embedded video player with the controls a player needs: play/pause, a seek bar with the
// time, the volume, full screen on a double-click (Esc leaves it). Setting a file plays it.
// The media objects are made on the first play, so a start of the program that plays nothing
// never loads the media framework. Errors of the media framework are shown with its own text
// in a notice that stops nothing.
#include <QVideoWidget>
#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;

namespace duv {

// The picture: a double-click toggles full screen, Esc leaves it, a right click asks for the
// owner's popup menu.
class VideoSurface : public QVideoWidget
{
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class VideoPlayer : public QWidget
{
    Q_OBJECT
public:
    // name is the designer name of the player control.
    VideoPlayer(const char* name, QWidget* parent = nullptr);

    // Plays the file from its start; an empty path does nothing.
    void play(const QString& path);
    void stop();
    // The player, made on first use.
    QMediaPlayer* player();

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    // Before the first film the stage is empty; a right click there still asks for the menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ensurePlayer();
    void togglePlay();
    void showPosition(qint64 position);
    void showDuration(qint64 duration);

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    // The video widget comes with the player: making one starts the media framework, which
    // start-up should not wait for.
    QWidget* m_stage;
    VideoSurface* m_surface = nullptr;
    QString m_name;
    QPushButton* m_playButton;
    QSlider* m_seek;
    QLabel* m_time;
    QSlider* m_volume;
    bool m_errorShown = false;
};

} // namespace duv
