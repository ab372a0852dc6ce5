/*
 * Links pick ids and the world in both directions: PaintPickables walks the slots' draw lists and
 * gives out an id before each draw, and ApplyPick takes a decoded target back to a live object or
 * creature and puts it in the hover. Both use PickListCount and PickListId, so an object's index
 * names the same entry only while the draw lists stay unchanged between the two. The object itself
 * is looked up by id in the slot's table each time, so one that has left the table is skipped or
 * refused.
 */
#include "actions/picking/pick_resolver.h"

#include "entities/creature.h"
#include "environment/selection/selection.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

int32_t PickListCount(const YSectorObjects& objects, bool placed)
{
    const SectorDrawLists& d = objects.draw;
    return static_cast<int32_t>(placed ? d.staticOpaque.size() : d.dynamicOpaque.size() + d.transparent.size());
}

int32_t PickListId(const YSectorObjects& objects, bool placed, int32_t index)
{
    const SectorDrawLists& d = objects.draw;
    if (index < 0 || index >= PickListCount(objects, placed))
        return -1;
    const size_t i = static_cast<size_t>(index);
    if (placed)
        return static_cast<int32_t>(d.staticOpaque[i].id);
    // The transparent list continues the numbering of the dynamic one: with 5 dynamic and 3
    // transparent entries, index 6 is transparent entry 1.
    return static_cast<int32_t>(i < d.dynamicOpaque.size() ? d.dynamicOpaque[i].id
                                                           : d.transparent[i - d.dynamicOpaque.size()].id);
}

bool IsPickableObjectKind(int32_t kind, bool showObjectIds) { return showObjectIds || (kind != 8 && kind != 9); }

namespace {

bool ApplyObjectPick(YorvuWorld& world, const YPosition& player, float reach, const PickTarget& target,
                     YorvuSelection& hover)
{
    if (target.slot < 0 || target.slot >= GridSlotCount)
        return false;
    // Taken before the sector pointer is read, because sectors are replaced under the write hold;
    // the slot's own lock follows.
    YReadHold hold(world.sectorsCS);
    YorvuSector* sector = world.sectors[target.slot];
    if (sector == nullptr)
        return false;
    YSectorAccess access(*sector, target.slot);
    YSectorObjects& objects = world.slotObjects[target.slot];
    const bool placed = target.kind == PickTarget::PlacedObject;
    const int32_t id = PickListId(objects, placed, target.index);
    if (id < 0)
        return false;
    YObjectTable& table = placed ? objects.sectorObjects : objects.itemObjects;
    YObject** found = table.Find(id);
    if (found == nullptr || *found == nullptr)
        return false;
    YObject& object = **found;
    YPosition at;
    at.sector = sector->sectorIndex;
    at.x = object.x;
    at.z = object.z;
    // Negated so that a distance that is not a number is refused too. A distance equal to the
    // reach is already too far.
    if (!(at.HorizontalDistance(player) < reach))
        return false;
    object.render.highlight[0] = object.render.highlight[1] = 1;
    // The old hover is dropped only now, after the last test that can refuse the pick.
    hover.Clear();
    hover.SelectObject(&object, sector->sectorIndex);
    return true;
}

bool ApplyCreaturePick(YorvuWorld& world, const YPosition& player, const PickTarget& target, YorvuSelection& hover)
{
    // A value with only its low byte set decodes to creature index -1, which is refused here.
    if (target.index < 0 || static_cast<size_t>(target.index) >= world.characters.size())
        return false;
    YorvuCreature* creature = world.characters[static_cast<size_t>(target.index)];
    if (creature == nullptr || creature->setUp == 0 || creature->fallen != 0)
        return false;
    if (!(creature->position.HorizontalDistance(player) < PickReach))
        return false;
    creature->hover = 1;
    hover.Clear();
    hover.SelectCreature(creature);
    hover.key = target.partCode;
    return true;
}

} // namespace

bool PaintPickables(YorvuWorld& world, bool showObjectIds, bool godMode, PickPainter& painter)
{
    bool drawn = false;
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        for (bool placed : {true, false}) {
            YObjectTable& table = placed ? objects.sectorObjects : objects.itemObjects;
            const int32_t count = PickListCount(objects, placed);
            for (int32_t i = 0; i < count; ++i) {
                YObject** found = table.Find(PickListId(objects, placed, i));
                // A listed object may be gone from the table. It is skipped while i still counts
                // on, so the ids of later entries keep matching their list positions.
                if (found == nullptr || *found == nullptr)
                    continue;
                const YObject& o = **found;
                if (!IsPickableObjectKind(o.kind, showObjectIds) || (!placed && o.kind == 14 && !godMode))
                    continue;
                // The id has to reach the painter before the draw it belongs to. The second
                // argument tells objects (false) from creatures (true).
                painter.Paint(placed ? PlacedObjectPickId(slot, i) : OtherObjectPickId(slot, i), false);
                painter.DrawObject(**found);
                drawn = true;
            }
        }
        // The slot's characters in view, under its lock: the sector-move
        // thread replaces sectors under the world's write hold.
        for (int32_t index : objects.draw.characters) {
            if (index < 0 || static_cast<size_t>(index) >= world.characters.size())
                continue;
            YorvuCreature* creature = world.characters[static_cast<size_t>(index)];
            if (creature == nullptr || creature->setUp == 0 || creature->hidden != 0 || creature->fallen != 0)
                continue;
            // The id carries the index in the world's list, not the position in this slot's draw
            // list, so ApplyCreaturePick needs no slot.
            painter.Paint(CreaturePickId(index), true);
            painter.DrawCreature(*creature);
            drawn = true;
        }
        return true;
    });
    return drawn;
}

bool ApplyPick(YorvuWorld& world, const YPosition& player, bool freeCamera, const PickTarget& target,
               YorvuSelection& hover)
{
    switch (target.kind) {
    case PickTarget::PlacedObject:
    case PickTarget::OtherObject:
        return ApplyObjectPick(world, player, freeCamera ? FreeCameraPickReach : PickReach, target, hover);
    case PickTarget::Creature: return ApplyCreaturePick(world, player, target, hover);
    // Nothing and Ignored end here, with the hover left as it was.
    default: return false;
    }
}
