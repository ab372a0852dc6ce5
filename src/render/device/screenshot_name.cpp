/*
 * Builds screenshot names as text and never touches the disk itself; whether a name is taken is
 * asked through the caller's callback. Extension and number changes split the path, edit one part
 * and join it again, so the folder is kept.
 */
#include "render/device/screenshot_name.h"

#include <cstdio>

YTextLong ScreenshotFileName(int32_t year, int32_t month, int32_t day, int32_t hour,
                             int32_t minute, int32_t second)
{
    char digits[64];
    // 5 January 2024 at 09:03:07 gives "202415_9_3_7".
    std::snprintf(digits, sizeof digits, "%d%d%d_%d_%d_%d", static_cast<int>(year),
                  static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                  static_cast<int>(minute), static_cast<int>(second));
    YTextLong name("Screenshots\\");
    name.Append("Screenshot_");
    name.Append(digits);
    name.Append(".bmp");
    return name;
}

YTextLong ScreenshotPngName(const char* fileName)
{
    YSplitPath parts;
    SplitPath(fileName, parts);
    TextCopy(parts.extension, ".png");
    YTextLong joined;
    MakePath(parts, joined);
    return joined;
}

YTextLong FreeScreenshotName(const char* fileName, bool (*exists)(const char* name))
{
    YTextLong name(fileName);
    // Without a callback the name counts as free.
    if (exists == nullptr || !exists(name))
        return name;
    YSplitPath parts;
    SplitPath(fileName, parts);
    // Copied because the loop overwrites parts.fileName; building on that would give "name_2_3"
    // instead of "name_3".
    const YTextLong baseName(parts.fileName);
    for (int32_t n = 2; n <= 1000; ++n) {
        YTextLong numbered(baseName);
        numbered.Append("_");
        numbered.AppendInt(n);
        TextCopy(parts.fileName, numbered.c_str());
        MakePath(parts, name);
        if (!exists(name))
            break;
    }
    return name;
}
