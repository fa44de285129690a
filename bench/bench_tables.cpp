// Speed of the table files and of the search-as-you-type on a large table.
//
// One generated table of 100,000 rows by 20 columns, with commas, quotes, line breaks and
// accented letters in some cells, is written once; then loading, saving and narrowing down
// are timed. Python's csv module reading the same file is the yardstick for loading.
//
// Targets: loading at least twice Python's csv throughput, saving at least as fast as
// loading, and one keystroke of narrowing down under 50 ms.
#include "store/GridTable.h"
#include "store/TableFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace duv;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

QString g_tablePath;
QString g_savePath;
qint64 g_fileBytes = 0;

// A small deterministic generator, so every run times the same table.
struct Lcg
{
    quint64 state = 0x2545F4914F6CDD1DULL;
    quint32 next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
};

const char* const kWords[] = {"alpha",  "bravo",    "charlie", "delta",   "echo",    "foxtrot",
                              "golf",   "hotel",    "india",   "juliett", "kilo",    "lima",
                              "mike",   "november", "oscar",   "papa",    "quebec",  "romeo",
                              "sierra", "tango",    "uniform", "victor",  "whiskey", "xray",
                              "yankee", "zulu",     "Café",    "Zoë",     "crème",   "Ærø"};

QString words(Lcg& rng, int count)
{
    QString out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += u' ';
        out += QString::fromUtf8(kWords[rng.below(int(std::size(kWords)))]);
    }
    return out;
}

QString makeCell(Lcg& rng)
{
    const int kind = rng.below(100);
    if (kind < 55)
        return words(rng, 1 + rng.below(3));
    if (kind < 65)
        return QString::number(rng.below(1000000));
    if (kind < 70)
        return QStringLiteral("%1.%2 €")
            .arg(rng.below(1000))
            .arg(rng.below(100), 2, 10, QChar(u'0'));
    if (kind < 78)
        return QString();
    if (kind < 86)
        return words(rng, 1) + QStringLiteral(", ") + words(rng, 2);
    if (kind < 92)
        return words(rng, 1) + QStringLiteral(" \"") + words(rng, 1) + QStringLiteral("\" ") +
               words(rng, 1);
    if (kind < 97)
        return words(rng, 2) + QStringLiteral("\r\n") + words(rng, 3);
    return QStringLiteral("\"") + words(rng, 1) + QStringLiteral("\", ") + words(rng, 2);
}

void buildTable(GridTable& table)
{
    Lcg rng;
    QList<QStringList> rows;
    rows.reserve(kRows + 1);
    QStringList header;
    for (int c = 0; c < kColumns; ++c)
        header << QStringLiteral("Column %1").arg(c + 1);
    rows << header;
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        row.reserve(kColumns);
        for (int c = 0; c < kColumns; ++c)
            row << makeCell(rng);
        rows << row;
    }
    table.replaceRows(std::move(rows), kColumns);
}

GridTable& sharedTable()
{
    static GridTable table(kColumns);
    return table;
}

// Loads into a new table. With `kept`, the previous table goes only once the next one is
// loaded, as the yardstick's `rows = list(...)` does; without, it goes first, and glibc hands
// the freed memory back to the system, so every load pays for fresh pages again.
void loadOnce(std::unique_ptr<GridTable>& previous, bool kept)
{
    if (!kept)
        previous.reset();
    auto table = std::make_unique<GridTable>(kColumns);
    if (LoadTable(*table, g_tablePath) != LoadResult::Loaded)
        std::fprintf(stderr, "load failed\n");
    previous = std::move(table);
}

void BM_LoadTable(benchmark::State& state)
{
    std::unique_ptr<GridTable> previous;
    for (auto _ : state)
        loadOnce(previous, state.range(0) != 0);
    state.SetBytesProcessed(state.iterations() * g_fileBytes);
}

void BM_SaveTable(benchmark::State& state)
{
    const GridTable& table = sharedTable();
    QString error;
    for (auto _ : state)
        if (!WriteTableFile(table, g_savePath, &error))
            state.SkipWithError(qPrintable(error));
    state.SetBytesProcessed(state.iterations() * g_fileBytes);
}

// A new search text that is no extension of the previous one: every row is tested. The text
// matches nothing, so every cell of every row is searched.
void BM_NarrowDownFresh(benchmark::State& state)
{
    GridTable& table = sharedTable();
    const QString texts[] = {QStringLiteral("zqx"), QStringLiteral("qzx")};
    int i = 0;
    for (auto _ : state)
        table.narrowDown(texts[i++ % 2]);
    table.narrowDown(QString());
}

