/*
 * Finds where an item can lie or be stacked near the player, and supplies bounds and overlap
 * helpers that the construction checks share. CheckObject copies the item's data into a
 * PlacementRequest, then either fills or extends a pile through FindStackTarget and StackBeside,
 * or tries spots around the player through FindDropSpot and DropClearOf. Those steps edit the
 * request in place, and CheckObject copies it back to its caller. Walks over the sector slots hold
 * sectorsCS for reading and open each sector through YSectorAccess.
 */
#include "world/placement/placement_checker.h"

#include "core/math/angles.h"
#include "core/math/float_math.h"
#include "data/records/item_record.h"
#include "world/collision/collision_mesh.h"
#include "world/collision/collision_tests.h"
#include "world/collision/object_collision.h"
#include "world/placement/placement_geometry.h"
#include "world/collision/transform_math.h"
#include "world/world.h"

#include <cfloat>
#include <cmath>

namespace {

// Drop directions around the player's yaw, tried in this order.
const float DropTurns[8] = {0.0f, Pi / 4, -Pi / 4, Pi / 2, -Pi / 2, 3 * Pi / 4, -3 * Pi / 4, Pi};

float BoxHeight(const YBoundingVolume& v) { return v.maximum.y - v.minimum.y; }

// (x, 0, z) turned by the yaw as the object transform turns it.
YVector3 TurnByYaw(float x, float z, float yaw)
{
    // Yaw 0 leaves (0, 1) pointing along z, and a yaw of Pi / 2 turns it to point along x.
    float s, c;
    ScalarSinCos(s, c, yaw);
    return YVector3(x * c + z * s, 0.0f, z * c - x * s);
}

// Splits the amount between the pile and a remainder: with capacity 100, 80 units present and an
// amount of 50, the amount becomes 20 and the overflow 30. Both callers first make sure the pile
// is not full, so the room is above zero.
void LimitToRoom(const YObject& pile, PlacementRequest& request)
{
    request.targetId = static_cast<int32_t>(pile.id);
    const int32_t room = pile.pileCapacity - pile.pileUnits;
    if (request.amount > room) {
        request.overflow = request.amount - room;
        request.amount = room;
    } else {
        request.overflow = 0;
    }
}

} // namespace

bool SnapPointToCell(YVector3& point)
{
    // A point with a negative x or z is left unchanged, and the false result tells the caller not
    // to use it as snapped.
    if (point.x < 0.0f || point.z < 0.0f)
        return false;
    // Rounds to the nearest whole number with halves going up: 2.4 becomes 2 and 2.5 becomes 3.
    // The height is not touched.
    point.x = std::floor(point.x + 0.5f);
    point.z = std::floor(point.z + 0.5f);
    return true;
}

void SetVolumeFromVertices(YBoundingVolume& volume, const YMeshVertex* vertices, uint32_t count)
{
    volume.Reset();
    for (uint32_t i = 0; i < count; ++i)
        volume.AddPoint(vertices[i].position);
    // With no vertices the volume stays as Reset left it; the centre and radius below would have
    // no meaning.
    if (count == 0)
        return;
    const float m = (volume.minimum.y + volume.maximum.y) / 2.0f;
    // The sphere is centred on the origin unless the whole mesh lies above 0.5; a mesh from 2 to 4
    // gets its centre at height 3.
    volume.centre = volume.minimum.y > 0.5f ? YVector3(0.0f, m, 0.0f) : YVector3();
    YVector3 toMin, toMax;
    volume.minimum.Subtract(toMin, volume.centre);
    volume.maximum.Subtract(toMax, volume.centre);
    // The farther of the two extreme corners sets the radius. For (-1, 0, -1) to (1, 2, 1) around
    // the origin that is the upper one, about 2.45.
    volume.radius = std::max(toMin.Length(), toMax.Length());
    volume.radiusSquared = volume.radius * volume.radius;
}

