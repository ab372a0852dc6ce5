// What the console's words share: sending a request through the world's
// socket, printing a System line, showing an alert, and the three ways the
// game-master words pick their target from the engine's selection.
// Main thread.
#pragma once

#include "core/text.h"

#include "core/critical_section.h"

#include <cstdint>
#include <optional>

class YObject;
class YorvuCreature;
class YorvuWorld;

constexpr int32_t ConsoleAlertMs = 3000;

// Hands the whole record to the world's socket; nothing without one.
void SendConsoleRequest(YorvuWorld& world, const void* request);
// A System line in the console tabs and the client log.
void PrintConsoleLine(YorvuWorld& world, const YTextLong& text);
// An alert line for 3000 ms.
void ShowConsoleAlert(YorvuWorld& world, const char* text);
// The client has entered the world and holds a game-server connection.
bool ConsoleCanSend(YorvuWorld& world);
// The engine holds a game-server connection.
bool ConsoleConnected(YorvuWorld& world);

// Holds the world's engine lock for a scope when the world has one.
class ConsoleEngineHold {
public:
    explicit ConsoleEngineHold(YorvuWorld& world);

private:
    std::optional<YScopedLock> m_hold;
};

// What a game-master word acts on: a world object, a world creature or the
// local player; none when the rule found nothing.
struct GMTarget {
    enum Kind { None, Object, Creature, Player };
    Kind kind = None;
    uint32_t id = 0;
    YObject* object = nullptr;
    YorvuCreature* creature = nullptr;  // the player too, for Player

    bool Found() const { return kind != None; }
    bool IsCharacter() const { return kind == Creature || kind == Player; }
};

// The selected object, else the selected creature; else none.
GMTarget SelectionTarget(YorvuWorld& world);
// A creature must be selected ("Select a Creature" otherwise, none); the
// selected object when one is also selected, else the creature.
GMTarget CreatureTarget(YorvuWorld& world);
// The creature rule when a creature is selected, else the local player.
GMTarget SelfTarget(YorvuWorld& world);
// The selected object, else the selected creature, else the local player.
GMTarget ClientTarget(YorvuWorld& world);
