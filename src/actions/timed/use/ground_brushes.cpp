// The brushes of the plowing and terraforming completions, centred on the
// pending record's position, and the tool shown in the right hand.
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/ground_rules.h"
#include "actions/timed/use/use_steps.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>

// Paints around the position saved in the pending record, not where the player stands now, so
// completions call it before they clear the record.
bool YorvuWorld::ApplySurfaceBrush(int32_t size, int32_t surface)
{
    if (player == nullptr)
        return false;
    const YPosition& at = player->actionRecord.position;
    int32_t x0 = 0, z0 = 0;
    GetBrushOrigin(at.x, at.z, size, x0, z0);
    SurfaceBrush(at.sector, x0, z0, std::clamp(size, 1, UseSteps::MaxSurfaceBrush), static_cast<uint8_t>(surface), false);
    return true;
}

bool YorvuWorld::ApplyTerraformBrush(bool roundBrush, int32_t size, float amount, float blend, float heightLimit,
                                     int32_t targetKind, float& uneven)
{
    // Zeroed ahead of the player test, so the caller reads 0 after the early return too.
    uneven = 0.0f;
    if (player == nullptr)
        return false;
    const YPosition& at = player->actionRecord.position;
    int32_t x0 = 0, z0 = 0;
    GetBrushOrigin(at.x, at.z, size, x0, z0);
    return TerraformBrush(at.sector, x0, z0, std::clamp(size, 1, UseSteps::MaxTerraformBrush), roundBrush, amount, blend,
                          heightLimit, targetKind, uneven);
}

// Both hands are emptied before the entry is looked at, so an entry that is out of range or
// unfilled still leaves the hands cleared and returns false.
bool YorvuWorld::ShowToolBeltItem(int32_t entry)
{
    if (player == nullptr || player->model == nullptr)
        return false;
    YorvuPlayer& p = *player;
    for (int32_t slot : {UseSteps::RightHandSlot, UseSteps::LeftHandSlot}) {
        // The pointer is fetched before the slot is cleared, while the model still has it, and the
        // object is deleted only if ClearEquipmentSlot returns true.
        YObject* held = p.model->attached[AttachedIndexOfSlot(slot)];
        if (p.ClearEquipmentSlot(slot))
            delete held;
    }
    // The range tests come first because they guard the array index; item 0 marks a belt entry
    // with nothing in it.
    if (entry < 0 || entry >= YorvuPlayer::ToolSlotCount || p.toolSlotItems[entry] == 0)
        return false;
    YObject* tool = CreateObject(p.toolSlotClasses[entry], static_cast<uint32_t>(p.toolSlotItems[entry]),
                                 UseSteps::RightHandSlot, 0, UseSteps::Female(p));
    if (tool == nullptr)
        return false;
    p.SetEquipmentSlot(tool, UseSteps::RightHandSlot);
    // This entry gets a special placement, which SendTerraformDone ends through
    // PlaceRightHandObjectNormally.
    if (entry == UseSteps::ShovelEntry)
        tool->SetEquipmentPlacement(UseSteps::RightHandSlot, UseSteps::Female(p), true);
    return true;
}