void MergeBounds(YBoundingVolume& into, const YBoundingVolume& other)
{
    // A zero radius marks a volume that holds nothing yet, so the other is copied whole and the
    // starting corners do not leak into the minimum and maximum.
    if (into.radius == 0.0f) {
        into.CopyBox(other);
        return;
    }
    into.minimum = YVector3(std::min(into.minimum.x, other.minimum.x), std::min(into.minimum.y, other.minimum.y),
                            std::min(into.minimum.z, other.minimum.z));
    into.maximum = YVector3(std::max(into.maximum.x, other.maximum.x), std::max(into.maximum.y, other.maximum.y),
                            std::max(into.maximum.z, other.maximum.z));
    // The larger sphere is taken over with its centre, not computed again from the merged box, so
    // the sphere and the box may come from different meshes.
    if (other.radius > into.radius) {
        into.centre = other.centre;
        into.radius = other.radius;
        into.radiusSquared = other.radiusSquared;
    }
}

void ExtendVolume(YBoundingVolume& volume, const YVector3& v)
{
    float* minimum[3] = {&volume.minimum.x, &volume.minimum.y, &volume.minimum.z};
    float* maximum[3] = {&volume.maximum.x, &volume.maximum.y, &volume.maximum.z};
    const float components[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) {
        // The box grows only towards v: (0, 0.2, 0) raises the top and leaves the bottom. A zero
        // component changes nothing.
        if (components[i] <= 0.0f)
            *minimum[i] += components[i];
        else
            *maximum[i] += components[i];
    }
    // The centre stays put, so adding the full length of v keeps a sphere that held the volume
    // large enough for its shifted copy.
    volume.radius += v.Length();
    volume.radiusSquared = volume.radius * volume.radius;
}

bool OverlapsWithMargin(const YBoundingVolume& a, const YBoundingVolume& b)
{
    // The first box is shortened by 0.01 at the top and bottom, while x and z have no margin and
    // touching sides count as overlap. With a from 0 to 1, a b that starts at 0.995 is clear, one
    // that starts at 0.98 is not.
    return a.minimum.x <= b.maximum.x && b.minimum.x <= a.maximum.x && a.minimum.z <= b.maximum.z &&
           b.minimum.z <= a.maximum.z && StoredF(a.minimum.y + 0.01f) <= b.maximum.y &&
           b.minimum.y <= StoredF(a.maximum.y - 0.01f);
}

void GetObjectPlacementVolumes(const YObject& object, const YPosition& position, YBoundingVolume& first,
                               YBoundingVolume& second)
{
    // The choice falls from set 4 to set 1 to volume 0. The second box differs from the first only
    // when the object has set 5.
    const int firstIndex = object.HasMeshSet(4) ? 4 : object.HasMeshSet(1) ? 2 : 0;
    first = object.volumes[firstIndex];
    second = object.volumes[object.HasMeshSet(5) ? 6 : firstIndex];
    // Placed at the position passed in, which may differ from the object's own, with the object's
    // own scale.
    position.TransformBounds(first, object.scale);
    position.TransformBounds(second, object.scale);
}

void GetObjectWorldVolumes(const YObject& object, YBoundingVolume& first, YBoundingVolume& second)
{
    // The world counterparts of the indexes in GetObjectPlacementVolumes, one higher each. They
    // need no transform.
    const int firstIndex = object.HasMeshSet(4) ? 5 : object.HasMeshSet(1) ? 3 : 1;
    first = object.volumes[firstIndex];
    second = object.volumes[object.HasMeshSet(5) ? 7 : firstIndex];
}

// --- class bounds ---

