#include "core/error_reporter.h"

#include <cstdio>
#include <cstring>

// Native builds have no message boxes or windows: the box goes to stderr.
void ShowReportBox(YWindowHandle, const char* text, const char* caption, YReportIcon)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

void DestroyOwnerWindow(YWindowHandle) {}

YTextLong SystemErrorText(uint32_t code) { return YTextLong(std::strerror(static_cast<int>(code))); }
