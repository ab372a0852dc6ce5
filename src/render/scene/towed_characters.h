// Characters towed by another move with it before the frame's lists are
// built: the local player's towed character first, then those towed by
// world characters. Platform-free; main thread, under the engine lock.
#pragma once

class YorvuWorld;

// Each towed character takes its tower's position and angles, speed,
// velocity and movement state (its previous position kept), its bounds,
// its place on the ground and its place in the character trees.
void UpdateTowedCharacters(YorvuWorld& world);