static bool MergedMeshBounds(YorvuWorld& world, int32_t classId, YClassMeshKind kind, YBoundingVolume& out)
{
    std::vector<const YMesh*> meshes;
    // Render meshes stand in when the class has none of the requested kind. The result is false
    // only when both lookups fail.
    if (!world.FindClassMeshes(classId, kind, meshes) &&
        !world.FindClassMeshes(classId, YClassMeshKind::Render, meshes))
        return false;
    YBoundingVolume merged;
    // MergeBounds reads a zero radius as empty, so the merge has to start from a cleared volume
    // for the first mesh to be copied whole.
    merged.Clear();
    for (const YMesh* mesh : meshes) {
        if (mesh == nullptr)
            continue;
        YBoundingVolume volume;
        SetVolumeFromVertices(volume, mesh->vertices.data(), mesh->VertexCount());
        MergeBounds(merged, volume);
    }
    out = merged;
    return true;
}

bool PlacementChecker::GetClassCollisionBounds(int32_t classId, YBoundingVolume& out)
{
    return MergedMeshBounds(*m_world, classId, YClassMeshKind::Collision, out);
}

bool PlacementChecker::GetClassPlacementBounds(int32_t classId, YBoundingVolume& out)
{
    return MergedMeshBounds(*m_world, classId, YClassMeshKind::Placement, out);
}

bool PlacementChecker::GetClassWorldBounds(int32_t classId, const YPosition& position, YBoundingVolume& out)
{
    // The sector has to be in the grid and present; otherwise the result is false and out is not
    // written.
    const int32_t slot = m_world->FindGridSlot(position.sector);
    if (slot < 0)
        return false;
    YBoundingVolume bounds;
    {
        YReadHold read(m_world->sectorsCS);
        YorvuSector* sector = m_world->sectors[slot];
        if (sector == nullptr)
            return false;
        YSectorAccess access(*sector, slot);
        if (!GetClassPlacementBounds(classId, bounds))
            return false;
    }
    // Works on the local copy after the lock is released. The class bounds are in mesh space, and
    // this puts them at the position with a scale of 1.
    position.TransformBounds(bounds, 1.0f);
    out = bounds;
    return true;
}

// --- the spot in front of the player ---

void PlacementChecker::GetPlacementInFront(YPosition& out, float distance, float angleStep)
{
    const YPosition& player = m_world->placementPlayer.position;
    YPosition p = player;
    const YVector3 ahead = TurnByYaw(0.0f, distance, player.yaw);
    p.x += ahead.x;
    p.z += ahead.z;
    // The step ahead may cross a sector edge, so the sector and coordinates are brought into line
    // before snapping.
    NormalizePosition(p.sector, p.x, p.z);
    YVector3 point(p.x, p.y, p.z);
    if (SnapPointToCell(point)) {
        p.x = point.x;
        p.z = point.z;
    }
    // Rounds the yaw to the nearest multiple of the step: with Pi / 4, a yaw of 1.0 becomes about
    // 0.785. A zero step keeps the player's yaw and avoids the division.
    if (angleStep != 0.0f)
        p.yaw = std::floor((p.yaw + angleStep * 0.5f) / angleStep) * angleStep;
    // Rounds the height up to the next tenth, so 1.23 becomes 1.3 and the spot does not end below
    // the player's height.
    p.y = std::ceil(p.y * 10.0f) * 0.1f;
    out = p;
}

// --- drops and piles ---

bool PlacementChecker::CheckObject(ItemRecord item, YPosition& position, int32_t& targetId, uint8_t& flag,
                                   int32_t& amount, int32_t& overflow, bool writeBack)
{
    PlacementRequest request;
    request.classId = item.classId;
    request.position = position;
    request.size = item.reals[2];
    request.alignToSlope = item.flags[0];
    request.targetId = targetId;
    request.flag = flag;
    request.amount = amount;
    request.overflow = overflow;

    bool found = false;
    YObject* pile = nullptr;
    // The pile search runs only for these two values. Once a pile is found, a failure in
    // StackBeside is final and FindDropSpot is not tried.
    if ((item.values[5] == 2 || item.values[5] == 4) &&
        (pile = FindStackTarget(item.classId, position, false)) != nullptr)
        found = StackBeside(*pile, request, false);
    else
        found = FindDropSpot(request);

    // Without writeBack a failed check leaves the caller's values untouched; with it the caller
    // also sees the last spot tried.
    if (found || writeBack) {
        position = request.position;
        // StackBeside works in the request's sector frame, so a long row can end beyond that
        // sector's edge.
        NormalizePosition(position.sector, position.x, position.z);
        targetId = request.targetId;
        flag = request.flag;
        amount = request.amount;
        overflow = request.overflow;
    }
    return found;
}

