/*
 * Builds the 3 x 3 grid of sectors around the local player and answers height and contact queries
 * on it, next to small helpers for surface textures and creature boxes. CreateSectors takes the
 * locks and lets BuildGrid replace the slots. GetSurfaceHeight joins terrain, water and the
 * objects that SegmentHitsObjects finds in those slots.
 */
#include "world/world_init.h"

#include "core/text.h"
#include "entities/player.h"
#include "world/collision/geometry_ops.h"
#include "world/placement/placement_geometry.h"
#include "world/trees/forest_sector.h"
#include "world/world.h"
#include "world/world_constants.h"

#include <cstdio>

void AppendPaddedNumber(YTextShort& text, int32_t number)
{
    // Holds the longest 32-bit number, "-2147483648", with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%03d", number);
    text.Append(digits);
}

void SurfaceTextureName(YTextShort& text, int32_t season, int32_t surfaceId)
{
    // A season outside 0 to 3 takes "sp".
    static const char* const prefixes[4] = {"wi", "sp", "su", "fa"};
    text = prefixes[season >= 0 && season < 4 ? season : 1];
    AppendPaddedNumber(text, surfaceId);
}

uint8_t SurfaceMipAlpha(uint32_t level, uint32_t levels)
{
    if (levels < 2)
        return 255;
    // 255 x (1 - 1.6f m / (levels - 1)) in exact integer arithmetic: the
    // x87 precision a Direct3D device leaves would round a double to single.
    // 1.6f is 13421773 / 2^23 exactly.
    const int64_t denominator = static_cast<int64_t>(levels - 1) * 8388608;
    // With 9 levels, level 1 gives 203, as 1.6f lies just above 1.6 and the division rounds down.
    // Level 5 gives a numerator of -1 and so 0.
    const int64_t numerator = denominator - static_cast<int64_t>(13421773) * level;
    if (numerator <= 0)
        return 0;
    return static_cast<uint8_t>(255 * numerator / denominator);
}

int32_t TextureQualityLevel(int32_t textureDetail)
{
    if (textureDetail == 0)
        return 4;
    return textureDetail == 1 ? 2 : 1;
}

YBoundingVolume CreatureClassBox(float sizeX, float sizeY, float sizeZ, float scale)
{
    float halfX = sizeX * 0.5f;
    float halfY = sizeY * 0.5f;
    float halfZ = sizeZ * 0.5f;
    // Written as negations so that NaN fails too. One unusable size replaces all three.
    if (!(halfX > 0.0f) || !(halfY > 0.0f) || !(halfZ > 0.0f)) {
        halfX = DefaultCreatureHalfWidth;
        halfY = DefaultCreatureHalfHeight;
        halfZ = DefaultCreatureHalfWidth;
    }
    YBoundingVolume box;
    // The box stands on y = 0: the default one reaches from 0 to 2 at scale 1.
    box.SetFromPoints(YVector3(-halfX, 0.0f, -halfZ), YVector3(halfX, 2.0f * halfY, halfZ));
    box.Scale(scale);
    return box;
}

bool YorvuWorld::CreateSectors()
{
    if (player == nullptr)
        return true;
    ResetGridOrigin();
    // The new sectors' trees join the forest's list under the forest's lock.
    YForestHold forestHold(forest);
    // Taken after the forest's lock; keep this order, as taking two locks in different orders can
    // deadlock.
    YWriteHold hold(sectorsCS);
    BuildGrid();
    return true;
}

// Stores how far the player is into its cell: x = 700 with 512 units per sector gives 188.
void YorvuWorld::ResetGridOrigin()
{
    const int32_t a = cellsPerSector;
    const int32_t px = static_cast<int32_t>(player->position.x);
    const int32_t pz = static_cast<int32_t>(player->position.z);
    moveAccX = px - (px / a) * a;
    moveAccZ = pz - (pz / a) * a;
}

void YorvuWorld::BuildGrid()
{
    const int32_t a = cellsPerSector;
    const int32_t px = static_cast<int32_t>(player->position.x);
    const int32_t pz = static_cast<int32_t>(player->position.z);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t k = 3 * r + c;
            delete sectors[k];
            // A new sector starts without objects, trees or characters.
            slotObjects[k] = YSectorObjects();
            // For x = 700 and 512 units the columns start at 0, 512 and 1024, so the middle slot
            // holds the player.
            sectors[k] = new YorvuSector(a, (px / a - 1 + c) * a, (pz / a - 1 + r) * a,
                                         player->position.sector);
            LoadSector(k, false);
        }
    }
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        if (sectors[k]->gridSlot != k)
            sectors[k]->gridSlot = k;
    }
    // A separate pass, so that all slots hold their new sectors before any border is queued.
    for (int32_t k = 0; k < GridSlotCount; ++k)
        QueueBorderStrips(k);
    pendingSwap = 0;
    moveDirection = 4;
}

// Starts from the higher of ground and water. With objects, a segment 256 units straight up finds
// the lowest contact above that.
bool YorvuWorld::GetSurfaceHeight(float x, float z, float& height, bool withObjects)
{
    const int32_t sector = player != nullptr ? player->position.sector : 0;
    const float ground = GetTerrainHeightXZ(sector, x, z);
    const float waterLevel = GetWaterLevel(sector, x, z);
    height = ground > waterLevel ? ground : waterLevel;
    YVector3 hit;
    if (withObjects &&
        SegmentHitsObjects(sector, YSegment(YVector3(x, height, z), YVector3(x, height + 256.0f, z)), hit))
        height = hit.y;
    return true;
}

bool YorvuWorld::SegmentHitsObjects(int32_t sectorIndex, const YSegment& segment, YVector3& hit)
{
    bool found = false;
    float best = 0.0f;
    ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        // The segment in the slot sector's frame, the contact back in the
        // caller's.
        const YVector3 origin = SectorOriginIn(sectorIndex, sector.sectorIndex);
        const YSegment local(geometry::Sub(segment.start, origin), geometry::Sub(segment.end, origin));
        const YSectorObjects& objects = slotObjects[k];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            YVector3 contact, normal;
            if (!FindNearestObjectContact(local, *table, collisionGeometry, contact, normal))
                continue;
            // Shifting the frame keeps distances, so contacts from different sectors compare
            // directly.
            const float d = geometry::DistanceSquared(contact, local.start);
            if (found && !(d < best))
                continue;
            found = true;
            best = d;
            hit = geometry::Add(contact, origin);
        }
        return true;
    });
    return found;
}
