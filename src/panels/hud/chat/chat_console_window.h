// The chat console (window 4) and its channel filter (window 5): selecting
// the shown tab, scrolling it, the filter's check boxes and the opacity the
// console's slider sets. Main thread only.
#pragma once

#include <cstdint>

class YorvuEngine;

constexpr int32_t ChatChannelsWindowId = 5;
// Window 5's builder word that holds the tab it edits.
constexpr int32_t ChatChannelsTabWord = 0;
// Window 5 has a check box for channels 0-6; Help keeps its filter bytes.
constexpr int32_t ChatChannelBoxCount = 7;
// The console's pieces: images 0-3 are the tab backgrounds, scroll bars 0-3
// the tabs' lists' bars and scroll bar 4 the opacity slider.
constexpr int32_t ChatOpacityBar = 4;

// Shows tab's background, list and scroll bar and hides the others'; the
// shown tab's switch is off, the others on. False without window 4 or for a
// tab outside 0-3.
bool SelectChatTab(YorvuEngine& engine, int32_t tab);
// Every shown tab list one row up (older) or down; true when window 4
// exists.
bool ScrollChat(YorvuEngine& engine, bool up);
// Window 5 for tab at the cursor (its left edge there, its top 190s above),
// opened in front, each box on when the tab shows its channel.
bool OpenChatChannels(YorvuEngine& engine, int32_t tab);
// Each box's state into the recorded tab's filter byte.
bool ApplyChatChannels(YorvuEngine& engine);
// The console opacity into the alpha of the four tab backgrounds and the
// four tab switches; false without window 4.
bool ApplyChatOpacity(YorvuEngine& engine, float opacity);