YObject* PlacementChecker::FindStackTarget(int32_t classId, const YPosition& p, bool skipHeight)
{
    const YPlacementPlayer& player = m_world->placementPlayer;
    const float h = player.Height();
    YReadHold read(m_world->sectorsCS);
    // Returns the first match in slot order and then list order, which need not be the nearest
    // pile.
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = m_world->sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        const YSectorObjects& objects = *m_world->SlotObjects(slot);
        for (int32_t id : objects.itemObjectList) {
            YObject* const* entry = objects.itemObjects.Find(id);
            if (entry == nullptr || *entry == nullptr)
                continue;
            YObject& object = **entry;
            if (!object.IsPlaced() || static_cast<int32_t>(object.classId) != classId)
                continue;
            if (object.HorizontalDistance(p) > object.volumes[0].radius + player.scale * 0.5f)
                continue;
            // With a height of 2 and p at 10, piles from 9 to 12 are accepted.
            if (!skipHeight && (object.y < p.y - h / 2.0f || object.y > p.y + h))
                continue;
            return &object;
        }
    }
    return nullptr;
}

StackSpot PlacementChecker::StackAt(float x, float y, float z, int32_t row, const YObject& target,
                                    PlacementRequest& request)
{
    YPosition spot;
    spot.sector = request.position.sector;
    spot.x = x;
    spot.y = y;
    spot.z = z;
    // The expected height over the ground: with a box 0.5 high, row 0 gives 0 and row 2 gives 1.0.
    const float rowHeight = BoxHeight(target.volumes[2]) * static_cast<float>(row);
    YReadHold read(m_world->sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = m_world->sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        const YSectorObjects& objects = *m_world->SlotObjects(slot);
        for (int32_t id : objects.itemObjectList) {
            YObject* const* entry = objects.itemObjects.Find(id);
            if (entry == nullptr || *entry == nullptr)
                continue;
            YObject& object = **entry;
            if (!object.IsPlaced() || object.classId != target.classId)
                continue;
            const YVector3 d = object.Difference(spot);
            // Squared, so the pile must lie within 0.1 of the spot horizontally. Height is left to
            // the row test below.
            if (d.x * d.x + d.z * d.z >= 0.01f)
                continue;
            // Measured from the ground under the pile itself, so piles on uneven ground still
            // count in their proper row.
            const float e = object.y - m_world->GetStandingHeightAt(slot, object.sector, object.x, object.z);
            if (std::fabs(e - rowHeight) > 0.1f)
                continue;
            if (object.pileUnits >= object.pileCapacity)
                return StackSpotTaken;
            LimitToRoom(object, request);
            // A pile that can take just part of the amount counts as taken, and the search goes on
            // past it.
            return request.overflow == 0 ? StackSpotFilled : StackSpotTaken;
        }
    }
    return StackSpotFree;
}

