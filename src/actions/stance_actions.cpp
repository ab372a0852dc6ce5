// Commands 23-26: sit, sleep, combat mode and interrupt.
#include "actions/movement_actions.h"

#include "environment/selection/selection.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/hud_windows.h"
#include "ui/windows/window_commands.h"
#include "ui/windows/panel.h"
#include "world/character_requests.h"
#include "world/towed_object.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr uint32_t ToggleIntervalMs = 500;

bool IsSeatClass(uint32_t classId) { return classId >= 192 && classId <= 199; }

// Sit and sleep: a player on the ground, out of the water and not mounted.
YorvuPlayer* RestingPlayer(YorvuEngine& engine)
{
    YorvuPlayer* player = engine.player;
    if (player == nullptr || player->movementState > 0 || player->swimming != 0 || player->wading != 0 ||
        player->mountId != 0)
        return nullptr;
    return player;
}

} // namespace

bool YorvuAction_Player_Move_Sit::Run()
{
    if (RestingPlayer(m_engine) == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    YorvuWorld& world = *m_engine.world;
    world.InterruptAction();
    const YorvuCircleSelection* selection = m_engine.circleSelection;
    if (selection != nullptr && selection->object != nullptr && IsSeatClass(selection->object->classId))
        world.SitOnSeat();
    else
        world.SitOnGround();
    return true;
}

bool YorvuAction_Player_Move_Sleep::Run()
{
    if (RestingPlayer(m_engine) == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    m_engine.world->InterruptAction();
    m_engine.world->LieDown();
    return true;
}

bool YorvuAction_Player_CombatMode::Run()
{
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr || player->mountId != 0)
        return false;
    if (player->IsCombatBlocked()) {
        player->combatMode = 0;
        return false;
    }
    player->combatMode = player->combatMode != 0 ? 0 : 1;
    if (YorvuWorld* world = m_engine.world) {
        world->SendAction82Request();
        world->InterruptAction();
        const YObject* towed = player->model != nullptr ? TowedObjectPlace(*player->model) : nullptr;
        if (towed != nullptr)
            world->SendRequest(BuildDetachRequest(towed->id, TowedObjectPlaceInWorld(*player, *towed)).data());
    }
    DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
    if (DXPanel* arrows = ui != nullptr ? ui->FindPanel(WindowIds::CombatArrows) : nullptr) {
        arrows->open = player->combatMode;
        if (player->combatMode == 0)
            arrows->active = 0;
    }
    return true;
}

bool YorvuAction_Player_Interrupt::Run()
{
    if (m_engine.player == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    m_engine.world->InterruptAction();
    return true;
}
