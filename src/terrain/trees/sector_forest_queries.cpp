// The sector forest's tree questions: cells of a box, the camera's line of
// sight, picking, moving bodies, volumes and deletions at a place.
#include "data/game_data.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/sector_forest.h"
#include "world/collision/collision_tests.h"
#include "world/collision/swept_sphere.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

float Dot(const YVector3& a, const YVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

YVector3 Sub(const YVector3& a, const YVector3& b) { return YVector3(a.x - b.x, a.y - b.y, a.z - b.z); }

// The box spanned by a segment's two ends.
YBoundingVolume SegmentBox(const YSegment& segment)
{
    YBoundingVolume box;
    box.SetFromPoints(YVector3(std::fmin(segment.start.x, segment.end.x), std::fmin(segment.start.y, segment.end.y),
                               std::fmin(segment.start.z, segment.end.z)),
                      YVector3(std::fmax(segment.start.x, segment.end.x), std::fmax(segment.start.y, segment.end.y),
                               std::fmax(segment.start.z, segment.end.z)));
    return box;
}

// The point of the segment nearest to the vertical line through point.
YVector3 NearestOnSweep(const YSegment& segment, const YVector3& point)
{
    // Only x and z decide t, clamped to [0, 1]; a vertical segment gives its start. From (0, 0, 0)
    // to (10, 5, 0) with a point at x 4, z 3, t is 40 / 100 = 0.4 and the result (4, 2, 0).
    const float dx = segment.end.x - segment.start.x, dz = segment.end.z - segment.start.z;
    const float length2 = dx * dx + dz * dz;
    float t = 0.0f;
    if (length2 > 0.0f)
        t = std::fmin(std::fmax(((point.x - segment.start.x) * dx + (point.z - segment.start.z) * dz) / length2, 0.0f),
                      1.0f);
    return YVector3(segment.start.x + dx * t, segment.start.y + (segment.end.y - segment.start.y) * t,
                    segment.start.z + dz * t);
}

} // namespace

float DXArborForestSector::TrunkRadius(const Arbor::CCore* model, const Arbor::CInstance& instance) const
{
    float radius = 0.0f;
    GameData().GetTreeTrunkRadius(static_cast<const DXArbor*>(model)->species, radius);
    return radius * instance.scale;
}

// Adds to out the cells whose trees may reach the box. The search and insert keep out sorted by
// address and free of duplicates, so on entry it must be empty or already sorted that way.
void DXArborForestSector::GetCellsInBox(const YBoundingVolume& volume, std::vector<Arbor::CTreeCell*>& out)
{
    // A tree standing just outside the box can still reach into it, so the box grows sideways by
    // the largest instance radius. The conversion may flip signs, hence the absolute values.
    const YVector3 grow = Arbor::CoordSys().ConvertFromStandard(largestInstanceRadius, largestInstanceRadius, 0.0f);
    const YVector3 g(std::fabs(grow.x), std::fabs(grow.y), std::fabs(grow.z));
    Arbor::SCellKey first, last;
    CellRange(YVector3(volume.minimum.x - g.x, volume.minimum.y - g.y, volume.minimum.z - g.z),
              YVector3(volume.maximum.x + g.x, volume.maximum.y + g.y, volume.maximum.z + g.z), first, last);
    for (auto cell = cells.lower_bound(first); cell != cells.end(); ++cell) {
        const Arbor::SCellKey& key = cell->first;
        // Keys are ordered by row first, so the walk ends past the last row, while a column out of
        // range is only skipped. For rows 2 to 3 and columns 5 to 6, (2, 9) and (3, 1) are passed
        // over and (4, 0) stops the loop.
        if (key.row > last.row)
            break;
        if (key.column < first.column || key.column > last.column)
            continue;
        auto at = std::lower_bound(out.begin(), out.end(), &cell->second);
        if (at == out.end() || *at != &cell->second)
            out.insert(at, &cell->second);
    }
}