// One more letter typed: only the rows still shown are tested again.
void BM_NarrowDownRefine(benchmark::State& state)
{
    GridTable& table = sharedTable();
    for (auto _ : state) {
        state.PauseTiming();
        table.narrowDown(QString());
        table.narrowDown(QStringLiteral("e"));
        state.ResumeTiming();
        table.narrowDown(QStringLiteral("ec"));
    }
    table.narrowDown(QString());
}

BENCHMARK(BM_LoadTable)
    ->ArgName("kept")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NarrowDownFresh)->Unit(benchmark::kMillisecond);
// Its set-up costs as much as the keystroke, so a fixed count keeps the run short.
BENCHMARK(BM_NarrowDownRefine)->Unit(benchmark::kMillisecond)->Iterations(20);

// The best of several runs, in seconds: other work on the machine only ever adds time, so
// the best run is the fairest comparison with the yardstick, which is timed the same way.
template <typename Setup, typename Work> double bestSeconds(int runs, Setup&& setup, Work&& work)
{
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        setup();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = best < 0 ? elapsed.count() : std::min(best, elapsed.count());
    }
    return best;
}

// Best time of Python's csv.reader over the file, in seconds; negative on failure.
double pythonCsvSeconds(const QString& path)
{
    static const char* const script = R"(
import csv, sys, time
best = None
for _ in range(5):
    start = time.perf_counter()
    with open(sys.argv[1], newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print(len(rows))
print(best)
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), path});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", python.readAllStandardError().constData());
        return -1;
    }
    const QStringList lines =
        QString::fromLatin1(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2 || lines[0].toInt() != kRows + 1) {
        std::fprintf(stderr, "python3 read an unexpected number of rows: %s\n",
                     qPrintable(lines.value(0)));
        return -1;
    }
    return lines[1].toDouble();
}

double megabytesPerSecond(double seconds)
{
    return seconds > 0 ? double(g_fileBytes) / 1e6 / seconds : 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    g_tablePath = dir.filePath(QStringLiteral("Table.csv"));
    g_savePath = dir.filePath(QStringLiteral("Saved.csv"));
    buildTable(sharedTable());
    QString error;
    if (!WriteTableFile(sharedTable(), g_tablePath, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    g_fileBytes = QFileInfo(g_tablePath).size();
    std::printf("Table: %d rows x %d columns, %.1f MB\n", kRows + 1, kColumns,
                double(g_fileBytes) / 1e6);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The summary: best of five runs each, the yardstick included.
    auto nothing = [] {};
    std::unique_ptr<GridTable> previous;
    const double load = bestSeconds(5, nothing, [&previous] { loadOnce(previous, true); });
    const double loadDropped = bestSeconds(5, nothing, [&previous] { loadOnce(previous, false); });
    previous.reset();
    const double save =
        bestSeconds(5, nothing, [] { WriteTableFile(sharedTable(), g_savePath, nullptr); });
    GridTable& table = sharedTable();
    const double fresh = bestSeconds(
        5, [&table] { table.narrowDown(QStringLiteral("qzx")); },
        [&table] { table.narrowDown(QStringLiteral("zqx")); });
    const double refine = bestSeconds(
        5,
        [&table] {
            table.narrowDown(QString());
            table.narrowDown(QStringLiteral("e"));
        },
        [&table] { table.narrowDown(QStringLiteral("ec")); });
    table.narrowDown(QString());
    const double python = pythonCsvSeconds(g_tablePath);

    bool missed = false;
    auto verdict = [&missed](bool ran, bool ok) {
        if (!ran)
            return "not run";
        missed = missed || !ok;
        return ok ? "met" : "MISSED";
    };
    std::printf("\nSummary, best of 5 runs each (MB = 10^6 bytes)\n");
    std::printf("  Python csv.reader   %8.1f MB/s\n", megabytesPerSecond(python));
    std::printf("  LoadTable           %8.1f MB/s  = %.2f x Python (target >= 2): %s\n",
                megabytesPerSecond(load), python > 0 && load > 0 ? python / load : 0.0,
                verdict(load > 0 && python > 0, load > 0 && python / load >= 2));
    std::printf("    previous table dropped first: %.1f MB/s = %.2f x Python (fresh pages)\n",
                megabytesPerSecond(loadDropped),
                python > 0 && loadDropped > 0 ? python / loadDropped : 0.0);
    std::printf("  SaveTable           %8.1f MB/s  (target >= LoadTable): %s\n",
                megabytesPerSecond(save), verdict(save > 0 && load > 0, save <= load));
    std::printf("  narrow down, fresh  %8.1f ms    (target < 50): %s\n", fresh * 1e3,
                verdict(fresh > 0, fresh < 0.050));
    std::printf("  narrow down, refine %8.1f ms    (target < 50): %s\n", refine * 1e3,
                verdict(refine > 0, refine < 0.050));
    return missed ? 1 : 0;
}
