/*
 * Picks the benchmark size from an environment variable and writes each figure to standard output,
 * flushed so a later crash cannot lose it.
 */
#include "support/bench.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool BenchAtFullSize()
{
    const char* mode = std::getenv("YORVU_BENCH");
    return mode != nullptr && std::strcmp(mode, "full") == 0;
}

void BenchFigure(const std::string& name, const std::string& size, double value, const std::string& unit,
                 const std::string& goal)
{
    std::printf("bench: %s | %s | %.6g | %s | %s\n", name.c_str(), size.c_str(), value, unit.c_str(), goal.c_str());
    std::fflush(stdout);
}
