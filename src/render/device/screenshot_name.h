// Names of saved screenshots. Platform-free.
#pragma once

#include "core/text.h"

#include <cstdint>

// The screenshot command's name for a moment: "Screenshots\\Screenshot_",
// year, month and day, then "_" before each of hour, minute and second, all
// in decimal without leading zeros, and ".bmp". Two moments can share a
// name (1 Nov and 11 Jan; one second): FreeScreenshotName keeps both.
YTextLong ScreenshotFileName(int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute, int32_t second);

// The name with its extension replaced by ".png".
YTextLong ScreenshotPngName(const char* fileName);

// The name itself when no file has it, else the first of name_2, name_3, ...
// (before the extension) that is free; exists answers for a name. Gives up
// after 999 tries with the last name tried.
YTextLong FreeScreenshotName(const char* fileName, bool (*exists)(const char* name));