// Finds the first trunk the line of sight enters, worked out in x and z, so trunks have no top or
// bottom. A vertical segment has no horizontal direction and returns false. The point is written
// only on a hit.
bool DXArborForestSector::ClipCameraRay(const YSegment& segment, YVector3& point)
{
    const float hx = segment.end.x - segment.start.x, hz = segment.end.z - segment.start.z;
    const float h = std::sqrt(hx * hx + hz * hz);
    if (h <= 0.0f)
        return false;
    const float dx = hx / h, dz = hz / h;
    const float length = std::sqrt(Dot(segment.direction, segment.direction));
    std::vector<Arbor::CTreeCell*> found;
    GetCellsInBox(SegmentBox(segment), found);
    float nearest = h;
    bool hit = false;
    for (Arbor::CTreeCell* cell : found) {
        for (const auto& entry : cell->instances) {
            for (const Arbor::CInstance& instance : entry.second) {
                const float r = TrunkRadius(entry.first, instance);
                const float cx = instance.position.x - segment.start.x, cz = instance.position.z - segment.start.z;
                const float p = cx * dx + cz * dz;
                // p is how far along the line the trunk's centre lies, q the squared half chord; a
                // negative q is a miss. With the line along x, the centre at x 6, z 0.6 from the
                // start and radius 1: p = 6, q = 1 - 0.36 = 0.64, t = 6 - 0.8 = 5.2.
                const float q = r * r - (cx * cx + cz * cz - p * p);
                if (q < 0.0f)
                    continue;
                const float t = p - std::sqrt(q);
                // A start inside a trunk gives a negative t, so that trunk does not clip the ray.
                // As nearest begins at h, trunks entered beyond the segment's end drop out too.
                if (t > 0.0f && t < nearest) {
                    nearest = t;
                    // t is horizontal and is stretched to the slope: a segment 4 across and 3 up
                    // has length 5, so t = 2 becomes 2.5 along it, which rises 1.5.
                    const float along = length * t / h;
                    point = YVector3(segment.start.x + segment.direction.x / length * along,
                                     segment.start.y + segment.direction.y / length * along,
                                     segment.start.z + segment.direction.z / length * along);
                    hit = true;
                }
            }
        }
    }
    return hit;
}

bool DXArborForestSector::PickTree(const YSegment& segment, YVector3& point, YVector3& midPoint, DXArbor*& model,
                                   const Arbor::CInstance*& instance)
{
    const YVector3 start(segment.start.x, 0.0f, segment.start.z);
    const YVector3 end(segment.end.x, 0.0f, segment.end.z);
    const YVector3 flat = Sub(end, start);
    std::vector<Arbor::CTreeCell*> found;
    GetCellsInBox(SegmentBox(segment), found);
    bool hit = false;
    float nearest = 0.0f;
    for (Arbor::CTreeCell* cell : found) {
        for (const auto& entry : cell->instances) {
            for (const Arbor::CInstance& tree : entry.second) {
                // A non-zero flag keeps a tree out of picking; the other queries here do not test
                // it.
                if (tree.flag != 0)
                    continue;
                const YVector3 centre(tree.position.x, 0.0f, tree.position.z);
                if (Dot(Sub(tree.position, segment.start), segment.direction) < 0.0f)
                    continue;
                const float r = TrunkRadius(entry.first, tree);
                // The segment entering the circle; a start inside it, with
                // the tree ahead, meets it at once.
                float distance = 0.0f;
                const YVector3 away = Sub(centre, start);
                if (Dot(away, away) <= r * r) {
                    if (!(Dot(away, flat) > 0.0f))
                        continue;
                } else {
                    YBoundingVolume sphere;
                    sphere.radius = r;
                    sphere.radiusSquared = r * r;
                    sphere.centre = centre;
                    if (!SegmentHitsSphere(start, end, sphere, &distance))
                        continue;
                }
                // Only a strictly nearer tree replaces the hit, so equal distances keep the first
                // one met.
                if (hit && !(distance < nearest))
                    continue;
                hit = true;
                nearest = distance;
                model = static_cast<DXArbor*>(const_cast<Arbor::CCore*>(entry.first));
                // Points into the cell's own list, so it holds only until trees are added or
                // removed there.
                instance = &tree;
            }
        }
    }
    if (!hit)
        return false;
    const float length = std::sqrt(Dot(segment.direction, segment.direction));
    const float scale = length > 0.0f ? nearest / length : 0.0f;
    point = YVector3(segment.start.x + segment.direction.x * scale, segment.start.y + segment.direction.y * scale,
                     segment.start.z + segment.direction.z * scale);
    // Halfway between the trunk's axis and the hit in x and z, at the hit's height: a tree at x 10
    // hit at x 8 gives 9.
    midPoint = YVector3((instance->position.x + point.x) * 0.5f, point.y, (instance->position.z + point.z) * 0.5f);
    return true;
}

