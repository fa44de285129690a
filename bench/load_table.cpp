// One load of one table file, as the program pays for it at start: a fresh process, cold
// allocator, every page of memory new. bench/load.py runs it beside other readers of the same
// file and measures its time and peak memory from outside; it prints its own load time too.
//   load_table FILE COLUMNS
#include "store/GridTable.h"
#include "store/TableFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: load_table FILE COLUMNS\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    // The program keeps its tables until it closes; freeing 100,000 rows at exit is no part
    // of a load, so the table is left to the process's end.
    auto& table = *new duv::GridTable(std::atoi(argv[2]));
    QString error;
    if (duv::LoadTable(table, QString::fromLocal8Bit(argv[1]), &error) != duv::LoadResult::Loaded) {
        std::fprintf(stderr, "not loaded: %s\n", qPrintable(error));
        return 1;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    std::printf("%d rows %d columns in %.3f s\n", table.rowCount(), table.columnCount(),
                took.count());
    return 0;
}
