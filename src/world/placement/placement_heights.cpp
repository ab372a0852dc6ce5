// The heights things stand on, the ground slope under an object and the
// object-above test.
#include "world/placement/placement_geometry.h"
#include "world/collision/transform_math.h"
#include "world/world.h"

#include <cfloat>
#include <cmath>

// Hands back the world's collision mesh sets and meshes for the object queries; GetSupportHeight
// and the segment tests both take them from here.
YCollisionMeshes PlacementGeometry(const YorvuWorld& world)
{
    return world.collisionGeometry;
}

// Only the two sector numbers matter: both positions keep their default coordinates. When `to` is
// one column after `from` in the same row, the result is (SectorSize, 0, 0).
YVector3 SectorOriginIn(int32_t from, int32_t to)
{
    YPosition origin;
    origin.sector = from;
    YPosition other;
    other.sector = to;
    return origin.SectorOffset(other);
}

// A point's coordinates in `to` are its coordinates in `from` less the origin of `to`, hence the
// negated translation. One column on, the box's x drops by SectorSize.
void MoveBoxToSector(YBoundingVolume& box, int32_t from, int32_t to)
{
    const YVector3 origin = SectorOriginIn(from, to);
    box.Translate(YVector3(-origin.x, -origin.y, -origin.z));
}

YSectorObjects* YorvuWorld::SlotObjects(int32_t slot)
{
    return slot >= 0 && slot < GridSlotCount ? &slotObjects[slot] : nullptr;
}

// The highest contact of a vertical segment with the slot's drawn sector
// objects and then item objects that lies above floor; floor when none.
static float HighestContact(YorvuWorld& world, int32_t slot, const YSegment& segment, float floor)
{
    // SlotObjects gives null for a slot outside the grid, so callers must check the range first,
    // as both standing height functions do.
    const YSectorObjects& objects = *world.SlotObjects(slot);
    const YCollisionMeshes geometry = PlacementGeometry(world);
    float best = floor;
    YVector3 contact, normal;
    // The callers run the segment from the top down, so the contact nearest its start is the
    // highest one in that list.
    if (FindNearestContactInList(objects.sectorObjectList, objects.sectorObjects, -1, geometry, segment, contact,
                                 normal) &&
        contact.y > best)
        best = contact.y;
    if (FindNearestContactInList(objects.itemObjectList, objects.itemObjects, -1, geometry, segment, contact,
                                 normal) &&
        contact.y > best)
        best = contact.y;
    return best;
}

float YorvuWorld::GetStandingHeight(int32_t slot, const YPosition& position)
{
    const float ground = GetGroundHeight(position);
    if (slot < 0 || slot >= GridSlotCount || sectors[slot] == nullptr)
        return ground;
    // The search starts relative to the player's y, not the given position's: with a heightValue
    // of 180 it begins 0.9 above it, and surfaces higher than that are not met.
    const float top = placementPlayer.position.y + placementPlayer.heightValue * 0.5f / 100.0f;
    YPosition local = position;
    local.Rebase(sectors[slot]->sectorIndex);
    // Ending 0.1 below the ground lets the segment cross surfaces that lie level with it.
    const YSegment segment(YVector3(local.x, top, local.z), YVector3(local.x, ground - 0.1f, local.z));
    return HighestContact(*this, slot, segment, ground);
}

float YorvuWorld::GetStandingHeightAt(int32_t slot, int32_t sectorIndex, float x, float z)
{
    const float ground = GetTerrainHeightXZ(sectorIndex, x, z);
    if (slot < 0 || slot >= GridSlotCount || sectors[slot] == nullptr)
        return ground;
    // Starts higher than GetStandingHeight does: a heightValue of 180 gives 2.7 above the player's
    // y.
    const float top = placementPlayer.position.y + placementPlayer.heightValue * 1.5f / 100.0f;
    const YVector3 origin = SectorOriginIn(sectorIndex, sectors[slot]->sectorIndex);
    const float lx = x - origin.x;
    const float lz = z - origin.z;
    const YSegment segment(YVector3(lx, top, lz), YVector3(lx, ground - 0.1f, lz));
    return HighestContact(*this, slot, segment, ground);
}

