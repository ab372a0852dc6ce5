#include "actions/picking/pick_resolver.h"

#include "entities/creature.h"
#include "environment/selection/selection.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

const std::vector<int32_t>& PlacedPickList(const YSectorObjects& objects) { return objects.sectorObjectList; }

const std::vector<int32_t>& OtherPickList(const YSectorObjects& objects) { return objects.itemObjectList; }

bool IsPickableObjectKind(int32_t kind, bool showObjectIds) { return showObjectIds || (kind != 8 && kind != 9); }

namespace {

bool ApplyObjectPick(YorvuWorld& world, const YPosition& player, float reach, const PickTarget& target,
                     YorvuSelection& hover)
{
    if (target.slot < 0 || target.slot >= GridSlotCount)
        return false;
    YReadHold hold(world.sectorsCS);
    YorvuSector* sector = world.sectors[target.slot];
    if (sector == nullptr)
        return false;
    YSectorAccess access(*sector, target.slot);
    YSectorObjects& objects = world.slotObjects[target.slot];
    const bool placed = target.kind == PickTarget::PlacedObject;
    const std::vector<int32_t>& list = placed ? PlacedPickList(objects) : OtherPickList(objects);
    if (target.index < 0 || static_cast<size_t>(target.index) >= list.size())
        return false;
    YObjectTable& table = placed ? objects.sectorObjects : objects.itemObjects;
    YObject** found = table.Find(list[static_cast<size_t>(target.index)]);
    if (found == nullptr || *found == nullptr)
        return false;
    YObject& object = **found;
    YPosition at;
    at.sector = sector->sectorIndex;
    at.x = object.x;
    at.z = object.z;
    if (!(at.HorizontalDistance(player) < reach))
        return false;
    object.render.highlight[0] = object.render.highlight[1] = 1;
    hover.Clear();
    hover.SelectObject(&object, sector->sectorIndex);
    return true;
}

bool ApplyCreaturePick(YorvuWorld& world, const YPosition& player, const PickTarget& target, YorvuSelection& hover)
{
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
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        const std::vector<int32_t>& placed = PlacedPickList(objects);
        for (size_t i = 0; i < placed.size(); ++i) {
            YObject** found = objects.sectorObjects.Find(placed[i]);
            if (found == nullptr || *found == nullptr || !IsPickableObjectKind((*found)->kind, showObjectIds))
                continue;
            painter.Paint(PlacedObjectPickId(slot, static_cast<int32_t>(i)), false);
            painter.DrawObject(**found);
            drawn = true;
        }
        const std::vector<int32_t>& others = OtherPickList(objects);
        for (size_t i = 0; i < others.size(); ++i) {
            YObject** found = objects.itemObjects.Find(others[i]);
            if (found == nullptr || *found == nullptr || !IsPickableObjectKind((*found)->kind, showObjectIds) ||
                ((*found)->kind == 14 && !godMode))
                continue;
            painter.Paint(OtherObjectPickId(slot, static_cast<int32_t>(i)), false);
            painter.DrawObject(**found);
            drawn = true;
        }
        // The characters standing in this sector, under its lock: the
        // sector-move thread replaces sectors under the world's write hold.
        for (size_t i = 0; i < world.characters.size(); ++i) {
            YorvuCreature* creature = world.characters[i];
            if (creature == nullptr || creature->setUp == 0 || creature->hidden != 0 || creature->fallen != 0 ||
                creature->position.sector != sector.sectorIndex)
                continue;
            painter.Paint(CreaturePickId(static_cast<int32_t>(i)), true);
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
    default: return false;
    }
}
