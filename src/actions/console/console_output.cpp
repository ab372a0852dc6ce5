/*
 * Gives the console words their common output, connection checks and target choice, all through
 * pointers held by the world that may be null. A missing socket or alert list makes the call do
 * nothing, and a missing console callback sends the line to the log instead. The target functions
 * build on SelectionTarget, where a selected object wins over a selected creature, and differ in
 * what they do when no creature is selected.
 */
#include "actions/console/console_output.h"

#include "core/alert_list.h"
#include "core/client_state.h"
#include "core/error_reporter.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "net/socket.h"
#include "world/world.h"
#include "world/world_object.h"

void SendConsoleRequest(YorvuWorld& world, const void* request)
{
    if (world.socket != nullptr)
        world.socket->Send(request);
}

void PrintConsoleLine(YorvuWorld& world, const YTextLong& text)
{
    if (world.consoleLine != nullptr)
        world.consoleLine(text);
    else
        LogText(text.c_str());
}

void ShowConsoleAlert(YorvuWorld& world, const char* text)
{
    if (world.alerts != nullptr)
        world.alerts->ShowAlert(text, ConsoleAlertMs, false);
}

ConsoleEngineHold::ConsoleEngineHold(YorvuWorld& world)
{
    // Without a lock m_hold stays empty; otherwise the lock is held until this object is
    // destroyed, so it must be a named local.
    if (world.engineLock != nullptr)
        m_hold.emplace(*world.engineLock);
}

bool ConsoleConnected(YorvuWorld& world)
{
    // The world's own connection test decides when it is set; otherwise having a socket counts as
    // connected.
    return world.connected ? world.connected() : world.socket != nullptr;
}

bool ConsoleCanSend(YorvuWorld& world)
{
    return world.clientState != nullptr && world.clientState->HasEnteredWorld() && ConsoleConnected(world);
}

namespace {

GMTarget ObjectTarget(YObject* object)
{
    GMTarget target;
    target.kind = GMTarget::Object;
    target.object = object;
    target.id = object->id;
    return target;
}

GMTarget CreatureOf(YorvuCreature* creature, GMTarget::Kind kind)
{
    GMTarget target;
    target.kind = kind;
    target.creature = creature;
    target.id = creature->id;
    return target;
}

} // namespace

GMTarget SelectionTarget(YorvuWorld& world)
{
    const YorvuSelection* s = world.selection;
    if (s != nullptr && s->object != nullptr)
        return ObjectTarget(s->object);
    if (s != nullptr && s->creature != nullptr)
        return CreatureOf(s->creature, GMTarget::Creature);
    return GMTarget();
}

GMTarget CreatureTarget(YorvuWorld& world)
{
    const YorvuSelection* s = world.selection;
    if (s == nullptr || s->creature == nullptr) {
        ShowConsoleAlert(world, "Select a Creature");
        return GMTarget();
    }
    return SelectionTarget(world);
}

GMTarget SelfTarget(YorvuWorld& world)
{
    // With only an object selected this gives the player, where ClientTarget gives the object.
    if (world.selection != nullptr && world.selection->creature != nullptr)
        return SelectionTarget(world);
    if (world.player == nullptr)
        return GMTarget();
    return CreatureOf(world.player, GMTarget::Player);
}

GMTarget ClientTarget(YorvuWorld& world)
{
    const GMTarget selected = SelectionTarget(world);
    if (selected.Found() || world.player == nullptr)
        return selected;
    return CreatureOf(world.player, GMTarget::Player);
}
