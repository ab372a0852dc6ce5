// The checks of a construction site before its request is sent: a new site,
// a moved construction and a completed building.
#include "core/text.h"
#include "data/game_data.h"
#include "world/placement/category_rules.h"
#include "world/placement/placement_checker.h"
#include "world/placement/placement_geometry.h"
#include "world/world.h"

namespace {

void ReportBlocker(const char* blockerName, char name[64])
{
    TextCopy(name, 64, blockerName);
}

// The second pass of the site and move checks: the first placed sector
// object whose render box overlaps the tested box (in the tested sector's
// frame) in each slot sets "Boulder".
bool SectorObjectsClear(YorvuWorld& world, const YBoundingVolume& box, int32_t boxSector, char name[64])
{
    bool ok = true;
    YReadHold read(world.sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = world.sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        // A fresh copy is taken for each slot, so the shift into one sector's frame does not add
        // to the shift for the next.
        YBoundingVolume moved = box;
        MoveBoxToSector(moved, boxSector, sector->sectorIndex);
        const YObjectTable& table = world.SlotObjects(slot)->sectorObjects;
        YIdTablePosition walk;
        table.First(walk);
        YObject* const* entry = nullptr;
        while (table.Next(walk, entry)) {
            const YObject* object = *entry;
            if (object != nullptr && object->IsPlaced() && object->volumes[1].Overlaps(moved)) {
                ReportBlocker("Boulder", name);
                ok = false;
                // Leaves this slot's table only; the remaining slots are still walked.
                break;
            }
        }
    }
    return ok;
}

} // namespace

// Tests boxes alone, without meshes. Item objects come first and fill name, id and
// blockerPosition; a sector object found in the second pass fills just the name, so id and
// blockerPosition then keep the caller's values.
bool PlacementChecker::CheckConstructionSite(int32_t classId, const YPosition& position, char name[64],
                                             int32_t& id, YPosition& blockerPosition)
{
    YBoundingVolume site;
    // Without bounds there is nothing to compare and the site passes. This happens when the site's
    // sector is not in the grid or the class has no meshes.
    if (!GetClassWorldBounds(classId, position, site))
        return true;
    const int32_t category = GameData().GetObjectClientCatID(classId);
    bool ok = true;
    {
        // The block ends this hold before SectorObjectsClear takes its own on the same lock.
        YReadHold read(m_world->sectorsCS);
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = m_world->sectors[slot];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, slot);
            YBoundingVolume moved = site;
            MoveBoxToSector(moved, position.sector, sector->sectorIndex);
            const YObjectTable& table = m_world->SlotObjects(slot)->itemObjects;
            YIdTablePosition walk;
            table.First(walk);
            YObject* const* entry = nullptr;
            while (table.Next(walk, entry)) {
                const YObject* object = *entry;
                if (object == nullptr || !object->IsPlaced() || object->kind == 14 ||
                    !CategoryPairRuleC(object->category, category))
                    continue;
                YBoundingVolume first, second;
                GetObjectWorldVolumes(*object, first, second);
                // The vertical margin lets things stand on each other: an object from 0 to 1 does
                // not block a site box that begins at height 1.
                if (!OverlapsWithMargin(first, moved))
                    continue;
                ReportBlocker(object->displayName, name);
                id = static_cast<int32_t>(object->id);
                blockerPosition = *object;
                ok = false;
                // Ends the walk of this slot only. A blocker in a later slot overwrites the name,
                // id and position, so the one reported comes from the last slot that has one.
                break;
            }
        }
    }
    // Returning here keeps the item object's name from being replaced by the second pass.
    if (!ok)
        return false;
    return SectorObjectsClear(*m_world, site, position.sector, name);
}