bool DXArborForestSector::CollideSegment(const YSegment& segment, const YUprightBody& body, YVector3& contact,
                                         YVector3& normal, YVector3& centre, const Arbor::CInstance*& instance)
{
    YBoundingVolume box = SegmentBox(segment);
    // The body's sides reach past its path by its radii, so the cells are looked up in a wider
    // box; GetCellsInBox adds the trees' own radius.
    box.minimum = YVector3(box.minimum.x - body.radiusX, box.minimum.y, box.minimum.z - body.radiusZ);
    box.maximum = YVector3(box.maximum.x + body.radiusX, box.maximum.y, box.maximum.z + body.radiusZ);
    std::vector<Arbor::CTreeCell*> found;
    GetCellsInBox(box, found);
    bool hit = false;
    float nearest = 0.0f;
    for (Arbor::CTreeCell* cell : found) {
        for (const auto& entry : cell->instances) {
            for (const Arbor::CInstance& tree : entry.second) {
                // Upright through the whole height the body sweeps.
                const float low = std::fmin(segment.start.y, segment.end.y) - body.halfHeight;
                const float high = std::fmax(segment.start.y, segment.end.y) + body.halfHeight;
                YUprightBody trunk;
                trunk.radiusX = trunk.radiusZ = TrunkRadius(entry.first, tree);
                trunk.halfHeight = (high - low) * 0.5f;
                trunk.position = YVector3(tree.position.x, low, tree.position.z);
                // The body where its sweep passes nearest the trunk.
                YUprightBody moving = body;
                moving.position = NearestOnSweep(segment, tree.position);
                YVector3 c, p, n;
                if (!CollideMovingCylinder(segment, moving, trunk, c, p, n))
                    continue;
                // Contacts are ranked by squared distance from the start, which is enough for
                // comparing. The trial results sit in c, p and n so that a farther trunk cannot
                // overwrite the best one.
                const YVector3 d = Sub(p, segment.start);
                const float d2 = Dot(d, d);
                if (hit && !(d2 < nearest))
                    continue;
                hit = true;
                nearest = d2;
                contact = p;
                normal = n;
                centre = c;
                instance = &tree;
            }
        }
    }
    return hit;
}

// Appends copies to out, which stay usable when the cells change later.
void DXArborForestSector::GetInstancesInVolume(const YBoundingVolume& volume, std::vector<Arbor::CInstance>& out)
{
    std::vector<Arbor::CTreeCell*> found;
    GetCellsInBox(volume, found);
    for (Arbor::CTreeCell* cell : found) {
        for (const auto& entry : cell->instances) {
            for (const Arbor::CInstance& tree : entry.second) {
                const float r = TrunkRadius(entry.first, tree);
                // Clamping gives the box point nearest the trunk's centre, so a tree inside has dx
                // and dz 0 and counts whatever its radius. For a box from 0 to 10, a tree at x
                // 10.3, z 5 with radius 0.5 has 0.09 <= 0.25 and is taken. Height plays no part.
                const float dx = tree.position.x - std::fmin(std::fmax(tree.position.x, volume.minimum.x),
                                                             volume.maximum.x);
                const float dz = tree.position.z - std::fmin(std::fmax(tree.position.z, volume.minimum.z),
                                                             volume.maximum.z);
                if (dx * dx + dz * dz <= r * r)
                    out.push_back(tree);
            }
        }
    }
}

void DXArborForestSector::DeleteInstancesInBox(const YBoundingVolume& volume)
{
    std::vector<Arbor::CTreeCell*> found;
    GetCellsInBox(volume, found);
    // Copies are gathered first and deleted afterwards, because DeleteInstances changes the lists
    // being walked here. They are grouped by model, as it takes one model a call.
    std::map<Arbor::CCore*, std::vector<Arbor::CInstance>> doomed;
    for (Arbor::CTreeCell* cell : found) {
        for (const auto& entry : cell->instances) {
            for (const Arbor::CInstance& tree : entry.second) {
                // The trunk's centre must lie in the box, edges included; unlike in
                // GetInstancesInVolume, its radius does not count.
                if (tree.position.x >= volume.minimum.x && tree.position.x <= volume.maximum.x &&
                    tree.position.z >= volume.minimum.z && tree.position.z <= volume.maximum.z)
                    doomed[const_cast<Arbor::CCore*>(entry.first)].push_back(tree);
            }
        }
    }
    for (auto& entry : doomed)
        DeleteInstances(entry.first, entry.second.data(), static_cast<int32_t>(entry.second.size()));
}

void DXArborForestSector::DeleteInstancesNear(float x, float z)
{
    YBoundingVolume box;
    // A square, not a circle: for (20, 30) a tree at (20.4, 30.4) goes too, though it is 0.57
    // away. The y range does not limit the deletion, which compares only x and z.
    box.SetFromPoints(YVector3(x - 0.5f, -0.5f, z - 0.5f), YVector3(x + 0.5f, 0.5f, z + 0.5f));
    DeleteInstancesInBox(box);
}
