#pragma once
// The movie page's own windows: the details window of a double-clicked movie and the random
// movie picker.
#include "services/SecondaryWindow.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace duv {

// "Movie Details": title, year, rating, genre, director, actors, the plot and the poster of
// one movie; a click anywhere on it closes it.
class TDetails : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TDetails(QWidget* parent = nullptr);

    // Columns 1 to 17 of the movie's row; the poster from the given path when it exists.
    void showMovie(const QStringList& row, const QString& posterPath);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_year;
    QLabel* m_rated;
    QLabel* m_genre;
    QLabel* m_director;
    QLabel* m_actors;
    QPlainTextEdit* m_plot;
    QLabel* m_poster;
};

// What the picker shows of the picked movie.
struct PickedMovie
{
    QString title, plot, genre, director, actors, runtime, released, rating;
    QString posterPath, trailer, video;
};

// The "Random Movie Picker" window; closes itself for "Play Movie", "No" and "Pick Another
// Movie", which it reports with pickAnother.
class MoviePicker : public QDialog
{
    Q_OBJECT
public:
    explicit MoviePicker(const PickedMovie& movie, QWidget* parent = nullptr);

Q_SIGNALS:
    void pickAnother();

private:
    void playTrailer();
    void playMovie();

    PickedMovie m_movie;
};

} // namespace duv
