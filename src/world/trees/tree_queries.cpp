// Segment tests against the trees of the nine grid sectors.
#include "world/collision/geometry_ops.h"
#include "world/placement/placement_geometry.h"
#include "world/world.h"

namespace {

// The segment moved by -origin: from a frame into that of a sector whose
// origin lies at `origin` in it.
YSegment Rebased(const YSegment& segment, const YVector3& origin)
{
    return YSegment(geometry::Sub(segment.start, origin), geometry::Sub(segment.end, origin));
}

// Asks each grid sector whose trees count, the segment moved into its
// frame: ask(sector, origin, local segment, out point) -> hit. Of the hits,
// keep(sector, origin) is called for each that lies nearer the segment's
// start than every earlier one, so the last call is the nearest. True when
// some sector was hit. Each sector is asked under its access lock, which
// the tree messages hold while they change its forest.
template <typename Ask, typename Keep>
bool NearestTreeHit(YorvuSector* const (&sectors)[GridSlotCount], int32_t sectorIndex, const YSegment& segment,
                    Ask ask, Keep keep)
{
    bool found = false;
    float best = 0.0f;
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        YorvuSector* sector = sectors[k];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, k);
        if (sector->skipTrees != 0)
            continue;
        const YVector3 origin = SectorOriginIn(sectorIndex, sector->sectorIndex);
        const YSegment local = Rebased(segment, origin);
        YVector3 point;
        if (!ask(*sector, origin, local, point))
            continue;
        const float d = geometry::DistanceSquared(point, local.start);
        if (found && !(d < best))
            continue;
        found = true;
        best = d;
        keep(*sector, origin);
    }
    return found;
}

} // namespace

bool YorvuWorld::PickTree(int32_t sectorIndex, const YSegment& segment, YVector3& hit, YVector3& second,
                          int32_t* hitSector, DXArbor** model, int32_t* instance)
{
    if (treeQueries.pick == nullptr)
        return false;
    YVector3 h, s, bestHit, bestSecond;
    DXArbor* m = nullptr;
    DXArbor* bestModel = nullptr;
    int32_t i = -1, bestInstance = -1, bestSector = -1;
    const bool found = NearestTreeHit(
        sectors, sectorIndex, segment,
        [&](YorvuSector& sector, const YVector3&, const YSegment& local, YVector3& point) {
            m = nullptr;
            i = -1;
            if (!treeQueries.pick(sector, local, h, s, m, i))
                return false;
            point = h;
            return true;
        },
        [&](YorvuSector& sector, const YVector3& origin) {
            bestHit = geometry::Add(h, origin);
            bestSecond = geometry::Add(s, origin);
            bestSector = sector.sectorIndex;
            bestModel = m;
            bestInstance = i;
        });
    if (!found)
        return false;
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

bool YorvuWorld::CollideTrees(int32_t sectorIndex, const YSegment& segment, const YSegment& sweep,
                              YVector3& contact, YVector3& normal, int32_t& instance)
{
    if (treeQueries.collide == nullptr)
        return false;
    YVector3 c, n, bestContact, bestNormal;
    int32_t i = -1, bestInstance = -1;
    const bool found = NearestTreeHit(
        sectors, sectorIndex, segment,
        [&](YorvuSector& sector, const YVector3& origin, const YSegment& local, YVector3& point) {
            i = -1;
            if (!treeQueries.collide(sector, local, Rebased(sweep, origin), c, n, i))
                return false;
            point = c;
            return true;
        },
        [&](YorvuSector&, const YVector3& origin) {
            bestContact = geometry::Add(c, origin);
            bestNormal = n;
            bestInstance = i;
        });
    if (!found)
        return false;
    contact = bestContact;
    normal = bestNormal;
    instance = bestInstance;
    return true;
}
