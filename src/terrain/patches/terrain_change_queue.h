// A sector's queued terrain changes: rectangles of cells whose heights
// (type 0) or surfaces (type 1) must be rebuilt. Requests of one type that
// lie within 20 cells of each other merge, and a request swallows the ones
// it covers, so a brush stroke rebuilds each patch once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TerrainChangeRequest {
    int32_t type;  // 0 heights, 1 surfaces
    int32_t x;
    int32_t z;
    int32_t width;
    int32_t height;
};

constexpr int32_t TerrainHeightChange = 0;
constexpr int32_t TerrainSurfaceChange = 1;
constexpr int32_t TerrainChangeMergeCells = 20;

// Adds a request to the queue, merging and dropping as above. The caller
// holds the queue's lock.
void AddChangeRequest(std::vector<TerrainChangeRequest>& queue, const TerrainChangeRequest& request);