bool PlacementChecker::StackBeside(YObject& target, PlacementRequest& request, bool skipTest)
{
    // The target itself is tried first; when the whole amount fits, no new spot is needed.
    if (target.pileUnits < target.pileCapacity) {
        LimitToRoom(target, request);
        if (request.overflow == 0)
            return true;
    }

    const YBoundingVolume& box = target.volumes[2];
    const float extentX = box.maximum.x - box.minimum.x;
    const float extentZ = box.maximum.z - box.minimum.z;
    // The row runs along the shorter side, turned with the target: a box 0.4 by 0.9 gives steps of
    // 0.4 along its x side.
    const YVector3 step =
        extentX <= extentZ ? TurnByYaw(extentX, 0.0f, target.yaw) : TurnByYaw(0.0f, extentZ, target.yaw);
    const float rowHeight = BoxHeight(box);

    YPosition base = target;
    // Brings the target into the request's sector frame, where the spots are computed.
    base.Rebase(request.position.sector);
    YVector3 b0(base.x, 0.0f, base.z);

    // Counts the taken spots from b0 along dir; true when the item went
    // wholly into one of them.
    auto countRow = [&](const YVector3& from, float dir, int32_t row, int32_t& count) {
        count = 0;
        // Starts one step away, so the starting spot itself is not counted, and ends at the first
        // free spot.
        for (int32_t k = 1;; ++k) {
            const float t = dir * static_cast<float>(k);
            const StackSpot spot =
                StackAt(from.x + step.x * t, from.y, from.z + step.z * t, row, target, request);
            if (spot == StackSpotFilled)
                return true;
            if (spot != StackSpotTaken)
                return false;
            ++count;
        }
    };

    int32_t row = 0, c = 0, back = 0, prev = 0;
    // Rows are meant to shrink by one going up. With 3 piles below and none in row 1, the search
    // stops there and the new pile goes on top. Row 3 leaves the loop through one of the breaks,
    // so row is at most 3 afterwards.
    for (row = 0; row < 4; ++row) {
        int32_t ahead = 0;
        if (countRow(b0, 1.0f, row, ahead) || countRow(b0, -1.0f, row, back))
            return true;
        // Row 0 is counted from the target, which adds itself. Higher rows are counted from a spot
        // past the end of row 0, which holds no pile.
        c = ahead + back + (row == 0 ? 1 : 0);
        if ((row == 0 && c == 1) || (row == 3 && c == 5))
            break;
        if (c < prev - 1)
            break;
        if (row == 0) {
            // Moves the start to the first free spot beyond the front end, so one step back is the
            // last pile of row 0 and the rows above line up with it.
            b0 = YVector3(b0.x + step.x * (ahead + 1), 0.0f, b0.z + step.z * (ahead + 1));
            prev = c;
            continue;
        }
        // This row is as long as the one beneath, so the lower row has to grow first. back becomes
        // its count, which leads to its free end.
        if (c < 6 && c >= prev) {
            row -= 1;
            back = prev;
            break;
        }
        if (c == 1 || row == 3) {
            // Walks down the sloping back edge. With rows of 3, 2 and 1, row 2 has c = 1 and back
            // = 1; two turns give row 0 and back = 3, so the pile becomes the fourth of the bottom
            // row.
            while (row > 0 && c < 5) {
                c += 1;
                row -= 1;
                back += 1;
            }
            break;
        }
        prev = c;
    }
    // Six or more in the row where the search stopped means the stack has no room left.
    if (c >= 6)
        return false;

    YPosition spot;
    spot.sector = request.position.sector;
    // One step past the last taken pile, counted back from b0. A lone target has back = 0, so the
    // new pile goes directly beside it.
    spot.x = b0.x - step.x * static_cast<float>(back + 1);
    spot.z = b0.z - step.z * static_cast<float>(back + 1);
    {
        const int32_t slot = m_world->FindGridSlot(spot.sector);
        float standing = 0.0f;
        if (slot >= 0) {
            YReadHold read(m_world->sectorsCS);
            if (YorvuSector* sector = m_world->sectors[slot]) {
                YSectorAccess access(*sector, slot);
                standing = m_world->GetStandingHeightAt(slot, spot.sector, spot.x, spot.z);
            }
        }
        spot.y = rowHeight * static_cast<float>(row) + standing;
    }
    spot.pitch = target.pitch;
    // The same angles as the target keep the row straight, and the obstacle test below relies on
    // that equality to skip piles of this stack.
    spot.yaw = target.yaw;
    spot.roll = target.roll;
    request.position = spot;

    // The position is already in the request, so the caller gets the spot without the obstacle
    // test.
    if (skipTest)
        return true;

    const float h = m_world->placementPlayer.Height();
    const YCollisionMeshes geometry = PlacementGeometry(*m_world);
    YReadHold read(m_world->sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = m_world->sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        const YSectorObjects& objects = *m_world->SlotObjects(slot);
        for (int32_t id : objects.itemObjectList) {
            YObject* const* entry = objects.itemObjects.Find(id);
            if (entry == nullptr || *entry == nullptr)
                continue;
            const YObject& object = **entry;
            if (!object.IsPlaced())
                continue;
            if (object.HorizontalDistance(spot) >= object.volumes[0].radius + target.volumes[0].radius)
                continue;
            if (object.classId == target.classId && object.pitch == target.pitch && object.yaw == target.yaw &&
                object.roll == target.roll)
                continue;
            YMatrix4 itemToObject;
            PairTransform(itemToObject, object, spot);
            YMatrix4 objectToItem = itemToObject;
            objectToItem.Invert();
            // The boxes are tested in both directions, and the object is ruled out as soon as one
            // of them finds no overlap.
            if (!BoxCornersOverlap(object.volumes[2], box, itemToObject, true) ||
                !BoxCornersOverlap(box, object.volumes[2], objectToItem, true))
                continue;
            // Objects of kind 6 are judged by their meshes, since an overlap with their box alone
            // does not block. Others block by height: with h = 2 and a spot at 10, from above 9.5
            // to below 12.
            if (object.kind == 6) {
                if (MeshSetTouchesBox(box, object, geometry, objectToItem))
                    return false;
            } else if (object.y > spot.y - h * 0.25f && object.y < spot.y + h) {
                return false;
            }
        }
    }
    return true;
}

