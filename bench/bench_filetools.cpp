// Speed of the file tools on large trees, each against the standard tool doing the same work
// in the same run:
//
//   two-way sync of two trees of 50,000 files where nothing changed
//       vs. rsync -a --dry-run A/ B/ (one way)          goal: within 2x
//   file search over 200,000 files with subfolders, mask "*.txt"
//       vs. find ROOT -name '*.txt'                      goal: within 1.5x
//
// The trees are made once in a temporary folder (empty files, B a time-keeping copy of A);
// every measurement runs on a warm cache and is timed by the wall clock, as the other tools
// run in processes of their own.
#include "filetools/FileSearch.h"
#include "filetools/TwoWaySync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace duv;

namespace {

constexpr int kTopFolders = 50;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100; // 50 x 10 x 100 = 50,000 files per sync tree

QTemporaryDir* g_dir = nullptr;
QString g_a;
QString g_b;
QString g_searchRoot; // A, B and two more trees like them: 200,000 files

const char* const kExtensions[] = {".txt", ".jpg", ".dat", ".html"};

void makeTree(const QString& root)
{
    const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    for (int top = 0; top < kTopFolders; ++top) {
        for (int sub = 0; sub < kSubFolders; ++sub) {
            const QString folder = QStringLiteral("%1/dir%2/sub%3").arg(root).arg(top).arg(sub);
            QDir().mkpath(folder);
            const QByteArray base = QFile::encodeName(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                const std::string path =
                    base.toStdString() + "/file" + std::to_string(i) + kExtensions[i % 4];
                const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd >= 0) {
                    futimens(fd, times);
                    close(fd);
                }
            }
        }
    }
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

void setUp()
{
    g_dir = new QTemporaryDir;
    g_searchRoot = g_dir->filePath(QStringLiteral("search"));
    g_a = g_searchRoot + QStringLiteral("/A");
    g_b = g_searchRoot + QStringLiteral("/B");
    std::fprintf(stderr, "Making the trees in %s ...\n", qPrintable(g_dir->path()));
    makeTree(g_a);
    // cp -a keeps the times: B is A with nothing changed.
    run(QStringLiteral("cp"), {QStringLiteral("-a"), g_a, g_b});
    makeTree(g_searchRoot + QStringLiteral("/C"));
    makeTree(g_searchRoot + QStringLiteral("/D"));
}

void BM_TwoWaySyncNoChange(benchmark::State& state)
{
    int lines = 0;
    int copied = 0;
    for (auto _ : state) {
        TwoWaySync sync([&](const QString&) { ++lines; });
        sync.run(g_a, g_b);
        copied += sync.copied();
    }
    if (copied != 0)
        state.SkipWithError("the trees differ");
}
BENCHMARK(BM_TwoWaySyncNoChange)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_RsyncDryRun(benchmark::State& state)
{
    const QString rsync = QStandardPaths::findExecutable(QStringLiteral("rsync"));
    if (rsync.isEmpty()) {
        state.SkipWithError("rsync is not installed");
        return;
    }
    for (auto _ : state) {
        if (!run(rsync, {QStringLiteral("-a"), QStringLiteral("--dry-run"), g_a + QLatin1Char('/'),
                         g_b + QLatin1Char('/')}))
            state.SkipWithError("rsync failed");
    }
}
BENCHMARK(BM_RsyncDryRun)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FileSearch(benchmark::State& state)
{
    qsizetype hits = 0;
    for (auto _ : state) {
        QStringList found;
        FileSearch::run(g_searchRoot, QStringLiteral("*.txt"), true,
                        [&](const QString& path) { found.append(path); });
        hits = found.size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FileSearch)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FindName(benchmark::State& state)
{
    for (auto _ : state) {
        if (!run(QStringLiteral("find"),
                 {g_searchRoot, QStringLiteral("-name"), QStringLiteral("*.txt")}))
            state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_FindName)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Prints as usual and keeps each benchmark's time for the comparison at the end.
class Recorder : public benchmark::ConsoleReporter
{
public:
    Recorder() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, double> realMs;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred) {
                const std::string name = r.benchmark_name();
                realMs[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

void compare(const Recorder& recorder, const char* ours, const char* theirs, double goal)
{
    const auto a = recorder.realMs.find(ours);
    const auto b = recorder.realMs.find(theirs);
    if (a == recorder.realMs.end() || b == recorder.realMs.end())
        return;
    const double ratio = a->second / b->second;
    std::printf("%-24s %8.1f ms  vs %-16s %8.1f ms  ratio %.2f (goal <= %.1f) %s\n", ours,
                a->second, theirs, b->second, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\n");
    compare(recorder, "BM_TwoWaySyncNoChange", "BM_RsyncDryRun", 2.0);
    compare(recorder, "BM_FileSearch", "BM_FindName", 1.5);
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
