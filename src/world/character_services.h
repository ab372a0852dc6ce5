// The engine's operations that the world's character handlers call: the
// server requests, the windows, the selections and the sounds. Each empty
// member does nothing, so a world without an engine (tests, tools) runs the
// handlers' own steps alone. Set by the engine before the world is used;
// called on the handler's thread under the locks its caller holds.
#pragma once

#include "core/text.h"
#include "world/position.h"

#include <cstdint>
#include <functional>
#include <vector>

class YorvuCreature;

struct YCharacterServices {
    // A whole request to the server; false when it could not be sent.
    std::function<bool(const std::vector<uint8_t>& request)> send;
    // The container windows bound to the character close.
    std::function<void(uint32_t id)> closeContainerPanels;
    // Clears the circle and glow selections that point at the character.
    std::function<void(const YorvuCreature& character)> clearSelections;
    // The pet order with this command key (checks and request).
    std::function<void(int32_t commandKey)> sendPetOrder;
    std::function<void()> refreshPetControlPanel;
    // Marks the target frame (window 29) for refresh when it shows the id.
    std::function<void(uint32_t id)> refreshTargetFrame;
    // The social window with its current list.
    std::function<void()> refreshSocialPanel;
    // Closes the Revive window (95) when it is open.
    std::function<void()> closeReviveWindow;
    // Reopens the windows saved when the player died.
    std::function<void()> restoreOpenPanels;
    // The death state of the interface: combat mode left, selections and
    // target frame cleared, the windows revival reopens saved and the others
    // closed, the container records cleared.
    std::function<void()> enterDeathPanels;
    // The timed-action request with sub-action 82 (unless the player is
    // idle).
    std::function<void()> sendAction82Request;
    // "water_descending splash" as a 3D sound at the position.
    std::function<void(const YPosition& position, const YVector3& velocity)> playSplash;
};
