// The support rule of one construction site: five short vertical probes,
// tested against the player's own pieces that may carry the site and
// against the ground, decided by the site's category.
#include "world/world.h"

#include "core/math/segment.h"
#include "entities/construction/reseat_rules.h"
#include "entities/player.h"
#include "world/collision/object_collision.h"
#include "world/placement/category_rules.h"
#include "world/placement/placement_geometry.h"

namespace {

// Half the probe's length and the ground's tolerance.
constexpr float ProbeReach = 0.1f;
constexpr float GroundTolerance = 0.05f;
// The tolerance of the placement boxes' overlap.
constexpr float BoxTolerance = 0.05f;

struct Probe {
    float x = 0.0f;
    float z = 0.0f;
    int32_t code = SupportNone;
};

// Runs from 0.1 above y down to 0.1 below it, so y 5.0 gives 5.1 to 4.9. Only x and z take the
// shift; the height is used as it is.
YSegment ProbeSegment(const Probe& probe, float y, const YVector3& shift)
{
    return YSegment(YVector3(probe.x + shift.x, y + ProbeReach, probe.z + shift.z),
                    YVector3(probe.x + shift.x, y - ProbeReach, probe.z + shift.z));
}

}  // namespace

// Slots out of range or without a sector give false, so ReseatSite can ask for all nine without a
// test of its own.
bool YorvuWorld::SectorMayHoldSupport(const YObject& object, int32_t slot) const
{
    if (slot < 0 || slot >= GridSlotCount || sectors[slot] == nullptr)
        return false;
    const float side = static_cast<float>(cellSize) * static_cast<float>(cellsPerSector);
    // The leading :: picks the free function of the reseat rules; without it the name would mean
    // this member.
    return ::SectorMayHoldSupport(object.sector, object.x, object.z, sectors[slot]->sectorIndex, side, worldWidth);
}

// Reads the supportCandidates lists, so the caller must have filled them and must hold the sector
// locks, as both re-checks do. The site itself is not changed: the state is returned and the
// caller stores it.
int32_t YorvuWorld::ReseatSite(const YObject& object)
{
    const int32_t category = object.category;
    const int32_t quadrant = YawQuadrant(object.yaw);
    bool on[CornerCount];
    CornerSwitches(category, quadrant, on);

    // The corners inside the world placement box, inset by the margin.
    const YBoundingVolume& place = object.volumes[5];
    // The inset moves the probes inwards from the box's corners: a box from x 10 to 14 is probed
    // at 10.1 and 13.9, or at 10.25 and 13.75 for category 11.
    const float m = category == 11 ? 0.25f : 0.1f;
    Probe centre;
    centre.x = object.x;
    centre.z = object.z;
    Probe corners[CornerCount];
    corners[CornerA].x = place.minimum.x + m;
    corners[CornerA].z = place.maximum.z - m;
    corners[CornerB].x = place.maximum.x - m;
    corners[CornerB].z = place.maximum.z - m;
    corners[CornerC].x = place.minimum.x + m;
    corners[CornerC].z = place.minimum.z + m;
    corners[CornerD].x = place.maximum.x - m;
    corners[CornerD].z = place.minimum.z + m;

    const int32_t ownerId = player != nullptr ? static_cast<int32_t>(player->id) : 0;
    const YCollisionMeshes geometry = collisionGeometry;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        if (!SectorMayHoldSupport(object, k))
            continue;
        const YSectorObjects& objects = slotObjects[k];
        for (uint32_t id : objects.supportCandidates) {
            YObject* const* entry = objects.itemObjects.Find(static_cast<int32_t>(id));
            if (entry == nullptr || *entry == nullptr)
                continue;
            const YObject& other = **entry;
            // A piece cannot carry itself, and only placed pieces of kind 13 or 6 that belong to
            // the local player and whose category may bear this one go on.
            if (&other == &object || !other.IsPlaced() || (other.kind != 13 && other.kind != 6) ||
                other.ownerId != ownerId || !CanRestOn(other.category, category))
                continue;
            const YVector3 d = object.Difference(other);
            // A cheap rejection on squared distances before the box test. It is deliberately wide
            // of the mark: radii 3 and 4 give 4 x (9 + 16) = 100, so pieces up to 10 apart pass
            // although the radii add up to 7.
            const float reach = 4.0f * (object.volumes[0].radiusSquared + other.volumes[0].radiusSquared);
            if (d.x * d.x + d.y * d.y + d.z * d.z > reach)
                continue;
            if (!ObjectBoxOverlap(object, other, other, BoxTolerance))
                continue;
            // The probes in the neighbour's sector frame.
            YVector3 shift(0.0f, 0.0f, 0.0f);
            if (other.sector != object.sector) {
                const YVector3 origin = SectorOriginIn(object.sector, other.sector);
                shift = YVector3(-origin.x, -origin.y, -origin.z);
            }
            // Set up anew for each candidate and shared by its five probes; a code is copied to a
            // probe only when the call reports a hit.
            YBoundingVolume seated = object.volumes[0];
            float height = -1.0e30f;
            int32_t code = SupportNone;
            if (SupportHeightFromObject(ProbeSegment(centre, object.y, shift), other, geometry, object, seated,
                                        height, code))
                centre.code = code;
            for (int32_t c = 0; c < CornerCount; ++c) {
                // Corners switched off are not probed, and a corner that already has a code keeps
                // it, so the first candidate hit decides until the ground is checked below.
                if (!on[c] || corners[c].code != SupportNone)
                    continue;
                if (SupportHeightFromObject(ProbeSegment(corners[c], object.y, shift), other, geometry, object,
                                            seated, height, code))
                    corners[c].code = code;
            }
        }
    }

    // The ground under the centre and under each corner left on.
    YPosition at = object;
    // The ground overrides what the pieces gave. At y 5.0 a ground height of 4.96 counts as
    // support, 4.90 does not.
    if (GetGroundHeight(at) >= object.y - GroundTolerance)
        centre.code = SupportFull;
    // Starts as SupportNone throughout, so the corners skipped below reach DecidePlacement in the
    // form it expects.
    int32_t codes[CornerCount] = {};
    for (int32_t c = 0; c < CornerCount; ++c) {
        if (!on[c])
            continue;
        if (GetTerrainHeightXZ(object.sector, corners[c].x, corners[c].z) >= object.y - GroundTolerance)
            corners[c].code = SupportFull;
        codes[c] = corners[c].code;
    }
    return DecidePlacement(category, quadrant, centre.code, codes);
}
