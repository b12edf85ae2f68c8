#pragma once
// The check of a fuzz target: a broken promise stops the run at once with its line, so the
// fuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string>

inline void checkAt(bool ok, int line, const std::string &detail = {})
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d %s\n", line, detail.c_str());
        std::abort();
    }
}
#define check(ok) checkAt((ok), __LINE__)
#define checkWhy(ok, why) checkAt((ok), __LINE__, (why))
