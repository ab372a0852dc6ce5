// Windows bound to a world object close when the player walks out of reach
// (checked once a frame by the HUD's update, under the engine lock).
#pragma once

#include <cstdint>

class DXInterface;
class YorvuPlayer;
class YorvuWorld;

// The revival window stays open wherever the player is.
constexpr int32_t ReviveWindowId = 95;

// Closes every open window bound with a reach (except the revival window)
// whose object the player is no longer near; the alternative key and kind
// stand in for the key and kind when the alternative key is set. The player,
// when given, forgets the open container of each closed window's object.
// Returns how many it closed.
int32_t CloseWindowsOutOfReach(DXInterface& ui, YorvuWorld& world, YorvuPlayer* player = nullptr);
