/*
 * Keeps a fixed set of timed text lines packed from slot 0 upward. ShowAlert fills slots through
 * TakeLine, which takes no lock itself and relies on the caller holding it. Update ages the lines
 * and closes the gaps left by expired ones, and Snapshot hands out copies for drawing outside the
 * lock.
 */
#include "core/alert_list.h"

#include "core/text.h"

#include <cstdint>
#include <limits>

AlertLine::AlertLine() : durationMs(0), elapsedMs(0), active(false), shown(false), text{} {}

AlertList::AlertList(int32_t screenWidth, int32_t screenHeight)
    : x(static_cast<float>(screenWidth) * 0.5f),
      y(static_cast<float>(screenHeight) * 0.5f + 100.0f),
      lineHeight(16.0f)
{
}

void AlertList::TakeLine(AlertLine& line, const char* text, int32_t durationMs)
{
    TextCopy(line.text, text);
    line.durationMs = durationMs;
    line.elapsedMs = 0;
    line.active = true;
    // Makes the next Update add no time to this line.
    line.shown = false;
}

bool AlertList::ShowAlert(const char* text, int32_t durationMs, bool replace)
{
    YScopedLock hold(lock);
    if (replace) {
        TakeLine(lines[0], text, durationMs);
        return true;
    }
    for (AlertLine& line : lines) {
        if (!line.active) {
            TakeLine(line, text, durationMs);
            return true;
        }
    }
    for (int32_t i = 1; i < LineCount; ++i)
        lines[i - 1] = lines[i];
    TakeLine(lines[LineCount - 1], text, durationMs);
    return false;
}

void AlertList::ClearAlerts()
{
    YScopedLock hold(lock);
    for (AlertLine& line : lines)
        line = AlertLine();
}

int32_t AlertList::Update(uint32_t frameMs)
{
    YScopedLock hold(lock);
    const int64_t maxElapsed = std::numeric_limits<int32_t>::max();
    int32_t kept = 0;
    for (int32_t i = 0; i < LineCount; ++i) {
        AlertLine& line = lines[i];
        if (!line.active)
            continue;
        const int64_t added = line.shown ? frameMs : 0;
        line.shown = true;
        // Summed in 64 bits, so 2147483000 + 1000 is clamped to 2147483647 and does not wrap
        // negative.
        int64_t elapsed = static_cast<int64_t>(line.elapsedMs) + added;
        if (elapsed > maxElapsed)
            elapsed = maxElapsed;
        line.elapsedMs = static_cast<int32_t>(elapsed);
        // Leaving kept unchanged drops the line. If slot 1 of three expires, slot 2 is copied into
        // slot 1, kept ends at 2, and the last loop clears the stale slot 2.
        if (line.durationMs > 0 && line.elapsedMs >= line.durationMs)
            continue;
        if (kept != i)
            lines[kept] = line;
        ++kept;
    }
    for (int32_t i = kept; i < LineCount; ++i)
        lines[i] = AlertLine();
    return kept;
}

int32_t AlertList::Snapshot(AlertLine (&out)[LineCount]) const
{
    YScopedLock hold(lock);
    int32_t live = 0;
    for (int32_t i = 0; i < LineCount; ++i) {
        out[i] = lines[i];
        if (lines[i].active)
            ++live;
    }
    return live;
}
