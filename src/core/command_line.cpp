/*
 * Looks for a switch by cutting the command line at spaces and tabs and comparing whole words, so
 * "-OFFLINE" matches "-offline" but "-offline2" does not. Quotes get no special treatment.
 */
#include "core/command_line.h"

#include <cctype>
#include <cstring>

bool HasCommandSwitch(const char* commandLine, const char* name)
{
    if (commandLine == nullptr || name == nullptr || *name == '\0')
        return false;
    const size_t length = std::strlen(name);
    const char* p = commandLine;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t')
            ++p;
        // p already stands past this word, so continuing moves on to the next one.
        if (static_cast<size_t>(p - start) != length)
            continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i)
            same = std::tolower(static_cast<unsigned char>(start[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same)
            return true;
    }
    return false;
}
