/*
 * Builds and runs two application-modal windows for the movie page. TDetails is filled anew by
 * showMovie from a table row, so one window can serve many movies. MoviePicker is built for a
 * single movie, keeps a copy of its data for the play buttons and deletes itself when closed. It
 * does not pick the next movie itself but closes and emits pickAnother, which the page answers
 * with a new window. Both are centred on the primary screen.
 */
#include "media/movies/MovieWindows.h"

#include "media/movies/MovieTools.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "store/PictureLoader.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

using namespace movie;

namespace {

// Centres on the available area, which leaves out task bars. With 1920 x 1040 available, a 750 x
// 570 window goes to (585, 235). Without a screen the window stays where it is.
void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace

TDetails::TDetails(QWidget* parent)
    : SecondaryWindow(QStringLiteral("TDetails"), QStringLiteral("Movie Details"), parent)
{
    resize(527, 415);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    // Makes one value label under the given object name; its text can be selected with the mouse
    // for copying.
    const auto value = [this](const char* name) {
        auto* label = named(new QLabel(this), name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    m_title = value("lblDetailsTitle");
    m_year = value("lblDetailsYear");
    m_rated = value("lblDetailsRated");
    m_genre = value("lblDetailsGenre");
    m_director = value("lblDetailsDirector");
    m_actors = value("lblDetailsActors");
    m_actors->setWordWrap(true);
    form->addRow(QStringLiteral("Title:"), m_title);
    form->addRow(QStringLiteral("Year:"), m_year);
    form->addRow(QStringLiteral("Rated:"), m_rated);
    form->addRow(QStringLiteral("Genre:"), m_genre);
    form->addRow(QStringLiteral("Director:"), m_director);
    form->addRow(QStringLiteral("Actors:"), m_actors);
    m_plot = named(new QPlainTextEdit(this), "memDetailsPlot");
    m_plot->setReadOnly(true);
    m_plot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAccessible(m_plot, QStringLiteral("Plot"));
    form->addRow(m_plot);
    layout->addLayout(form, 1);
    m_poster = named(new QLabel(this), "imgDetailsPoster");
    setAccessible(m_poster, QStringLiteral("Poster"));
    m_poster->setFixedSize(200, 300);
    m_poster->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_poster);
}

// Fills the fields, then shows and raises the window, so it can be called again while the window
// is still open or after it was closed.
void TDetails::showMovie(const QStringList& row, const QString& posterPath)
{
    // value() gives an empty text for a column the row does not have, so a short row leaves
    // blanks.
    const auto cell = [&row](int column) { return row.value(column); };
    m_title->setText(cell(ColTitle));
    m_year->setText(cell(ColYear));
    m_rated->setText(cell(ColRating));
    m_genre->setText(cell(ColGenre));
    m_director->setText(cell(ColDirector));
    m_actors->setText(cell(ColActors));
    m_plot->setPlainText(cell(ColPlot));
    LoadPictureQuietly(m_poster, posterPath.trimmed());
    setWindowTitle(cell(ColTitle));
    centreOnScreen(this);
    show();
    raise();
}

// Closes on release of the left button when the event reaches the window itself; other buttons go
// on to the base class.
void TDetails::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        close();
    else
        SecondaryWindow::mouseReleaseEvent(event);
}

// The widgets take their texts once, here. m_movie is a copy because the page's PickedMovie is a
// local that is gone by the time a button is pressed.
MoviePicker::MoviePicker(const PickedMovie& movie, QWidget* parent)
    : QDialog(parent), m_movie(movie)
{
    setObjectName(QStringLiteral("MoviePicker"));
    // The page creates a picker for each draw and keeps no pointer to it, so the window has to
    // delete itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(movie.title);
    resize(750, 570);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(230, 235, 245));
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    auto* title = named(new QLabel(movie.title, this), "lblPickerTitle");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(20);
    title->setFont(bold);
    layout->addWidget(title);

