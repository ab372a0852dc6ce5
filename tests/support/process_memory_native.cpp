/*
 * Scans the text of /proc/self/status line by line for the resident and anonymous memory figures,
 * and succeeds only when both were found.
 */
#include "support/process_memory.h"

#include <cstdio>
#include <cstring>

namespace {

// A "Name:   N kB" line's bytes.
bool KilobyteLine(const char* line, const char* name, uint64_t& out)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(line, name, length) != 0)
        return false;
    unsigned long long kb = 0;
    if (std::sscanf(line + length, " %llu", &kb) != 1)
        return false;
    // A line "VmRSS:   2048 kB" gives 2048 * 1024 = 2097152.
    out = static_cast<uint64_t>(kb) * 1024u;
    return true;
}

} // namespace

bool SampleProcessMemory(ProcessMemory& out)
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr)
        return false;
    char line[256];
    bool rss = false;
    bool anon = false;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        // The call stands left of || so that a flag once set survives the lines that do not match.
        rss = KilobyteLine(line, "VmRSS:", out.workingSet) || rss;
        anon = KilobyteLine(line, "RssAnon:", out.privateBytes) || anon;
    }
    std::fclose(file);
    return rss && anon;
}
