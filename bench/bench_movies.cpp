// Speed of the movie page on a large catalogue, the same work at 1,000 and at 20,000 movies
// side by side in one run:
//
//   load "Movie.csv" into the table                     (for scale)
//   row click: form, related movies, actor report       goal: under 20 ms at 20,000
//   filter keystroke (one more letter typed)            goal: under 50 ms at 20,000
//
// The table is generated with realistic actors: four to six names per movie drawn from a pool
// of 8,000, so a well-known actor appears in a few dozen movies.
#include "media/movies/MovieTools.h"
#include "media/movies/MoviesPage.h"
#include "platform/Dialogs.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/RecordingHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace duv;
using namespace duv::movie;

namespace {

QTemporaryDir* g_dir = nullptr;

QString words(QRandomGenerator& rng, int n)
{
    static const QStringList pool = QStringLiteral(
        "the of and night river house star garden winter light stone city dream road silver "
        "music shadow ocean fire summer secret golden queen forest letter")
                                        .split(QLatin1Char(' '));
    QStringList picked;
    for (int i = 0; i < n; ++i)
        picked << pool.at(int(rng.bounded(pool.size())));
    return picked.join(QLatin1Char(' '));
}

// "Movie.csv" of the given size, made once.
QString movieFile(int movies)
{
    static std::map<int, QString> made;
    if (made.count(movies))
        return made[movies];
    static const QStringList first = QStringLiteral(
        "Ann Ben Cy Dee Eli Fay Gus Hal Ivy Jon Kim Lou Max Ned Oda Pia Quin Ray Sue Tom")
                                         .split(QLatin1Char(' '));
    QRandomGenerator rng(15);
    GridTable table(ColumnCount, 1);
    QList<QStringList> rows{QStringList{"#", "Movie Title", "Year", "Released", "Genre",
                                        "Director", "Actors", "Rating", "Runtime", "Plot",
                                        "Poster", "IMDb", "Writer", "MP4 Path", "Country",
                                        "Language", "Awards", "YouTube"}};
    for (int i = 1; i <= movies; ++i) {
        QStringList actors;
        const int count = 4 + int(rng.bounded(3));
        for (int a = 0; a < count; ++a) {
            const int id = int(rng.bounded(8000));
            actors << first.at(id % first.size()) + QStringLiteral(" Actor%1").arg(id);
        }
        rows << QStringList{QString::number(i), words(rng, 3), QString::number(1950 + i % 70),
                            "01 Jan 2000", "Drama", words(rng, 2), actors.join(", "), "PG",
                            "120 min", words(rng, 60), QStringLiteral("/media/posters/%1.jpg").arg(i),
                            QStringLiteral("tt%1").arg(i, 7, 10, QLatin1Char('0')), words(rng, 2),
                            QStringLiteral("/media/movies/%1.mp4").arg(i), "USA", "English",
                            words(rng, 4), ""};
    }
    table.replaceRows(std::move(rows), ColumnCount);
    const QString path = g_dir->filePath(QStringLiteral("Movie%1.csv").arg(movies));
    WriteTableFile(table, path, nullptr);
    made[movies] = path;
    return path;
}

void BM_LoadMovies(benchmark::State& state)
{
    const QString path = movieFile(int(state.range(0)));
    for (auto _ : state) {
        GridTable table(ColumnCount, 1);
        LoadTable(table, path);
        benchmark::DoNotOptimize(table.rowCount());
    }
}
BENCHMARK(BM_LoadMovies)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page over a loaded table, as the main window holds it.
struct Page
{
    explicit Page(int movies)
    {
        LoadTable(table, movieFile(movies));
        page = std::make_unique<MoviesPage>(table, serverRoot, QString(), host, &host.window);
    }
    test::RecordingHost host;
    GridTable table{ColumnCount, 1};
    QString serverRoot;
    std::unique_ptr<MoviesPage> page;
};

void BM_RowClick(benchmark::State& state)
{
    Page p(int(state.range(0)));
    const int rows = p.table.rowCount() - 1;
    int row = 1;
    // The first click after a change builds the actor index; a table edit makes it again.
    p.page->selectMovie(1, false);
    for (auto _ : state) {
        row = row % rows + 1;
        p.page->selectMovie(row, false);
    }
}
BENCHMARK(BM_RowClick)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RowClickAfterEdit(benchmark::State& state)
{
    Page p(int(state.range(0)));
    int row = 1;
    for (auto _ : state) {
        state.PauseTiming();
        p.table.setCell(row, ColActors, p.table.cell(row, ColActors));
        state.ResumeTiming();
        row = row % (p.table.rowCount() - 1) + 1;
        p.page->selectMovie(row, false);
    }
}
BENCHMARK(BM_RowClickAfterEdit)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterKeystroke(benchmark::State& state)
{
    Page p(int(state.range(0)));
    auto* search = p.page->findChild<QLineEdit*>(QStringLiteral("edtGridSearch"));
    int i = 0;
    for (auto _ : state) {
        // "s" then "si": a first letter over every row, then one that narrows it.
        search->setText(i++ % 2 ? QStringLiteral("si") : QStringLiteral("s"));
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConsoleDialogs quiet;
    Dialogs::install(&quiet);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
