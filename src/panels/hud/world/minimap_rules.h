// The minimap's arithmetic and texts: which four zone bitmaps surround the
// player and how far each is shifted inside the map square, and the
// territory, owner, position, time and date lines.
#pragma once

#include "core/text.h"

#include <cstdint>

constexpr int32_t MinimapZonesPerRow = 40;
constexpr float MinimapHalfZone = 512.0f;
constexpr float MinimapZone = 1024.0f;

struct MinimapTile {
    int32_t zone;
    int32_t dx;
    int32_t dy;
};

// The four tiles in image order for the player at (x, z) inside zone, with
// a map square of side pixels (256 x scale).
void MinimapTiles(int32_t zone, float x, float z, float side, MinimapTile (&tiles)[4]);

// territory + " Danger Level: ..." (levels 0-5) + the revenant warning
// (count not 0, account level 7 or more); cut at 63.
YTextShort TerritoryLine(const YTextShort& territory, int32_t danger, int32_t revenants, int32_t accountLevel);
// owner + " (Home)" for relation 1, " (Allied)" for 2; cut at 63.
YTextShort OwnerLine(const YTextShort& owner, int32_t relation);
// "Zone: Z / Pos X: x / Pos Z: z", with the raw sector, x and z and the
// bearing for a game master; cut at 63.
YTextShort PositionLine(int32_t zone, float x, float z, bool gameMaster, int32_t rawSector, float rawX, float rawZ,
                        float yaw);
// "9:05": the hour unpadded, the minute padded.
YTextShort GameTimeText(int32_t hour, int32_t minute);
// "month day year" with the year counted from 1970.
YTextShort GameDateText(int32_t month, int32_t day, int32_t yearFrom1970);
