// The three key maps of the key dispatch: a virtual-key code to a command
// number of the command table, -1 for none. The fixed map holds the four
// keys no binding changes; the bound-key map is rebuilt from the key-binding
// table; the free-camera map replaces it while the free camera is on.
//
// Members of the engine; main thread only.
#pragma once

#include <cstdint>

class KeyBindingTable;

struct KeyMaps {
    static constexpr int32_t KeyCount = 256;
    // The bound-key and free-camera maps: the 256 keys, then the left,
    // middle, right and both mouse buttons.
    static constexpr int32_t EntryCount = 260;
    static constexpr int32_t LeftButtonEntry = 256;
    static constexpr int32_t RightButtonEntry = 258;
    static constexpr int32_t BothButtonsEntry = 259;

    // Every entry of the three maps -1.
    void Clear();
    // The fixed keys, the mouse entries of the bound-key map and the
    // free-camera keys; once at start-up.
    void SetFixedKeys();
    // Entries 0-255 of the bound-key map from the table's 74 entries in
    // order, the later of two with one key winning. Reserved keys keep
    // what they hold; key -1 and keys outside 0-255 are skipped.
    void BuildBoundMap(const KeyBindingTable& table);

    int32_t fixed[KeyCount];
    int32_t bound[EntryCount];
    int32_t freeCamera[EntryCount];
};

// Whether the dispatch runs a command of this trigger for a key with this
// level and edge: a held command (3) every frame its key is down (level
// 3), any other once, in the frame its key went down (edge 4).
inline bool KeyCommandDue(int32_t trigger, int32_t level, int32_t edge)
{
    return trigger == 3 ? level == 3 : edge == 4;
}