bool PlacementChecker::FindDropSpot(PlacementRequest& request)
{
    const YPlacementPlayer& player = m_world->placementPlayer;
    const YCollisionMeshes geometry = PlacementGeometry(*m_world);
    const float startSupport = request.supportHeight;
    for (float turn : DropTurns) {
        const float direction = player.position.yaw + turn;
        // DropClearOf may change the support height while testing a direction that is then
        // rejected, so each direction starts from the saved value.
        request.supportHeight = startSupport;
        // Reset on each turn, because normalising the previous spot may have changed the sector.
        request.position.sector = player.position.sector;
        request.position.x = player.position.x + 0.75f * std::sin(direction);
        request.position.y = player.position.y;
        request.position.z = player.position.z + 0.75f * std::cos(direction);
        m_world->NormalizeLocal(request.position.sector, request.position.x, request.position.z);

        bool clear = true;
        {
            YReadHold read(m_world->sectorsCS);
            for (int32_t slot = 0; slot < GridSlotCount && clear; ++slot) {
                YorvuSector* sector = m_world->sectors[slot];
                if (sector == nullptr)
                    continue;
                YSectorAccess access(*sector, slot);
                const YSectorObjects& objects = *m_world->SlotObjects(slot);
                YIdTablePosition walk;
                objects.itemObjects.First(walk);
                YObject* const* entry = nullptr;
                while (clear && objects.itemObjects.Next(walk, entry)) {
                    // DropClearOf can also move the spot in the request, so objects later in the
                    // walk are tested against the adjusted spot.
                    if (*entry != nullptr && (*entry)->IsPlaced() && !DropClearOf(**entry, request, 0.75f))
                        clear = false;
                }
            }
            if (!clear)
                continue;

            const YPosition& spot = request.position;
            for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
                YorvuSector* sector = m_world->sectors[slot];
                if (sector == nullptr)
                    continue;
                YSectorAccess access(*sector, slot);
                const YSectorObjects& objects = *m_world->SlotObjects(slot);
                // Shifts the spot into the frame of the sector being probed, where its objects'
                // coordinates lie.
                const YVector3 origin = SectorOriginIn(spot.sector, sector->sectorIndex);
                const float x = spot.x - origin.x;
                const float z = spot.z - origin.z;
                const YSegment probe(YVector3(x, spot.y + 1.0f, z), YVector3(x, spot.y - 10.5f, z));
                YVector3 contact, normal;
                // The probe runs from 1 above the spot to 10.5 below. Contacts can only raise the
                // support, so the highest one over the slots wins.
                if (FindNearestContactInList(objects.sectorObjectList, objects.sectorObjects, -1, geometry, probe,
                                             contact, normal) &&
                    contact.y > request.supportHeight)
                    request.supportHeight = contact.y;
            }
        }

        const float ground = m_world->GetTerrainHeight(request.position);
        // The item rests on whichever is higher: ground at 0.8 and support at 1.2 give 1.2.
        request.position.y = std::max(ground, request.supportHeight);
        if (request.alignToSlope) {
            const int32_t slot = m_world->FindGridSlot(request.position.sector);
            if (slot >= 0) {
                YReadHold read(m_world->sectorsCS);
                if (YorvuSector* sector = m_world->sectors[slot]) {
                    YSectorAccess access(*sector, slot);
                    YVector3 angles(request.position.pitch, request.position.yaw, request.position.roll);
                    m_world->GetGroundSlopeAngles(slot, request.position.sector, request.position.x,
                                                  request.position.z, angles, request.size);
                    // Just pitch and roll are taken over; the yaw chosen earlier stays.
                    request.position.pitch = angles.x;
                    request.position.roll = angles.z;
                }
            }
        }
        return true;
    }
    return false;
}

