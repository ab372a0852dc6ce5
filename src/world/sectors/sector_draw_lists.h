// The per-frame draw lists of one grid sector, rebuilt by the render's
// culling for every sector in view and read by the frame's later passes
// (main thread). A sector out of view keeps its old lists; its flags are
// clear, so the passes leave them alone.
#pragma once

#include <cstdint>
#include <vector>

// One object of a draw list.
struct DrawListEntry {
    uint32_t id;
    uint32_t classId;
};

static_assert(sizeof(DrawListEntry) == 8, "draw list entry is two 32-bit values");

struct SectorDrawLists {
    uint8_t inView = 0;
    uint8_t shadowView = 0;
    // Sorted by class id (opaque and shadow lists), so one mesh draws its
    // instances together; the transparent list keeps walk order.
    std::vector<DrawListEntry> staticOpaque;
    std::vector<DrawListEntry> dynamicOpaque;
    std::vector<DrawListEntry> transparent;
    std::vector<DrawListEntry> staticShadow;
    std::vector<DrawListEntry> dynamicShadow;
    // Indices into the world's character list.
    std::vector<int32_t> characters;
    std::vector<int32_t> characterShadows;
    // Objects near the player (object ids).
    std::vector<uint32_t> staticNear;
    std::vector<uint32_t> dynamicNear;
};
