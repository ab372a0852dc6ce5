// Window refreshes asked for by server messages that are handled on a
// connection reader thread (16 entering the game, 118 a tool-belt place,
// the inventory messages): the handler posts what the windows must show,
// and the main thread takes it once a frame and refreshes the windows
// there, so no window piece, texture or command argument is touched off
// the main thread.
//
// Threads: Post* from any thread; Take on the main thread. The mailbox's
// own lock is a leaf: nothing else is taken while it is held, so it may be
// posted to under the engine lock and taken with or without it.
#pragma once

#include "core/critical_section.h"

#include <cstdint>

class YPanelUpdates {
public:
    static constexpr int32_t ToolBeltPlaces = 5;

    struct ToolBeltEntry {
        int32_t itemId = 0;
        int32_t classId = 0;
    };

    // What the windows must show, as it stood at the last post of each part.
    struct Batch {
        bool enterGame = false;  // the stats, skills and crafts bars of message 16
        bool inventory = false;  // the inventory window's slots
        bool toolBelt[ToolBeltPlaces] = {};
        ToolBeltEntry entries[ToolBeltPlaces];

        bool Empty() const;
    };

    // A tool-belt place's new entry; a place outside 0-4 is dropped and
    // false returned.
    bool PostToolBelt(int32_t place, int32_t itemId, int32_t classId);
    void PostEnterGame();
    void PostInventory();
    // Everything posted since the last take; the mailbox is empty after.
    Batch Take();

private:
    YCriticalSection m_lock;
    Batch m_pending;  // under m_lock
};
