/*
 * Plays a video in a black stage above a row of controls. The constructor makes only the stage and
 * the controls; ensurePlayer adds the video surface, the media player and the audio output
 * together, on the first call of play or player. Until then m_player and m_audio are null, so
 * handlers that can run earlier test them. After that the player's signals drive the button text,
 * the seek bar and the time, while the controls act on the player.
 */
#include "media/player/VideoPlayer.h"

#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QAudioOutput>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

namespace {

// Gives "m:ss" below an hour and "h:mm:ss" from there on, dropping fractions of a second. 65000 ms
// gives "1:05"; 3725000 ms gives "2:05" first, which is padded to "02:05" and becomes "1:02:05".
QString clockText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg((seconds / 60) % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600)
        .arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

} // namespace

VideoSurface::VideoSurface(QWidget* parent) : QVideoWidget(parent)
{
    // Lets the surface take the keyboard by click or Tab; without focus it would not receive Esc.
    setFocusPolicy(Qt::StrongFocus);
}

void VideoSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFullScreen(!isFullScreen());
    event->accept();
}

void VideoSurface::keyPressEvent(QKeyEvent* event)
{
    // Esc is taken only in full screen; otherwise it goes on to the base class like other keys.
    if (event->key() == Qt::Key_Escape && isFullScreen()) {
        setFullScreen(false);
        event->accept();
        return;
    }
    QVideoWidget::keyPressEvent(event);
}

void VideoSurface::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(event->globalPos());
    // An accepted event does not travel up to VideoPlayer, whose own handler would ask for the
    // menu a second time.
    event->accept();
}

VideoPlayer::VideoPlayer(const char* name, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    setAccessible(this, QStringLiteral("Video player"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_name = QLatin1String(name);
    m_stage = new QWidget(this);
    m_stage->setMinimumSize(160, 90);
    // A plain child widget does not paint its background by itself; without this the black palette
    // would not show.
    m_stage->setAutoFillBackground(true);
    QPalette dark = m_stage->palette();
    dark.setColor(QPalette::Window, Qt::black);
    m_stage->setPalette(dark);
    auto* stageLayout = new QVBoxLayout(m_stage);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stage, 1);

    auto* controls = new QHBoxLayout;
    m_playButton = new QPushButton(QStringLiteral("Play"), this);
    m_playButton->setObjectName(QLatin1String(name) + QStringLiteral("_Play"));
    m_playButton->setEnabled(false);
    m_seek = new QSlider(Qt::Horizontal, this);
    m_seek->setObjectName(QLatin1String(name) + QStringLiteral("_Seek"));
    setAccessible(m_seek, QStringLiteral("Position"));
    m_seek->setEnabled(false);
    m_time = new QLabel(QStringLiteral("0:00 / 0:00"), this);
    m_time->setObjectName(QLatin1String(name) + QStringLiteral("_Time"));
    setAccessible(m_time, QStringLiteral("Time"));
    auto* volumeLabel = new QLabel(QStringLiteral("Volume:"), this);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QLatin1String(name) + QStringLiteral("_Volume"));
    m_volume->setRange(0, 100);
    m_volume->setValue(80);
    m_volume->setMaximumWidth(120);
    volumeLabel->setBuddy(m_volume);
    controls->addWidget(m_playButton);
    controls->addWidget(m_seek, 1);
    controls->addWidget(m_time);
    controls->addWidget(volumeLabel);
    controls->addWidget(m_volume);
    layout->addLayout(controls);

    connect(m_playButton, &QPushButton::clicked, this, &VideoPlayer::togglePlay);
    // sliderMoved comes only from the user's dragging, so the setValue calls in showPosition do
    // not seek. The slider counts in milliseconds, as the player does.
    connect(m_seek, &QSlider::sliderMoved, this, [this](int position) {
        if (m_player)
            m_player->setPosition(position);
    });
    // Turns 0 to 100 into 0.0 to 1.0, so 80 gives 0.8. Before the first film the slider just keeps
    // the value, and ensurePlayer reads it.
    connect(m_volume, &QSlider::valueChanged, this, [this](int volume) {
        if (m_audio)
            m_audio->setVolume(volume / 100.0f);
    });
}

// Creates the media objects once; m_player being set marks them all as made. Later calls return at
// once, so the connections are not doubled.
void VideoPlayer::ensurePlayer()
{
    if (m_player)
        return;
    m_surface = new VideoSurface(m_stage);
    m_surface->setObjectName(m_name + QStringLiteral("_Video"));
    setAccessible(m_surface, QStringLiteral("Video"),
                  QStringLiteral("Double-click for full screen, Esc to leave it"));
    m_stage->layout()->addWidget(m_surface);
    connect(m_surface, &VideoSurface::menuRequested, this, &VideoPlayer::menuRequested);
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_audio->setVolume(m_volume->value() / 100.0f);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoOutput(m_surface);
    connect(m_player, &QMediaPlayer::positionChanged, this, &VideoPlayer::showPosition);
    connect(m_player, &QMediaPlayer::durationChanged, this, &VideoPlayer::showDuration);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                // Follows the player's state rather than the click, so the text is also right when
                // a film ends or is stopped from elsewhere.
                m_playButton->setText(state == QMediaPlayer::PlayingState ? QStringLiteral("Pause")
                                                                          : QStringLiteral("Play"));
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& text) {
                // The framework follows its first error with generic ones of its pipeline.
                if (error == QMediaPlayer::NoError || m_errorShown)
                    return;
                // One notice for each call of play, which lowers the flag again.
                m_errorShown = true;
                dialogs().notify(QStringLiteral("Video Player"), text);
            });
}

void VideoPlayer::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}

// Never returns null. The object belongs to this widget, and the play button and seek bar stay
// disabled until play() is called.
QMediaPlayer* VideoPlayer::player()
{
    ensurePlayer();
    return m_player;
}

void VideoPlayer::play(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    ensurePlayer();
    // A path written on Windows finds its file here too.
    const QString local = RecordFilePath(path.trimmed());
    // A text with "://" is taken as a URL, anything else as a file path. fromLocalFile keeps
    // characters such as "#" as part of the name, where parsing the path as a URL would cut it
    // there.
    const QUrl url =
        local.contains(QStringLiteral("://")) ? QUrl(local) : QUrl::fromLocalFile(local);
    // Lowered before the source is set, so that an error raised while setting it is already shown.
    m_errorShown = false;
    m_player->setSource(url);
    m_playButton->setEnabled(true);
    m_seek->setEnabled(true);
    m_player->play();
}

// Does not create the player, so stopping before the first film costs nothing.
void VideoPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

void VideoPlayer::togglePlay()
{
    if (!m_player)
        return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void VideoPlayer::showPosition(qint64 position)
{
    // While the user holds the handle, playback must not pull it away; the time text still moves
    // on.
    if (!m_seek->isSliderDown())
        m_seek->setValue(int(position));
    m_time->setText(clockText(position) + QStringLiteral(" / ") + clockText(m_player->duration()));
}

void VideoPlayer::showDuration(qint64 duration)
{
    // The range comes before the position, because a slider limits its value to its range: with
    // the old range a later position would be cut off. An int holds about 24 days of milliseconds.
    m_seek->setRange(0, int(duration));
    showPosition(m_player->position());
}

} // namespace duv
