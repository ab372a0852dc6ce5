// The 74 rebindable keys: each binding entry holds a virtual-key code and
// the command number (0-93) it runs. The commands come from the built-in
// defaults by position and never change; only the keys do. Beside the live
// entries the table keeps the key-binding window's edit copy of the keys and
// its selected entry.
//
// One table, a member of the engine; main thread only.
#pragma once

#include <cstdint>

// Key -1: no key; 0: a key the player cleared; else a virtual-key code.
struct KeyBinding {
    int32_t key = -1;
    int32_t command = -1;
};

class KeyBindingTable {
public:
    static constexpr int32_t EntryCount = 74;
    // Entry 31 holds the block and parry key, read by its index.
    static constexpr int32_t BlockEntry = 31;

    // Every entry key -1 and command -1, then the defaults; selected entry
    // -1.
    KeyBindingTable();

    // Keys and commands of entries 0-72 from the defaults (entry 73 keeps
    // its own), then every key into the edit copy.
    void SetDefaults();
    // Copies the live keys into the edit copy; true.
    bool SaveKeys();
    // The key of the first entry, in entry order, whose command is the
    // given one (0, -1 included); 0 when no entry has it.
    int32_t FindKey(int32_t command) const;

    // The default key and command of an entry; key -1 and command -1 past
    // entry 72.
    static KeyBinding DefaultOf(int32_t entry);

    int32_t selectedEntry = -1;
    KeyBinding entries[EntryCount];
    int32_t editKeys[EntryCount] = {};
    // The key the window's capture took, kept from the key dispatch until
    // it is released; -1 none.
    int32_t capturedKey = -1;
};
