// The least body of a window builder whose subsystem is not built yet: one
// closed window with the given caption and id, of the blank panel art, where
// the layout table places it (its slot or gauge place; the screen centre for
// a window without one).
#pragma once

#include <cstdint>

class YorvuEngine;

constexpr const char* StandInPanelTexture = "panel_blank";

// The new window's index in the interface's list; -1 without an interface.
int32_t AddStandInWindow(YorvuEngine& engine, const char* caption, int32_t id);
// AddStandInWindow for each id of a builder that makes several windows;
// false when one cannot be added.
bool AddStandInWindows(YorvuEngine& engine, const char* caption, const int32_t* ids, int32_t count);
