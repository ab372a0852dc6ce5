/*
 * Computes the minimap's tile placement and formats its text lines from plain values, without
 * touching the engine or the interface. MinimapTiles picks a two by two block of zones from the
 * half of the zone the player stands in, then derives the pixel offsets from the distance to the
 * zone's middle. The text functions build their line in a local buffer or copy and return it, so
 * nothing is kept between calls.
 */
#include "panels/hud/world/minimap_rules.h"

#include <cmath>
#include <cstdio>

void MinimapTiles(int32_t zone, float x, float z, float side, MinimapTile (&tiles)[4])
{
    // In the eastern half the block is this zone and its eastern neighbour, otherwise the western
    // neighbour and this zone; z picks the rows likewise, the higher row first.
    const int32_t west = x >= MinimapHalfZone ? zone : zone - 1;
    const int32_t east = west + 1;
    if (z >= MinimapHalfZone) {
        tiles[0].zone = west + MinimapZonesPerRow;
        tiles[1].zone = east + MinimapZonesPerRow;
        tiles[2].zone = west;
        tiles[3].zone = east;
    } else {
        tiles[0].zone = west;
        tiles[1].zone = east;
        tiles[2].zone = west - MinimapZonesPerRow;
        tiles[3].zone = east - MinimapZonesPerRow;
    }
    const float fx = (MinimapHalfZone - x) / MinimapZone * side;
    const float fz = (MinimapHalfZone - z) / MinimapZone * side;
    float a = std::floor(fx);
    float b = std::floor(fz);
    // With side 256, x = 768 gives fx = -64 and a = 64, so the columns get 64 and -192; x = 256
    // gives 192 and -64.
    a = fx > 0.0f ? side - a : -a;
    // The rows run from high z to low, so the wrap is on the other sign: z = 768 gives 192 and
    // -64.
    if (fz < 0.0f)
        b += side;
    const float dx[4] = {a, a - side, a, a - side};
    const float dy[4] = {b, b, b - side, b - side};
    for (int32_t i = 0; i < 4; ++i) {
        tiles[i].dx = static_cast<int32_t>(dx[i]);
        tiles[i].dy = static_cast<int32_t>(dy[i]);
    }
}

YTextShort TerritoryLine(const YTextShort& territory, int32_t danger, int32_t revenants, int32_t accountLevel)
{
    static const char* const levels[] = {" Danger Level: Unknown", " Danger Level: None", " Danger Level: Low",
                                         " Danger Level: Medium", " Danger Level: High", " Danger Level: Extreme"};
    YTextShort line(territory);
    if (danger >= 0 && danger <= 5)
        line.Append(levels[danger]);
    if (revenants != 0 && accountLevel >= 7) {
        line.Append(" Warning: ");
        line.AppendInt(revenants);
        line.Append(" Revenants");
    }
    return line;
}

YTextShort OwnerLine(const YTextShort& owner, int32_t relation)
{
    YTextShort line(owner);
    if (relation == 1)
        line.Append(" (Home)");
    else if (relation == 2)
        line.Append(" (Allied)");
    return line;
}

YTextShort PositionLine(int32_t zone, float x, float z, bool gameMaster, int32_t rawSector, float rawX, float rawZ,
                        float yaw)
{
    char text[256];
    int n = std::snprintf(text, sizeof text, "Zone: %d / Pos X: %.2f / Pos Z: %.2f", zone, x, z);
    // The tail is written at n, which lies inside the buffer only if the first call neither failed
    // nor was cut.
    if (gameMaster && n > 0 && static_cast<size_t>(n) < sizeof text)
        std::snprintf(text + n, sizeof text - static_cast<size_t>(n), " (%d %.2f %.2f) Bearing: %.2f", rawSector,
                      rawX, rawZ, yaw);
    return YTextShort(text);
}

YTextShort GameTimeText(int32_t hour, int32_t minute)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%s%d", hour, minute < 10 ? "0" : "", minute);
    return YTextShort(text);
}

YTextShort GameDateText(int32_t month, int32_t day, int32_t yearFrom1970)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d %d %d", month, day, yearFrom1970 + 1970);
    return YTextShort(text);
}
