/*
 * Turns movement commands into request fields on the player; apart from the jump, nothing here
 * moves the player itself. Most commands go through MovablePlayer, which refuses a missing, busy
 * or immobilised player, and return false when refused. Plain commands set a request to 1, while
 * the automatic ones flip theirs between 0 and 1. The jump changes the movement state directly and
 * tells the world about it.
 */
#include "actions/movement_actions.h"

#include "entities/player.h"
#include "world/world.h"

namespace {

constexpr int32_t ImmobilisedCondition = 62;
constexpr uint32_t ToggleIntervalMs = 500;
constexpr uint32_t MouseIntervalMs = 100;

// The player when it may move: neither busy with a timed use nor
// immobilised; null otherwise.
YorvuPlayer* MovablePlayer(YorvuEngine& engine)
{
    YorvuPlayer* player = engine.player;
    if (player == nullptr || player->busy != 0 || player->HasCondition(ImmobilisedCondition))
        return nullptr;
    return player;
}

// Shared by the forward key and the Full command so both behave alike. Moving by hand cancels auto
// move, which would otherwise carry on after the key is released.
bool MoveForward(YorvuEngine& engine)
{
    YorvuPlayer* player = MovablePlayer(engine);
    if (player == nullptr)
        return false;
    player->requests.forward = 1;
    player->requests.autoMove = 0;
    return true;
}

bool InWater(const YorvuPlayer& player) { return player.swimming != 0 || player.wading != 0; }

} // namespace

YorvuAction_Player_Action_Left::YorvuAction_Player_Action_Left(YorvuEngine& engine) : YEngineCommand(engine)
{
    // Sets the base class's minimum time between two runs, here 100 ms, as in the two constructors
    // below.
    minimumInterval = MouseIntervalMs;
}

YorvuAction_Player_Action_Right::YorvuAction_Player_Action_Right(YorvuEngine& engine) : YEngineCommand(engine)
{
    minimumInterval = MouseIntervalMs;
}

YorvuAction_Player_Action_Full::YorvuAction_Player_Action_Full(YorvuEngine& engine) : YEngineCommand(engine)
{
    minimumInterval = MouseIntervalMs;
}

bool YorvuAction_Player_Action_Full::Run() { return MoveForward(m_engine); }

bool YorvuAction_Player_Move_Forward::Run() { return MoveForward(m_engine); }

bool YorvuAction_Player_Move_Backward::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    // A mounted player can't back up, though MoveForward has no such limit.
    if (player == nullptr || player->mountId != 0)
        return false;
    player->requests.backward = 1;
    player->requests.autoMove = 0;
    return true;
}

bool YorvuAction_Player_Move_Left::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    // Sideways steps are refused while towing. They leave autoMove alone, so a player on auto move
    // can step aside without stopping.
    if (player == nullptr || player->towing)
        return false;
    player->requests.strafeLeft = 1;
    return true;
}

bool YorvuAction_Player_Move_Right::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    if (player == nullptr || player->towing)
        return false;
    player->requests.strafeRight = 1;
    return true;
}

bool YorvuAction_Player_Move_Turn_Left::Run()
{
    // Turning needs only a player, so it still works while busy or immobilised.
    if (m_engine.player == nullptr)
        return false;
    m_engine.player->requests.turnLeft = 1;
    return true;
}

bool YorvuAction_Player_Move_Turn_Right::Run()
{
    if (m_engine.player == nullptr)
        return false;
    m_engine.player->requests.turnRight = 1;
    return true;
}

bool YorvuAction_Player_Move_Walk::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    if (player == nullptr)
        return false;
    // Separate from walkToggle, which the auto walk command flips, so holding the walk key doesn't
    // disturb the toggle.
    player->requests.walk = 1;
    return true;
}

bool YorvuAction_Player_Move_Sprint::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    if (player == nullptr)
        return false;
    player->requests.sprint = 1;
    return true;
}

bool YorvuAction_Player_Move_AutoMove::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    if (player == nullptr)
        return false;
    // Flips on each run; the forward and backward commands set it back to 0.
    player->requests.autoMove = player->requests.autoMove != 0 ? 0 : 1;
    return true;
}

bool YorvuAction_Player_Move_AutoWalk::Run()
{
    YorvuPlayer* player = MovablePlayer(m_engine);
    // The interval keeps a repeating key from flipping the toggle more than once per 500 ms. It is
    // tested last, so a press refused for the player's condition never reaches the filter.
    if (player == nullptr || !PassesFilter(Now(), ToggleIntervalMs))
        return false;
    player->requests.walkToggle = player->requests.walkToggle != 0 ? 0 : 1;
    return true;
}

bool YorvuAction_Player_Move_AutoSprint::Run()
{
    // Takes the player directly instead of through MovablePlayer, so the toggle can be flipped
    // while busy or immobilised.
    YorvuPlayer* player = m_engine.player;
    if (player == nullptr || !PassesFilter(Now(), ToggleIntervalMs))
        return false;
    player->requests.autoSprint = player->requests.autoSprint != 0 ? 0 : 1;
    return true;
}

bool YorvuAction_Player_Move_Jump::Run()
{
    YorvuPlayer* player = m_engine.player;
    // A movement state above 0 refuses the jump, and a successful jump sets it to 1, so a second
    // one has to wait until the state has dropped again. Being busy is not among the obstacles.
    if (player == nullptr || FreeCameraMode(m_engine.options) != 0 || player->unconscious != 0 || InWater(*player) ||
        player->HasCondition(ImmobilisedCondition) || player->towing || player->movementState > 0)
        return false;
    // The player is stood up while the old movement state still holds, before it becomes 1.
    if (m_engine.world != nullptr)
        m_engine.world->StandUpForJump();
    player->movementState = 1;
    // The request goes out before the current action is interrupted. Without a world both are
    // skipped, but the state has changed and the jump still counts as done.
    if (m_engine.world != nullptr) {
        m_engine.world->SendAction82Request();
        m_engine.world->InterruptAction();
    }
    return true;
}
