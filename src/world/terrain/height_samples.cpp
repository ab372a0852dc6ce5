// Heights of a batch of points in the local player's sector.
#include "world/world.h"

void YorvuWorld::SampleHeights(YVector3* points, int32_t count, int32_t slot, bool groundOnly)
{
    if (points == nullptr || count <= 0)
        return;
    YReadHold read(sectorsCS);
    YorvuSector* sector = slot >= 0 && slot < GridSlotCount ? sectors[slot] : nullptr;
    const int32_t playerSector = placementPlayer.position.sector;
    auto sample = [&] {
        for (int32_t i = 0; i < count; ++i) {
            YPosition position;
            position.sector = playerSector;
            position.x = points[i].x;
            position.z = points[i].z;
            if (groundOnly) {
                points[i].y = GetTerrainHeight(position);
                continue;
            }
            // Carried into the sector the point lies in, so that points past
            // the edge of the player's sector read the neighbour's cells.
            NormalizePosition(position.sector, position.x, position.z);
            points[i].y = GetStandingHeight(slot, position);
        }
    };
    if (sector == nullptr) {
        // No slot sector to lock: GetStandingHeight gives the ground alone.
        sample();
        return;
    }
    YSectorAccess access(*sector, slot);
    sample();
}
