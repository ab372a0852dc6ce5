// Segment tests against the trees of the nine grid sectors.
#include "world/geometry_ops.h"
#include "world/placement_geometry.h"
#include "world/world.h"

namespace {

// The segment moved by -origin: from a frame into that of a sector whose
// origin lies at `origin` in it.
YSegment Rebased(const YSegment& segment, const YVector3& origin)
{
    return YSegment(geometry::Sub(segment.start, origin), geometry::Sub(segment.end, origin));
}

} // namespace

// Finds the tree hit nearest to the segment's start over the occupied grid slots. The segment, hit
// and second are in the frame of sectorIndex, whichever sector the tree stands in. hitSector,
// model and instance may be null; hit and second may not.
bool YorvuWorld::PickTree(int32_t sectorIndex, const YSegment& segment, YVector3& hit, YVector3& second,
                          int32_t* hitSector, DXArbor** model, int32_t* instance)
{
    if (treeQueries.pick == nullptr)
        return false;
    bool found = false;
    float best = 0.0f;
    YVector3 bestHit, bestSecond;
    int32_t bestSector = -1;
    DXArbor* bestModel = nullptr;
    int32_t bestInstance = -1;
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr || sector->skipTrees != 0)
            continue;
        // The callback works in the sector's own frame, so the segment goes in less the origin and
        // the points come back plus it. With an origin at x = 100, a start at x = 130 is tested as
        // 30, and a hit at 40 is returned as 140.
        const YVector3 origin = SectorOriginIn(sectorIndex, sector->sectorIndex);
        const YSegment local = Rebased(segment, origin);
        YVector3 h, s;
        DXArbor* m = nullptr;
        int32_t i = -1;
        if (!treeQueries.pick(*sector, local, h, s, m, i))
            continue;
        // Both points are in the sector's frame; a shift changes no distance, so values from
        // different sectors compare directly.
        const float d = geometry::DistanceSquared(h, local.start);
        // On equal distances the lower slot keeps the hit.
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        bestHit = geometry::Add(h, origin);
        bestSecond = geometry::Add(s, origin);
        bestSector = sector->sectorIndex;
        bestModel = m;
        bestInstance = i;
    }
    if (!found)
        return false;
    // The outputs are written only after a hit, so on false the caller's values stay as they were.
    hit = bestHit;
    second = bestSecond;
    if (hitSector != nullptr)
        *hitSector = bestSector;
    if (model != nullptr)
        *model = bestModel;
    if (instance != nullptr)
        *instance = bestInstance;
    return true;
}

// Works slot by slot as PickTree does, but hands the callback a second segment, the sweep.
// Nearness is measured from the start of segment, not of sweep.
bool YorvuWorld::CollideTrees(int32_t sectorIndex, const YSegment& segment, const YSegment& sweep,
                              YVector3& contact, YVector3& normal, int32_t& instance)
{
    if (treeQueries.collide == nullptr)
        return false;
    bool found = false;
    float best = 0.0f;
    YVector3 bestContact, bestNormal;
    int32_t bestInstance = -1;
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = sectors[slot];
        if (sector == nullptr || sector->skipTrees != 0)
            continue;
        const YVector3 origin = SectorOriginIn(sectorIndex, sector->sectorIndex);
        const YSegment local = Rebased(segment, origin);
        YVector3 c, n;
        int32_t i = -1;
        if (!treeQueries.collide(*sector, local, Rebased(sweep, origin), c, n, i))
            continue;
        const float d = geometry::DistanceSquared(c, local.start);
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        bestContact = geometry::Add(c, origin);
        // The normal is a direction, so unlike the contact it takes no origin.
        bestNormal = n;
        bestInstance = i;
    }
    if (!found)
        return false;
    contact = bestContact;
    normal = bestNormal;
    instance = bestInstance;
    return true;
}
