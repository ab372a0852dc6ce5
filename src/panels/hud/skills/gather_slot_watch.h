// What the gather slots were last filled for, and the 30-second clock that
// asks for a refill even when nothing changed. Lives for the whole run.
//
// Main thread only (the frame).
#pragma once

#include <cstdint>

struct GatherSlotWatch {
    static constexpr uint32_t RefreshMs = 30000;

    int32_t lastTree = -1;
    uint8_t lastContact = 0;
    uint8_t lastWater = 0;
    uint32_t elapsedMs = 0;

    // True when the slots are due a refill: the ground (against the value
    // kept in the player), the water flag, the tree in reach or its contact
    // changed, or the refresh flag is set. A due refill keeps the new
    // values, the ground in keptGround.
    bool Due(int32_t ground, int32_t& keptGround, uint8_t water, uint8_t refresh, int32_t tree, bool contact)
    {
        const bool changed = tree != lastTree || static_cast<uint8_t>(contact) != lastContact;
        if (ground == keptGround && water == lastWater && refresh == 0 && !changed)
            return false;
        keptGround = ground;
        lastWater = water;
        lastContact = contact ? 1 : 0;
        lastTree = tree;
        return true;
    }
    // Adds a frame's milliseconds; true (the count restarted) whenever
    // 30000 have added up.
    bool Tick(uint32_t frameMs)
    {
        elapsedMs += frameMs;
        if (elapsedMs < RefreshMs)
            return false;
        elapsedMs = 0;
        return true;
    }
};
