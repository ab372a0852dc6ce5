// The select screen's preview: the local player shows the selected account
// character and keeps its looks and a model made from them into the world.
#include "core/engine.h"

#include "entities/player.h"
#include "world/world.h"

bool YorvuEngine::ShowCharacterSlot(int32_t mode, int32_t flag)
{
    if (player == nullptr)
        return false;
    player->position.yaw = 0.0f;
    if (mode != 0 || flag != 0 || selectedSlot < 0 || selectedSlot >= SelectSlotCount)
        return true;
    const YorvuPlayer* entry = selectSlots[selectedSlot];
    if (entry == nullptr)
        return true;
    // The preview drops its model, takes the entry's looks and body and a
    // model of its own for them, and stands posed. The list's last reply
    // comes on a reader thread: not while a frame draws the preview.
    YScopedLock hold(engineLock);
    player->SetModel(nullptr);
    player->appearance.Reset();
    player->Reset();
    player->SetAppearance(entry->appearance);
    player->bodyWidth = entry->bodyWidth;
    player->muscle = entry->muscle;
    player->modelName = entry->modelName;
    if (world != nullptr && world->LoadCreatureModel(*player)) {
        player->ApplySkinColor();
        player->model->UpdateAnimations(1.0f, nullptr, nullptr, nullptr, true, nullptr, nullptr, true, 0.0f);
    }
    return true;
}
