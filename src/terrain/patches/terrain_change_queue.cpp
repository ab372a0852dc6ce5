/*
 * Joins a new change rectangle with the first near one of its type, then drops the queued ones it
 * covers and appends the result.
 */
#include "terrain/patches/terrain_change_queue.h"

#include <algorithm>

namespace {

// Whether inner lies inside outer grown by margin cells on every side.
bool Inside(const TerrainChangeRequest& inner, const TerrainChangeRequest& outer, int32_t margin)
{
    return inner.x >= outer.x - margin && inner.z >= outer.z - margin &&
           inner.x + inner.width <= outer.x + outer.width + margin &&
           inner.z + inner.height <= outer.z + outer.height + margin;
}

}  // namespace

void AddChangeRequest(std::vector<TerrainChangeRequest>& queue, const TerrainChangeRequest& request)
{
    TerrainChangeRequest added = request;
    for (const TerrainChangeRequest& queued : queue) {
        if (queued.type != added.type)
            continue;
        if (Inside(added, queued, TerrainChangeMergeCells) || Inside(queued, added, TerrainChangeMergeCells)) {
            // The union of both: x 0 width 10 and x 15 width 10 become x 0 width 25. The queued
            // one now lies inside it and goes in the loop below.
            const int32_t right = std::max(added.x + added.width, queued.x + queued.width);
            const int32_t bottom = std::max(added.z + added.height, queued.z + queued.height);
            added.x = std::min(added.x, queued.x);
            added.z = std::min(added.z, queued.z);
            added.width = right - added.x;
            added.height = bottom - added.z;
            break;
        }
    }
    // Runs backwards so that erasing does not shift entries still to be visited.
    for (size_t i = queue.size(); i-- > 0;)
        if (queue[i].type == added.type && Inside(queue[i], added, 0))
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    queue.push_back(added);
}
