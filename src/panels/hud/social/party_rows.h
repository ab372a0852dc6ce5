// The party window's arithmetic: a member's bar from the values the server
// sends, and the window's height for a party of n entries.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t PartyWindowId = 63;
// Row 0 is the player, rows 1 to 9 the first nine entries of the party.
constexpr int32_t PartyRowCount = 10;
constexpr int32_t PartyMemberRows = PartyRowCount - 1;

// What a member's health or energy bar shows.
struct PartyBarValues {
    int32_t value = 0;  // percent of the maximum, truncated
    float shownCurrent = 0.0f;
    float shownMaximum = 0.0f;
};

// current / maximum x 100 as floats, truncated to a whole number (kept
// within 32 bits); a maximum of 0 shows an empty bar.
PartyBarValues MemberBarValues(uint32_t current, uint32_t maximum);

// The window's height in pixels for n entries of the party list (all of
// them, not only the nine shown): 45 (n + 1) + 5 n, not scaled.
float PartyWindowHeight(size_t entries);
