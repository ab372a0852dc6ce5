// Commands 23-26: sit, sleep, combat mode and interrupt.
#include "actions/movement_actions.h"

#include "entities/animation/character.h"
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

#include <initializer_list>
#include <utility>

namespace {

constexpr uint32_t ToggleIntervalMs = 500;

// Both ends count, so eight class ids are seats.
bool IsSeatClass(uint32_t classId) { return classId >= 192 && classId <= 199; }

// Sit and sleep: a player on the ground, out of the water and not mounted.
YorvuPlayer* RestingPlayer(YorvuEngine& engine)
{
    YorvuPlayer* player = engine.player;
    // Only a movement state above 0 refuses; 0 and negative values count as being on the ground.
    if (player == nullptr || player->movementState > 0 || player->swimming != 0 || player->wading != 0 ||
        player->mountId != 0)
        return nullptr;
    return player;
}

// The stand-up of the first of the loops that plays, 0 when none does.
int32_t StandUpOf(const YorvuPlayer& player, std::initializer_list<std::pair<int32_t, int32_t>> loops)
{
    if (player.model == nullptr)
        return 0;
    // Each pair holds a loop and its stand-up animation. The order decides if several play: the
    // first match wins.
    for (const auto& [loop, up] : loops) {
        if (player.model->IsAnimationPlaying(loop))
            return up;
    }
    return 0;
}

// The interrupt ends a seated or lying loop itself, after which the pose's
// toggle would sit or lie down again: a player settled before it stands up.
bool StoodUp(YorvuWorld& world, const YorvuPlayer& player, int32_t up)
{
    // 0 means no loop was playing, so the caller goes on to sit or lie down.
    if (up == 0)
        return false;
    world.PlayStanceAnimation(player.id, up);
    return true;
}

} // namespace

bool YorvuAction_Player_Move_Sit::Run()
{
    YorvuPlayer* player = RestingPlayer(m_engine);
    // The filter stands after the player test, so a press refused for swimming or riding does not
    // start the interval.
    if (player == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    YorvuWorld& world = *m_engine.world;
    // Read before the interrupt, which ends the loop. If 3032 is playing, up is 3033, and the
    // command ends after the stand-up instead of sitting down again.
    const int32_t up = StandUpOf(*player, {{3032, 3033}, {3076, 3077}});
    world.InterruptAction();
    if (StoodUp(world, *player, up))
        return true;
    const YorvuCircleSelection* selection = m_engine.circleSelection;
    // A selected object of a seat class is sat on; with no selection, no object or another class
    // the player sits on the ground.
    if (selection != nullptr && selection->object != nullptr && IsSeatClass(selection->object->classId))
        world.SitOnSeat();
    else
        world.SitOnGround();
    return true;
}

bool YorvuAction_Player_Move_Sleep::Run()
{
    YorvuPlayer* player = RestingPlayer(m_engine);
    if (player == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    // Same order as for sitting: the loop is noted first, then interrupted, and lying down follows
    // only if none was playing.
    const int32_t up = StandUpOf(*player, {{3035, 3036}});
    m_engine.world->InterruptAction();
    if (StoodUp(*m_engine.world, *player, up))
        return true;
    m_engine.world->LieDown();
    return true;
}

bool YorvuAction_Player_CombatMode::Run()
{
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr || player->mountId != 0)
        return false;
    // While combat is blocked the command can only switch the mode off, never on.
    if (player->IsCombatBlocked()) {
        player->combatMode = 0;
        return false;
    }
    player->combatMode = player->combatMode != 0 ? 0 : 1;
    // Runs for both directions of the toggle: entering and leaving combat mode each interrupt the
    // current action and detach a towed object.
    if (YorvuWorld* world = m_engine.world) {
        world->SendAction82Request();
        world->InterruptAction();
        const YObject* towed = player->model != nullptr ? TowedObjectPlace(*player->model) : nullptr;
        // The request carries the object's place in the world, worked out from the player and the
        // object's place on the model.
        if (towed != nullptr)
            world->SendRequest(BuildDetachRequest(towed->id, TowedObjectPlaceInWorld(*player, *towed)).data());
    }
    DXInterface* ui = m_engine.renderer != nullptr ? m_engine.renderer->ui : nullptr;
    if (DXPanel* arrows = ui != nullptr ? ui->FindPanel(WindowIds::CombatArrows) : nullptr) {
        // The arrow window follows the mode, which is 0 or 1 here. Its active value is reset only
        // on leaving, so entering keeps what it held.
        arrows->open = player->combatMode;
        if (player->combatMode == 0)
            arrows->active = 0;
    }
    return true;
}

bool YorvuAction_Player_Interrupt::Run()
{
    // No test of movement, water or mount, unlike sit and sleep, so an action can be interrupted
    // in any of those states.
    if (m_engine.player == nullptr || !PassesFilter(Now(), ToggleIntervalMs) || m_engine.world == nullptr)
        return false;
    m_engine.world->InterruptAction();
    return true;
}
