// Where the use options of a target (message 144) are shown: the interact
// frame's action rows or the use menu.
#pragma once

#include <cstdint>

constexpr int32_t InteractFrameWindowId = 29;
constexpr int32_t UseMenuWindowId = 117;
// Targets of this class and above are creatures, whose options the interact
// frame shows when the action menu sits on top.
constexpr int32_t FirstInteractFrameClass = 50004;

// The window of a target's use options: the interact frame (29) with the
// action menu on top ("Top") for a class of FirstInteractFrameClass or
// above, else the use menu (117).
int32_t UseOptionsWindow(bool actionMenuTop, int32_t classId);
