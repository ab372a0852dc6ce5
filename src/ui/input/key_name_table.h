// The 256 virtual keys: each key's display name and the characters it types
// with and without Shift under the keyboard layout the table was built from,
// and each key's per-frame state (1 up, 3 down; 0 before the first frame)
// and edge (4 pressed this frame, 2 released this frame, else 0).
//
// Built once at start-up, before the interface exists; a change of layout
// while the client runs is not picked up. Main thread.
#pragma once

#include "core/text.h"

#include <cstdint>

// The keyboard layout a table is built from (the system's at start-up).
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The key's scan code; 0 when the layout has none.
    virtual uint32_t ScanCode(uint32_t virtualKey) = 0;
    // Translates a key with a 256-byte keyboard state into at most two
    // characters: -1 for a dead key, else the number written.
    virtual int32_t Translate(uint32_t virtualKey, uint32_t scanCode, const uint8_t (&keyState)[256],
                              uint8_t (&characters)[2]) = 0;
};

// The running system's layout, taken on first use and kept for the run.
KeyboardLayout& SystemKeyboardLayout();

class KeyNameTable {
public:
    static constexpr int32_t KeyCount = 256;
    static constexpr int32_t StateUp = 1;
    static constexpr int32_t StateDown = 3;
    static constexpr int32_t EdgePressed = 4;
    static constexpr int32_t EdgeReleased = 2;

    // Empty names; characters, states and edges 0.
    KeyNameTable();

    // For every code: both characters, the plain character as the name,
    // state and edge 0, then the special keys' names.
    void Build(KeyboardLayout& layout);
    // The character the key types (with Shift held when shifted); 0 for
    // none and for a dead key, whose pending state is cleared.
    static uint8_t BuildCharacters(KeyboardLayout& layout, uint32_t virtualKey, bool shifted);
    // Names the special keys (and sets or clears their characters); false
    // for every other code.
    bool BuildDisplayNames(uint32_t virtualKey);

    // A copy of the key's name; empty past the table.
    YTextShort GetName(uint32_t virtualKey) const;
    // The character the key types, shifted or not; 0 past the table.
    uint8_t Character(uint32_t virtualKey, bool shifted) const;
    // Keys the key-binding capture refuses (codes 1..254).
    static bool IsUnbindableKey(uint32_t virtualKey);
    // Keys text editing does nothing with.
    static bool IsEditIgnoredKey(uint32_t virtualKey);

    // Once a frame from the raw key-down flags: a set flag gives state 3,
    // with edge 4 when the key was up; a clear one state 1, with edge 2
    // when it was down.
    void UpdateStates(const uint8_t (&keyDown)[KeyCount]);

    YTextShort names[KeyCount];
    uint8_t plainCharacters[KeyCount];
    uint8_t shiftedCharacters[KeyCount];
    int32_t states[KeyCount];
    int32_t edges[KeyCount];
};