    auto* middle = new QHBoxLayout;
    auto* poster = named(new QLabel(this), "imgPickerPoster");
    setAccessible(poster, QStringLiteral("Poster"));
    poster->setFixedSize(220, 330);
    // The picture is stretched to the fixed 220 x 330 whatever its own proportions are.
    poster->setScaledContents(true);
    // A bare file name lives in the poster folder.
    QString posterPath = movie.posterPath.trimmed();
    // "heat.jpg" becomes the poster folder + "/heat.jpg"; a text with either kind of slash is
    // taken as a path and left alone.
    if (!posterPath.isEmpty() && !posterPath.contains(QLatin1Char('\\')) &&
        !posterPath.contains(QLatin1Char('/')))
        posterPath = MoviePosterFolder() + QLatin1Char('/') + posterPath;
    // A missing or unreadable file gives a null image, and the label then stays blank.
    const QImage image = posterPath.isEmpty() ? QImage() : QImage(RecordFilePath(posterPath));
    if (!image.isNull())
        poster->setPixmap(QPixmap::fromImage(image));
    middle->addWidget(poster);
    auto* texts = new QVBoxLayout;
    auto* plot = named(new QPlainTextEdit(movie.plot, this), "memPickerPlot");
    plot->setReadOnly(true);
    plot->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setAccessible(plot, QStringLiteral("Plot"));
    texts->addWidget(plot, 1);
    auto* facts = named(new QPlainTextEdit(this), "memPickerFacts");
    facts->setReadOnly(true);
    setAccessible(facts, QStringLiteral("Movie facts"));
    facts->setPlainText(QStringList{
        QStringLiteral("Genre: ") + movie.genre, QStringLiteral("Director: ") + movie.director,
        QStringLiteral("Actors: ") + movie.actors, QStringLiteral("Runtime: ") + movie.runtime,
        QStringLiteral("Released: ") + movie.released,
        QStringLiteral("IMDb Rating: ") + movie.rating}
                            .join(QLatin1Char('\n')));
    texts->addWidget(facts, 1);
    middle->addLayout(texts, 1);
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    auto* trailer = named(new QPushButton(QStringLiteral("Play Trailer"), this), "btnPlayTrailer");
    auto* play = named(new QPushButton(QStringLiteral("Play Movie"), this), "btnPlayMovie");
    auto* no = named(new QPushButton(QStringLiteral("No"), this), "btnPickerNo");
    auto* again =
        named(new QPushButton(QStringLiteral("Pick Another Movie"), this), "btnPickAgain");
    for (QPushButton* b : {trailer, play, no, again})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(trailer, &QPushButton::clicked, this, &MoviePicker::playTrailer);
    connect(play, &QPushButton::clicked, this, &MoviePicker::playMovie);
    connect(no, &QPushButton::clicked, this, &QDialog::close);
    connect(again, &QPushButton::clicked, this, [this] {
        // Closing comes first so the old window is hidden before the page draws again. The
        // delete-on-close attribute deletes through deleteLater, so the object is still there to
        // emit the signal.
        close();
        Q_EMIT pickAnother();
    });
    centreOnScreen(this);
}

void MoviePicker::playTrailer()
{
    if (m_movie.trailer.trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("No trailer available."));
        return;
    }
    shell().openUrl(QUrl(m_movie.trailer.trimmed()));
}

// The window closes before the file is opened or the message appears. Its deletion is deferred, so
// m_movie can still be read in the rest of this call.
void MoviePicker::playMovie()
{
    close();
    const QString path = RecordFilePath(m_movie.video.trimmed());
    // The stored text is tested as well as the resolved path, so a movie without a video gets the
    // message and nothing is opened.
    if (!m_movie.video.trimmed().isEmpty() && QFileInfo(path).isFile())
        shell().openFile(path);
    else
        dialogs().showMessage(QStringLiteral("MP4 file not found: ") + m_movie.video);
}

} // namespace duv
