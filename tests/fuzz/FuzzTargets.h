#pragma once
// The readers of everything that comes from outside (files of the data root, files the user
// imports, FTP listings), each as one entry that takes arbitrary bytes. A reader must never
// crash, and where reading and writing are meant to round trip, what was written must read
// back the same; a broken promise stops the process with a message (qFatal), so libFuzzer and
// the regression test report it alike.
//
// Each entry runs under libFuzzer (tests/fuzz/FuzzMain.cpp, built by scripts/fuzz) and over
// the kept inputs in the normal test run (tests/tst_fuzzregressions.cpp). Readers that take a
// path read a file in a scratch folder of the process.
#include <cstddef>
#include <cstdint>
#include <span>

namespace duv::fuzz {

int fuzzTables(const uint8_t* data, size_t size);
int fuzzToDo(const uint8_t* data, size_t size);
int fuzzIni(const uint8_t* data, size_t size);
int fuzzICalendar(const uint8_t* data, size_t size);
int fuzzCommaText(const uint8_t* data, size_t size);
int fuzzLists(const uint8_t* data, size_t size);
int fuzzHolidays(const uint8_t* data, size_t size);
int fuzzSecrets(const uint8_t* data, size_t size);
int fuzzTextDecoding(const uint8_t* data, size_t size);
int fuzzFtpNames(const uint8_t* data, size_t size);

struct Target
{
    const char* name; // the folder of its seeds and regressions
    int (*run)(const uint8_t*, size_t);
};

std::span<const Target> targets();

} // namespace duv::fuzz