float YorvuWorld::GetSupportHeight(const YObject& object)
{
    // The slot is found by locking one sector at a time; each lock ends with its loop pass, so the
    // chosen sector is locked again for the search while the read lock stays held.
    YReadHold read(sectorsCS);
    int32_t slot = -1;
    for (int32_t i = 0; i < GridSlotCount && slot < 0; ++i) {
        if (sectors[i] == nullptr)
            continue;
        YSectorAccess access(*sectors[i], i);
        if (sectors[i]->sectorIndex == object.sector)
            slot = i;
    }
    if (slot < 0)
        return object.y;
    YSectorAccess access(*sectors[slot], slot);
    const YSectorObjects& objects = slotObjects[slot];
    // Starts below every real height so that any support counts. An object whose sector is not in
    // the grid gets its own y back instead.
    float height = -FLT_MAX;
    HighestSupportBelow(objects.itemObjectList, objects.itemObjects, object, PlacementGeometry(*this), height);
    return height;
}

// Reads the yaw from angles.y and writes the tilt into the others. A length above 1.0 sets only
// angles.x and leaves angles.z as it was.
void YorvuWorld::GetGroundSlopeAngles(int32_t slot, int32_t sectorIndex, float x, float z, YVector3& angles,
                                      float length)
{
    float s, c;
    ScalarSinCos(s, c, angles.y);
    // Ahead along the yaw, and at right angles to it.
    const float fx = s, fz = c;
    const float rx = c, rz = -s;
    auto height = [&](float px, float pz) { return GetStandingHeightAt(slot, sectorIndex, px, pz); };
    if (length > 1.0f) {
        const float base = height(x, z);
        bool first = true;
        // Samples ahead at 0.3 steps, for length 2.0 at about 2.0, 1.7, 1.4 and 1.1, and keeps the
        // smallest -a, the steepest climb. A rise of 1.0 at distance 2.0 gives about -0.46;
        // negative pitch points up.
        for (float t = length; t > 1.0f; t -= 0.3f) {
            const float a = std::atan((height(x + t * fx, z + t * fz) - base) / t);
            angles.x = first ? -a : std::min(angles.x, -a);
            first = false;
        }
        return;
    }
    // Compares heights 0.6 apart, centred on the point: a rise of 0.6 gives about -0.785, an
    // eighth of a turn upwards.
    angles.x = -std::atan((height(x + 0.3f * fx, z + 0.3f * fz) - height(x - 0.3f * fx, z - 0.3f * fz)) / 0.6f);
    angles.z = -std::atan((height(x - 0.3f * rx, z - 0.3f * rz) - height(x + 0.3f * rx, z + 0.3f * rz)) / 0.6f);
}

bool YorvuWorld::HasObjectAbove(const YObject& object)
{
    if (object.category != 2)
        return false;
    const int32_t slot = FindGridSlot(object.sector);
    if (slot < 0)
        return false;
    YReadHold read(sectorsCS);
    YorvuSector* sector = sectors[slot];
    if (sector == nullptr)
        return false;
    YSectorAccess access(*sector, slot);
    const YObjectTable& table = slotObjects[slot].itemObjects;
    YIdTablePosition walk;
    table.First(walk);
    YObject* const* entry = nullptr;
    while (table.Next(walk, entry)) {
        const YObject* other = *entry;
        if (other == nullptr || other == &object || !other->IsPlaced())
            continue;
        // Only a strictly higher object of kind 0 to 5 counts, with no limit on how far above it
        // is.
        if (!(object.y < other->y) || other->kind < 0 || other->kind >= 6)
            continue;
        const float dx = other->x - object.x;
        const float dz = other->z - object.z;
        // The origins must nearly coincide in plan: offsets of 0.03 in x and z give about 0.042
        // and count, however large the objects are.
        if (std::sqrt(dx * dx + dz * dz) < 0.05f)
            return true;
    }
    return false;
}
