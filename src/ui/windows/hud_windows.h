// The windows of the heads-up display as the world shows them: the control
// bar, the chat console, the emote bar, the target frame, the eight gauges
// and the action bars, each bar in its chosen orientation. Main thread.
#pragma once

#include <cstdint>

class DXInterface;
class GameOptions;

// The window of the bar pair whose horizontal window is the given id (13,
// 15, 17, 19 or 21): the vertical one (id + 1) when the bar's orientation
// setting is off; any other id unchanged.
int32_t ShownBarWindow(const GameOptions& options, int32_t id);

// The windows the world shows: 6, 4, 120, 29, the gauges 123, 125-128 and
// 130 and the four action bars open; the gauges 124 and 129 closed with
// their auto-hide disarmed; the crafts bar as it is.
void ShowHudWindows(DXInterface& ui, const GameOptions& options);

// The ids of every heads-up window (the crafts bar included); count of them.
constexpr int32_t HudWindowCount = 17;
void HudWindowIds(const GameOptions& options, int32_t (&ids)[HudWindowCount]);