bool PlacementChecker::CheckConstructionMove(const YObject* construction, const YPosition& position,
                                             char name[64], int32_t& id)
{
    // A null construction is refused with name and id left as they were.
    if (construction == nullptr)
        return false;
    const YObject& moving = *construction;
    const YCollisionMeshes geometry = PlacementGeometry(*m_world);
    bool ok = true;
    {
        YReadHold read(m_world->sectorsCS);
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = m_world->sectors[slot];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, slot);
            const YObjectTable& table = m_world->SlotObjects(slot)->itemObjects;
            YIdTablePosition walk;
            table.First(walk);
            YObject* const* entry = nullptr;
            while (table.Next(walk, entry)) {
                const YObject* object = *entry;
                // The construction is still in the table at its old place, so it is skipped by
                // address; otherwise a short move would be blocked by itself.
                if (object == nullptr || !object->IsPlaced() || object == &moving || object->kind == 14 ||
                    !CategoryPairRuleA(moving.category, object->category))
                    continue;
                // The existing object is the fixed one and the construction the moving one. These
                // are local volumes, so both boxes must be transformed before they can be
                // compared.
                const YVolumeChoice choice = SelectVolumes(*object, moving, true);
                YBoundingVolume fixedBox = object->volumes[choice.fixedVolume];
                object->TransformBounds(fixedBox, object->scale);
                YBoundingVolume movingBox = moving.volumes[choice.movingVolume];
                // The box is placed at the proposed position, not where the construction stands
                // now, then shifted into the frame of the sector being walked.
                position.TransformBounds(movingBox, moving.scale);
                MoveBoxToSector(movingBox, position.sector, sector->sectorIndex);
                // The cheap box test runs first, and the mesh test is reached only by pairs whose
                // boxes overlap.
                if (!OverlapsWithMargin(fixedBox, movingBox) ||
                    !ObjectMeshOverlap(*object, moving, position, geometry, 0.0f, false))
                    continue;
                ReportBlocker(object->displayName, name);
                id = static_cast<int32_t>(object->id);
                ok = false;
                break;
            }
        }
    }
    if (!ok)
        return false;
    YBoundingVolume first, second;
    // The sector object pass also needs the box at the proposed position; it uses the first of the
    // two.
    GetObjectPlacementVolumes(moving, position, first, second);
    return SectorObjectsClear(*m_world, first, position.sector, name);
}

bool PlacementChecker::CheckConstructionComplete(const YObject& construction, char name[64], int32_t& id)
{
    const YObject& built = construction;
    const int32_t c = built.category;
    // These categories complete without a comparison against their surroundings.
    if (c == 7 || c == 12 || c == 13)
        return true;
    const YCollisionMeshes geometry = PlacementGeometry(*m_world);
    YPosition raised = built;
    // A second pose 0.2 higher, for the repeated mesh test below.
    raised.y += 0.2f;
    bool ok = true;
    YReadHold read(m_world->sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = m_world->sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        const YObjectTable& table = m_world->SlotObjects(slot)->itemObjects;
        YIdTablePosition walk;
        table.First(walk);
        YObject* const* entry = nullptr;
        while (table.Next(walk, entry)) {
            const YObject* object = *entry;
            if (object == nullptr || !object->IsPlaced() || object == &built)
                continue;
            const YObject& e = *object;
            if (e.kind == 13 || e.kind == 14 || (e.kind == 6 && c == 19))
                continue;
            // Objects of kind 6 with two different nonzero owners are ignored. If either owner is
            // 0, the pair is still tested.
            if (e.kind == 6 && e.ownerId != 0 && built.ownerId != 0 && e.ownerId != built.ownerId)
                continue;
            const YVector3 d = e.Difference(built);
            // 1024 is 32 squared: objects more than 32 units away are skipped before the costlier
            // tests.
            if (d.x * d.x + d.y * d.y + d.z * d.z > 1024.0f)
                continue;
            if (!CategoryPairRuleB(c, e.category))
                continue;
            // When either side is category 22, an existing object with a lower origin is skipped:
            // one at 1.0 under a building at 1.5 does not count, one at exactly 1.5 does.
            if ((c == 22 && e.y < built.y) || (e.category == 22 && e.y < built.y))
                continue;
            // World volumes are used because the building already stands at its place; its box
            // needs just the shift between sector frames.
            const YVolumeChoice choice = WorldVolumesForPairAbove(e, built);
            YBoundingVolume builtBox = built.volumes[choice.movingVolume];
            MoveBoxToSector(builtBox, built.sector, sector->sectorIndex);
            // Raises the top alone, from 3.0 to 3.2 for example, so the box test does not reject a
            // contact that only the raised pose would make.
            ExtendVolume(builtBox, YVector3(0.0f, 0.2f, 0.0f));
            if (!e.volumes[choice.fixedVolume].Overlaps(builtBox))
                continue;
            // An overlap in either pose is enough to block; the object is passed over when both
            // tests find nothing.
            if (!ObjectMeshOverlapAbove(e, built, built, geometry, 0.0f) &&
                !ObjectMeshOverlapAbove(e, built, raised, geometry, 0.0f))
                continue;
            ReportBlocker(e.displayName, name);
            id = static_cast<int32_t>(e.id);
            ok = false;
            break;
        }
    }
    return ok;
}
