// The trace of a thrown object: ground, objects, then characters.
#include "core/math/float_math.h"
#include "entities/creature.h"
#include "world/collision/transform_math.h"
#include "world/world.h"

#include <cfloat>

namespace {

// Whether the character's ellipse, turned by its yaw, holds the horizontal
// point `to` after the offset from the character was shortened by 0.1.
bool EllipseHolds(const YorvuCreature& character, const YPosition& to)
{
    // Written as a negated test so that a NaN radius is refused along with zero and negative ones;
    // the divisions below rely on it.
    if (!(character.radiusX > 0.0f) || !(character.radiusZ > 0.0f))
        return false;
    const YVector3 d = to.Difference(character.position);
    float x = d.x, z = d.z;
    const float length = SqrtF(x * x + z * z);
    // The offset shrinks towards the character by 0.1: a length of 5 is scaled by 0.98 to 4.9. A
    // point within 0.1 becomes the centre itself, which also avoids dividing by zero.
    const float shortened = length > 0.1f ? (length - 0.1f) / length : 0.0f;
    x *= shortened;
    z *= shortened;
    // Into the character's frame: rotation about y by -yaw.
    float s, c;
    ScalarSinCos(s, c, character.position.yaw);
    const float lx = (x * c - z * s) / character.radiusX;
    const float lz = (x * s + z * c) / character.radiusZ;
    return lx * lx + lz * lz <= 1.0f;
}

} // namespace

// Tries the ground first, then the objects of the slot's sector, keeping the nearer contact, and
// lastly the characters standing at the end point. The result is true when one of the three was
// met; characterId is nonzero only if a character's id was taken.
bool YorvuWorld::TraceProjectile(int32_t slot, const YPosition& from, const YPosition& to, YPosition& hit,
                                 uint32_t& characterId)
{
    characterId = 0;
    bool found = false;
    // With no ground hit, the first object contact at a finite distance is nearer than this.
    float best = FLT_MAX;
    const YVector3 flight = to.Difference(from);
    // Equal ends have no flight to meet the ground or an object with.
    if (flight.Length() > 0.0f) {
        float distance = 0.0f;
        if (TraceProjectileGround(from, to, hit, distance)) {
            found = true;
            best = distance;
        }
        // A slot out of range or without a sector leaves out only the objects; the ground result
        // and the character test still count.
        YorvuSector* sector = slot >= 0 && slot < GridSlotCount ? sectors[slot] : nullptr;
        if (sector != nullptr) {
            YPosition start = from, end = to;
            // Both ends are expressed relative to the slot's sector, so that the segment has one
            // frame and its contact can be stored with that sector index.
            start.Rebase(sector->sectorIndex);
            end.Rebase(sector->sectorIndex);
            const YSegment segment(YVector3(start.x, start.y, start.z), YVector3(end.x, end.y, end.z));
            const YSectorObjects& objects = slotObjects[slot];
            const struct {
                const std::vector<int32_t>& ids;
                const YObjectTable& table;
            } lists[] = {{objects.sectorObjectList, objects.sectorObjects},
                         {objects.itemObjectList, objects.itemObjects}};
            for (const auto& list : lists) {
                YVector3 contact, normal;
                if (!FindNearestContactInList(list.ids, list.table, -1, collisionGeometry, segment, contact,
                                              normal))
                    continue;
                YPosition point;
                point.Set(sector->sectorIndex, contact);
                // The contact may lie past the sector's edge, so sector and coordinates are
                // brought into step before the point is measured or returned.
                NormalizePosition(point.sector, point.x, point.z);
                const float d = from.HorizontalDistance(point);
                // Both lists share this running minimum with the ground. With ground at 12, an
                // object at 9 replaces it and an item at 10 is then ignored; on a tie the earlier
                // hit stays.
                if (d < best) {
                    found = true;
                    best = d;
                    hit = point;
                }
            }
        }
    }
    // Characters are tested against the end point alone, not along the flight, so this also runs
    // when both ends are equal. A match replaces a ground or object hit whatever its distance, and
    // among several matches the last in the list stays.
    for (const YorvuCreature* character : characters) {
        if (character == nullptr || character->setUp == 0 || character->unconscious != 0 ||
            character->statusFlag != 0)
            continue;
        if (!EllipseHolds(*character, to))
            continue;
        found = true;
        characterId = character->id;
        hit = to;
    }
    return found;
}
