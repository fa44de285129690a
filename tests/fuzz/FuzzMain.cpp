// The libFuzzer executable of every reader; the environment variable DUV_FUZZ_TARGET names
// the reader (a name of FuzzTargets.cpp's list), so each gets its own run and corpus.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

int (*target)(const uint8_t*, size_t) = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* name = std::getenv("DUV_FUZZ_TARGET");
    for (const duv::fuzz::Target& t : duv::fuzz::targets())
        if (name && std::strcmp(name, t.name) == 0)
            target = t.run;
    if (!target) {
        std::fprintf(stderr, "DUV_FUZZ_TARGET names no reader:");
        for (const duv::fuzz::Target& t : duv::fuzz::targets())
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    // Keys, settings and scratch files go to temporary folders, never the real home.
    static const auto environment = std::make_unique<duv::test::TestEnvironment>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return target(data, size);
}