// True means the object does not block the drop. A true result can still change the request: the
// support height, the height of the spot or its angles.
bool PlacementChecker::DropClearOf(const YObject& object, PlacementRequest& request, float nearness)
{
    if (object.kind == 14)
        return true;
    if (object.HorizontalDistance(request.position) > object.volumes[0].radius * object.scale + request.size)
        return true;

    YBoundingVolume itemBox;
    // Without bounds for the item's class nothing can be compared, so the object counts as clear.
    if (!GetClassCollisionBounds(request.classId, itemBox))
        return true;
    YPosition lowered = request.position;
    // Lowered slightly so an item level with the object's top dips into its box and goes on to the
    // support tests.
    lowered.y -= 0.001f;
    YMatrix4 itemToObject;
    PairTransform(itemToObject, object, lowered);
    if (!OrientedBoxesOverlap(object.volumes[2], itemBox, itemToObject, true))
        return true;

    const float h = m_world->placementPlayer.Height();
    const YCollisionMeshes geometry = PlacementGeometry(*m_world);
    // The spot in the object's sector frame.
    YPosition spot = request.position;
    // Ray tests need the object's sector frame, while request.position stays in its own. The
    // copy's height must therefore follow when the request's changes.
    spot.Rebase(object.sector);

    if (object.kind == 8 || object.kind == 9) {
        const YSegment probe(YVector3(spot.x, spot.y + 2.0f, spot.z), YVector3(spot.x, spot.y - 16.0f, spot.z));
        YVector3 contact, normal, fromTop;
        if (RayHitsObject(probe, object, geometry, contact, normal)) {
            contact.Subtract(fromTop, probe.start);
            if (fromTop.x * fromTop.x + fromTop.y * fromTop.y + fromTop.z * fromTop.z <= nearness)
                request.supportHeight = contact.y;
        }
        // Objects of kinds 8 and 9 do not block; at most they offer a support height.
        return true;
    }
    if (object.kind != 6)
        return !(object.y > request.position.y - h * 0.25f && object.y < request.position.y + h);

    YPosition feet = m_world->placementPlayer.position;
    feet.Rebase(object.sector);
    // Runs from the player's feet to the spot, 0.1 above both, to find a surface of the object in
    // between.
    const YSegment path(YVector3(feet.x, feet.y + 0.1f, feet.z), YVector3(spot.x, spot.y + 0.1f, spot.z));
    YVector3 contact, normal;
    if (RayHitsObject(path, object, geometry, contact, normal)) {
        // An upward part below 0.5 means a surface steeper than 60 degrees, which blocks like a
        // wall. Passing this test also keeps the division below away from zero.
        if (normal.y < 0.5f)
            return false;
        // Raises the spot by the slope's rise over the nearness distance: a normal with 0.6
        // sideways and 0.8 up gives 0.6 * 0.75 / 0.8 = 0.5625.
        request.position.y += std::sqrt(normal.x * normal.x + normal.z * normal.z) * nearness / normal.y;
        spot.y = request.position.y;
    } else {
        YMatrix4 objectToItem = itemToObject;
        objectToItem.Invert();
        if (MeshSetWallsTouchBox(itemBox, object, geometry, objectToItem)) {
            // Probe down at the four bottom corners: back left, back right,
            // front left, front right.
            const float cornerX[4] = {itemBox.minimum.x, itemBox.maximum.x, itemBox.minimum.x, itemBox.maximum.x};
            const float cornerZ[4] = {itemBox.minimum.z, itemBox.minimum.z, itemBox.maximum.z, itemBox.maximum.z};
            // Filled just for corners whose probe hits, so the values may be read only when all
            // four have met the object.
            float heights[4];
            int32_t met = 0;
            for (int i = 0; i < 4; ++i) {
                const YVector3 offset = TurnByYaw(cornerX[i], cornerZ[i], spot.yaw);
                const float x = spot.x + offset.x;
                const float z = spot.z + offset.z;
                const YSegment down(YVector3(x, spot.y + 0.001f + 2.0f, z), YVector3(x, spot.y - 16.0f, z));
                YVector3 hit, hitNormal;
                if (RayHitsObject(down, object, geometry, hit, hitNormal)) {
                    heights[i] = hit.y;
                    ++met;
                }
            }
            // Four hits let the item lie on the surface. Back heights of 1.0 and front heights of
            // 1.2 over a depth of 0.5 give a height of 1.1, a pitch of -atan(0.4), about -0.38,
            // and no roll.
            if (met == 4) {
                const float depth = itemBox.maximum.z - itemBox.minimum.z;
                const float width = itemBox.maximum.x - itemBox.minimum.x;
                const float back = (heights[0] + heights[1]) / 2.0f;
                const float front = (heights[2] + heights[3]) / 2.0f;
                const float left = (heights[0] + heights[2]) / 2.0f;
                const float right = (heights[1] + heights[3]) / 2.0f;
                request.position.y = (heights[0] + heights[1] + heights[2] + heights[3]) / 4.0f;
                // A flat box side would divide by zero, so its angle is set to 0.
                request.position.pitch = depth > 0.0f ? -std::atan((front - back) / depth) : 0.0f;
                request.position.roll = width > 0.0f ? -std::atan((right - left) / width) : 0.0f;
                request.position.yaw = object.yaw;
                request.checked = 0;
                return true;
            }
            // One to three hits mean that part of the item would hang over an edge, and the spot
            // is refused.
            if (met > 0)
                return false;
            // No corner is above the object, so contact with the whole mesh decides.
            return !MeshSetTouchesBox(itemBox, object, geometry, objectToItem);
        }
    }

    const YSegment step(YVector3(spot.x, spot.y + 0.01f, spot.z), YVector3(spot.x, spot.y, spot.z));
    // A surface right at the spot replaces the support when it is nearer to the item's height: at
    // 2.0, a contact at 2.005 wins over a support at 1.5.
    if (RayHitsObject(step, object, geometry, contact, normal) &&
        std::fabs(contact.y - request.position.y) < std::fabs(request.supportHeight - request.position.y))
        request.supportHeight = contact.y;
    return true;
}
