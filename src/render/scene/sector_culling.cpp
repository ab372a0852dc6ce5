/*
 * Walks the quadtrees of the loaded grid sectors and fills lists of the objects, characters and
 * owned buildings that a view or a region touches. Positions are stored relative to a sector, so
 * boxes are shifted by a sector offset before they are compared. Whole nodes are rejected or
 * accepted first, then single entries are tested and filed in the slot's draw lists or the
 * caller's id list. The view and near-player collections share one stamp counter, which each
 * advances before walking so that an entry held by several leaves is taken once. World matrices
 * are refreshed along the way for objects that pass the culling.
 */
#include "render/scene/sector_culling.h"

#include "terrain/patches/terrain_sector.h"

#include "entities/creature.h"
#include "world/collision/quadtree.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

// Gives the origin of sector s as seen from sector p, with sectors numbered row by row. With a
// width of 80 and an extent of 512, s = 162 and p = 81 are column 2, row 2 and column 1, row 1, so
// the offset is (512, 0, 512). Swapping s and p gives the way back.
YVector3 SectorOffset(int32_t s, int32_t p, int32_t worldWidth, float extent, bool* nonZero)
{
    // A width of 0 or less would break the divisions below; 1 puts all sectors in a single column.
    const int32_t w = worldWidth > 0 ? worldWidth : 1;
    const float dx = static_cast<float>(s % w - p % w) * extent;
    const float dz = static_cast<float>(s / w - p / w) * extent;
    if (nonZero != nullptr)
        *nonZero = dx != 0.0f || dz != 0.0f;
    return YVector3(dx, 0.0f, dz);
}

// Both inputs are squared, which spares a square root: a radius up to 3 is dropped from 250 units
// on, and a radius up to 0.5 beyond 100. A radius of 2 at 200 units therefore stays, while a
// radius of 0.4 there goes.
bool IsCulledBySize(float radiusSquared, float distanceSquared)
{
    return (radiusSquared <= 9.0f && distanceSquared >= 62500.0f) ||
           (radiusSquared <= 0.25f && distanceSquared > 10000.0f);
}

namespace {

// Side length of a square sector in world units, the step between neighbouring sector origins.
float Extent(const YorvuWorld& world)
{
    return static_cast<float>(world.cellsPerSector) * static_cast<float>(world.cellSize);
}

YBoundingVolume Moved(const YBoundingVolume& box, const YVector3& offset)
{
    YBoundingVolume moved = box;
    moved.Translate(offset);
    return moved;
}

float DistanceSquared(const YVector3& a, const YVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}


// Culls one object tree of one sector in two stages: Walk gathers candidates from the leaves, then
// Visit tests and files them. offset must belong to sector, as objects of that sector take it
// directly. A null shadow or transparent list switches that output off, but opaque must be set.
struct ObjectWalk {
    YorvuWorld& world;
    SectorCullState& state;
    const SectorCullView& view;
    const YObjectTable& table;
    int32_t sector;
    YVector3 offset;
    std::vector<DrawListEntry>* opaque;
    std::vector<DrawListEntry>* shadow;
    std::vector<DrawListEntry>* transparent;

    void Walk(const QuadtreeNode& node, bool testing)
    {
        if (testing) {
            // The margin applies to the node test alone and only sideways; an object's own bounds
            // are tested later without it.
            YBoundingVolume box = node.contentBox;
            box.minimum.x -= 32.0f;
            box.minimum.z -= 32.0f;
            box.maximum.x += 32.0f;
            box.maximum.z += 32.0f;
            box.Translate(offset);
            const int32_t side = view.frustum.ClassifyBox(box);
            if (side < 0)
                return;
            // A node wholly inside the frustum needs no more frustum tests, so the whole subtree
            // below it is taken with testing off. The flag travels with each gathered object to
            // Visit.
            if (side == 1)
                testing = false;
        }
        if (node.inner) {
            for (const std::unique_ptr<QuadtreeNode>& child : node.children)
                if (child != nullptr)
                    Walk(*child, testing);
            return;
        }
        for (uint32_t id : node.entries) {
            YObject* const* found = table.Find(static_cast<int32_t>(id));
            // An id the table no longer resolves is skipped, so a leaf entry without an object
            // does no harm.
            if (found != nullptr && *found != nullptr)
                state.walkedObjects.push_back({*found, testing});
        }
    }

    // Walks the tree, then visits what its leaves hold in leaf order. The
    // visits read scattered objects, so each requests the lines of one a
    // few places ahead instead of waiting on memory one object at a time.
    void Run(const QuadtreeNode& root)
    {
        // The buffer lives in the shared state so its capacity is reused from tree to tree;
        // clearing it here means only one Run may use it at a time.
        std::vector<SectorCullState::WalkedObject>& walked = state.walkedObjects;
        walked.clear();
        Walk(root, true);
        constexpr size_t Ahead = 8;
        const size_t count = walked.size();
        // The first eight are requested up front, because the main loop only requests index i + 8
        // and would never reach indices 0 to 7.
        for (size_t i = 0; i < count && i < Ahead; ++i)
            PrefetchCulledFields(*walked[i].object);
        for (size_t i = 0; i < count; ++i) {
            if (i + Ahead < count)
                PrefetchCulledFields(*walked[i + Ahead].object);
            Visit(*walked[i].object, walked[i].testing);
        }
    }

    // Names the cache lines that Visit reads or writes early on. These are hints only, so a field
    // left out costs time but does not change the result.
    static void PrefetchCulledFields(const YObject& object)
    {
        __builtin_prefetch(&object.sector);
        __builtin_prefetch(&object.flags);
        __builtin_prefetch(&object.volumes[1]);
        __builtin_prefetch(&object.visible);
        __builtin_prefetch(&object.render.cullStamp);
        __builtin_prefetch(&object.render.transformStamp);
    }

    // Rejects from cheap to costly: stamp, shown state, construction filter, frustum, then size
    // against distance. Only what survives all of these gets its effect, its matrix and its list
    // entries.
    void Visit(YObject& object, bool testing)
    {
        // A second leaf's copy stops at the stamp (an object not shown is
        // never stamped).
        if (object.render.cullStamp == state.cullStamp)
            return;
        if (!object.IsShown() || object.lodMeshSets[0] < 0)
            return;
        // Stamped before the remaining tests, so an object they reject is not tried again from
        // another leaf in this collection.
        object.render.cullStamp = state.cullStamp;
        if (!view.showConstructionObjects && view.constructionMode != nullptr &&
            view.constructionMode(static_cast<int32_t>(object.classId)) != 0)
            return;
        // cullStamp advances with each collection, while this stamp follows frameCounter, so a
        // second collection under the same counter reuses the offset and bounds worked out by the
        // first.
        const bool refreshed = object.render.boundsStamp != state.frameCounter;
        if (refreshed) {
            object.render.boundsStamp = state.frameCounter;
            // An object may be filed in this tree while its own sector is another one; its
            // coordinates are relative to its own sector, so that one decides the offset.
            object.render.sectorOffset =
                object.sector == sector ? offset
                                        : SectorOffset(object.sector, view.playerSector, world.worldWidth, Extent(world));
            object.render.bounds = Moved(object.volumes[1], object.render.sectorOffset);
        }
        if (testing && !view.frustum.IntersectsBox(object.render.bounds))
            return;
        if (refreshed)
            object.render.distanceSquared = DistanceSquared(view.eye, object.render.bounds.centre);
        const float distance = object.render.distanceSquared;
        if (IsCulledBySize(object.render.bounds.radiusSquared, distance))
            return;
        // Effects from all sectors go into one list, each with its object's offset, since the list
        // itself does not tell which sector an effect came from.
        if (object.particleEffect != nullptr)
            state.effects.push_back({object.particleEffect, object.render.sectorOffset});
        if (refreshed) {
            ObjectWorldMatrix(object, object.render.sectorOffset);
            object.render.transformStamp = state.frameCounter;
        }
        const DrawListEntry entry{object.id, object.classId};
        // Casting a shadow is in addition to being drawn: the same entry also goes to the
        // transparent or the opaque list below.
        if (shadow != nullptr && view.shadowDistance > distance)
            shadow->push_back(entry);
        // Without a transparent list, as for the static tree, the entry goes to opaque whatever
        // its blend mode.
        if (transparent != nullptr && object.blendMode != 1)
            transparent->push_back(entry);
        else
            opaque->push_back(entry);
    }
};

// Brings objects of one class next to each other. The sort is not stable, so the order within a
// class must not be relied on.
void SortByClass(std::vector<DrawListEntry>& list)
{
    std::sort(list.begin(), list.end(),
              [](const DrawListEntry& a, const DrawListEntry& b) { return a.classId < b.classId; });
}

// The character counterpart of ObjectWalk, which tests entries as it meets them. Stamps, bounds
// and in-view flags sit in state arrays indexed like world.characters, so those must be sized
// before the walk. There is no size or distance cull, and with a shadow list each character in
// view is a caster too.
struct CharacterWalk {
    YorvuWorld& world;
    SectorCullState& state;
    const SectorCullView& view;
    YVector3 offset;
    std::vector<int32_t>& list;
    std::vector<int32_t>* shadow;

    void Walk(const QuadtreeNode& node, bool testing)
    {
        if (testing) {
            const int32_t side = view.frustum.ClassifyBox(Moved(node.contentBox, offset));
            if (side < 0)
                return;
            if (side == 1)
                testing = false;
        }
        if (node.inner) {
            for (const std::unique_ptr<QuadtreeNode>& child : node.children)
                if (child != nullptr)
                    Walk(*child, testing);
            return;
        }
        // The character trees hold list indices; a free entry is skipped.
        for (uint32_t entry : node.entries) {
            // The state arrays have the same length as the character list, so this check guards
            // their indexing as well.
            if (entry >= world.characters.size())
                continue;
            const int32_t index = static_cast<int32_t>(entry);
            const YorvuCreature* character = world.characters[entry];
            if (character == nullptr || character->setUp == 0 || !character->modelLoaded || character->hidden != 0)
                continue;
            if (state.characterStamps[index] == state.cullStamp)
                continue;
            state.characterStamps[index] = state.cullStamp;
            // The offset comes from the character's own sector, which can differ from the sector
            // whose tree lists it.
            const YVector3 own =
                SectorOffset(character->position.sector, view.playerSector, world.worldWidth, Extent(world));
            // Stored before the frustum test, so bounds alone do not show that a character is in
            // view; characterInView does.
            state.characterBounds[index] = Moved(character->worldBox, own);
            if (testing && !view.frustum.IntersectsBox(state.characterBounds[index]))
                continue;
            state.characterInView[index] = 1;
            list.push_back(index);
            if (shadow != nullptr)
                shadow->push_back(index);
        }
    }
};

// The sector's culling box in its own frame: the sector square over its
// terrain's height range (a wide one before the terrain is built) united
// with the objects' box, widened by 32.
YBoundingVolume SectorBox(const YorvuWorld& world, const YorvuSector& sector)
{
    float low = -1024.0f, high = 8192.0f;
    if (sector.terrain->minimumHeight <= sector.terrain->maximumHeight) {
        low = sector.terrain->minimumHeight;
        high = sector.terrain->maximumHeight;
    }
    YBoundingVolume terrain;
    terrain.SetFromPoints(YVector3(0.0f, low, 0.0f), YVector3(Extent(world), high, Extent(world)));
    YBoundingVolume box;
    sector.GetBounds(terrain, box);
    return box;
}

} // namespace

// Rebuilds the draw lists of the grid sectors for one view. Each sector is tested as a whole, then
// its static objects, its items and its characters are walked in turn.
void CollectSectorObjects(YorvuWorld& world, SectorCullState& state, const SectorCullView& view)
{
    // A new stamp value outdates all earlier stamps at once, so nothing has to be reset object by
    // object.
    ++state.cullStamp;
    state.effects.clear();
    const size_t characterCount = world.characters.size();
    // Resizing keeps the stamps of existing characters and gives new slots 0, while the in-view
    // flags are reset in full for each collection.
    state.characterStamps.resize(characterCount, 0);
    state.characterBounds.resize(characterCount);
    state.characterInView.assign(characterCount, 0);
    // Without a player there is no sector to measure offsets from, so only the shared effects and
    // the character arrays are prepared.
    if (!view.hasPlayer)
        return;
    const float extent = Extent(world);
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        SectorDrawLists& draw = objects.draw;
        // The flags drop before the sector test, and a rejected sector keeps its old list
        // contents. Readers must check inView, and shadowView for the shadow lists, before using
        // them.
        draw.inView = 0;
        draw.shadowView = 0;
        const YVector3 offset = SectorOffset(sector.sectorIndex, view.playerSector, world.worldWidth, extent);
        if (!view.frustum.IntersectsBox(Moved(SectorBox(world, sector), offset)))
            return true;
        draw.inView = 1;
        draw.staticOpaque.clear();
        draw.dynamicOpaque.clear();
        draw.transparent.clear();
        draw.characters.clear();
        if (view.shadows) {
            draw.shadowView = 1;
            draw.staticShadow.clear();
            draw.dynamicShadow.clear();
            draw.characterShadows.clear();
        }
        // A null list tells the walks to collect no casters, so the shadow lists stay untouched
        // when the view has no shadows.
        std::vector<DrawListEntry>* staticShadow = view.shadows ? &draw.staticShadow : nullptr;
        std::vector<DrawListEntry>* dynamicShadow = view.shadows ? &draw.dynamicShadow : nullptr;
        if (objects.sectorObjectTree.root != nullptr) {
            ObjectWalk walk{world, state, view, objects.sectorObjects, sector.sectorIndex, offset,
                            &draw.staticOpaque, staticShadow, nullptr};
            walk.Run(*objects.sectorObjectTree.root);
        }
        SortByClass(draw.staticOpaque);
        if (staticShadow != nullptr)
            SortByClass(*staticShadow);
        if (objects.itemObjectTree.root != nullptr) {
            ObjectWalk walk{world, state, view, objects.itemObjects, sector.sectorIndex, offset,
                            &draw.dynamicOpaque, dynamicShadow, &draw.transparent};
            walk.Run(*objects.itemObjectTree.root);
        }
        SortByClass(draw.dynamicOpaque);
        if (dynamicShadow != nullptr)
            SortByClass(*dynamicShadow);
        if (objects.characterTree.root != nullptr) {
            CharacterWalk walk{world, state, view, offset, draw.characters,
                               view.shadows ? &draw.characterShadows : nullptr};
            walk.Walk(*objects.characterTree.root, true);
        }
        return true;
    });
}

namespace {

// Leaves whose box overlaps region (both in the same frame) give their
// entries that the table holds, each once per pass.
void CollectNear(const QuadtreeNode& node, const YBoundingVolume& region, const YVector3& offset,
                 const YObjectTable& table, uint32_t stamp, std::vector<uint32_t>& out, bool testing)
{
    // Prunes by node box only; entries of an overlapping leaf are taken without testing their own
    // boxes, so the lists can hold objects somewhat outside the region.
    if (testing && !Moved(node.contentBox, offset).Overlaps(region))
        return;
    if (node.inner) {
        for (const std::unique_ptr<QuadtreeNode>& child : node.children)
            if (child != nullptr)
                CollectNear(*child, region, offset, table, stamp, out, testing);
        return;
    }
    for (uint32_t id : node.entries) {
        YObject* const* found = table.Find(static_cast<int32_t>(id));
        // Uses the same stamp field as the view collection, which is why the caller must advance
        // the counter first.
        if (found == nullptr || *found == nullptr || (*found)->render.cullStamp == stamp)
            continue;
        (*found)->render.cullStamp = stamp;
        out.push_back(id);
    }
}

} // namespace

// Fills the near lists with candidates around the player, from a cube reaching 10 units each way
// from its centre. No visibility or size test is made, so hidden objects can be among them.
void CollectObjectsNearPlayer(YorvuWorld& world, SectorCullState& state, const YVector3& playerCentre,
                              int32_t playerSector)
{
    ++state.cullStamp;
    YBoundingVolume region;
    region.SetFromPoints(YVector3(playerCentre.x - 10.0f, playerCentre.y - 10.0f, playerCentre.z - 10.0f),
                         YVector3(playerCentre.x + 10.0f, playerCentre.y + 10.0f, playerCentre.z + 10.0f));
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        // Cleared before the trees are looked at, so a slot without trees ends with empty lists
        // instead of those of an earlier call.
        objects.draw.staticNear.clear();
        objects.draw.dynamicNear.clear();
        const YVector3 offset = SectorOffset(sector.sectorIndex, playerSector, world.worldWidth, Extent(world));
        if (objects.sectorObjectTree.root != nullptr)
            CollectNear(*objects.sectorObjectTree.root, region, offset, objects.sectorObjects, state.cullStamp,
                        objects.draw.staticNear, true);
        if (objects.itemObjectTree.root != nullptr)
            CollectNear(*objects.itemObjectTree.root, region, offset, objects.itemObjects, state.cullStamp,
                        objects.draw.dynamicNear, true);
        return true;
    });
}

// Adds the item counts to the last statistics entry. Nothing is reset here, so the value keeps
// growing until it is cleared elsewhere.
void CountSectorObjects(YorvuWorld& world, SectorCullState& state)
{
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        state.statistics[SectorCullState::StatisticCount - 1] +=
            static_cast<uint32_t>(world.slotObjects[slot].itemObjects.Count());
        return true;
    });
}

namespace {

// A visible building (kind 13) of the owner; with anyKind a site (6) too.
bool IsOwnedBuilding(const YObject& object, int32_t ownerId, bool anyKind)
{
    return object.visible != 0 && object.ownerId == ownerId && (object.kind == 13 || (anyKind && object.kind == 6));
}

// The owner's buildings and sites in the leaves that overlap the region.
struct BuildingWalk {
    const YObjectTable& table;
    int32_t ownerId;
    std::vector<uint32_t>& ids;
    // The node test in the node's sector frame.
    YBoundingVolume nodeRegion;

    void Walk(const QuadtreeNode& node)
    {
        // Only node boxes are compared with the region; the buildings' own boxes are not, so one
        // just outside can be reported.
        if (!node.contentBox.Overlaps(nodeRegion))
            return;
        if (node.inner) {
            for (const std::unique_ptr<QuadtreeNode>& child : node.children)
                if (child != nullptr)
                    Walk(*child);
            return;
        }
        for (uint32_t id : node.entries) {
            YObject* const* found = table.Find(static_cast<int32_t>(id));
            if (found == nullptr || *found == nullptr)
                continue;
            if (!IsOwnedBuilding(**found, ownerId, true))
                continue;
            // The search covers all of ids, including what the caller passed in, so an id is added
            // at most once across leaves and sectors.
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
};

} // namespace

// Appends to ids without clearing it, and accepts sites as well as finished buildings.
void CollectOwnedBuildingsNearPlayer(YorvuWorld& world, std::vector<uint32_t>& ids, int32_t ownerId,
                                     const YVector3& playerCentre, int32_t playerSector)
{
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        if (objects.itemObjectTree.root == nullptr)
            return true;
        // The player's region moved into the node's sector frame.
        const YVector3 back = SectorOffset(playerSector, sector.sectorIndex, world.worldWidth, Extent(world));
        YBoundingVolume region;
        // Reaches 256 units sideways but 2048 up and down, so height rarely decides. With the
        // player in sector 81 at x = 500, sector 82 and an extent of 512, the shift is -512 and
        // the region covers x from -268 to 244.
        region.SetFromPoints(YVector3(playerCentre.x - 256.0f, playerCentre.y - 2048.0f, playerCentre.z - 256.0f),
                             YVector3(playerCentre.x + 256.0f, playerCentre.y + 2048.0f, playerCentre.z + 256.0f));
        region.Translate(back);
        BuildingWalk walk{objects.itemObjects, ownerId, ids, region};
        walk.Walk(*objects.itemObjectTree.root);
        return true;
    });
}

// The stricter search: the caller's box is moved into each sector's frame, and a building must
// overlap it with its own box. ids is appended to here as well.
void CollectOwnedBuildingsInBox(YorvuWorld& world, std::vector<uint32_t>& ids, int32_t ownerId,
                                const YBoundingVolume& box, int32_t boxSector, bool anyKind)
{
    world.ForEachGridSector([&](YorvuSector& sector, int32_t slot) {
        YSectorObjects& objects = world.slotObjects[slot];
        if (objects.itemObjectTree.root == nullptr)
            return true;
        const YVector3 back = SectorOffset(boxSector, sector.sectorIndex, world.worldWidth, Extent(world));
        const YBoundingVolume region = Moved(box, back);
        // The tree gives each item whose filed box overlaps the region once;
        // the object's own box is tested as well.
        std::vector<uint32_t> found;
        objects.itemObjectTree.root->QueryOverlapping(region, found);
        for (uint32_t id : found) {
            YObject* const* entry = objects.itemObjects.Find(static_cast<int32_t>(id));
            if (entry == nullptr || *entry == nullptr)
                continue;
            const YObject& object = **entry;
            if (!IsOwnedBuilding(object, ownerId, anyKind))
                continue;
            // Overlap is tested first, so the linear search through ids runs only for buildings
            // that would be added.
            if (object.volumes[1].Overlaps(region) && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        return true;
    });
}

// Rebuilds rotation and scale only when they changed and writes the position on each call. The
// upper 3x3 of worldMatrix doubles as the cache, so code that alters it elsewhere must also clear
// rotationKeyed, or the altered values stay.
void ObjectWorldMatrix(YObject& object, const YVector3& offset)
{
    YMatrix4& m = object.worldMatrix;
    const float key[4] = {object.pitch, object.yaw, object.roll, object.scale};
    YObject::RenderFields& render = object.render;
    // The comparison is bytewise: 0 and -0 count as different, which costs just one extra rebuild.
    // rotationKeyed covers the first call, when no key has been stored yet.
    if (!render.rotationKeyed || std::memcmp(key, render.rotationKey, sizeof key) != 0) {
        // Built with a zero position so that the scaling below touches rotation only.
        m.SetTransform(YVector3(0.0f, 0.0f, 0.0f), YVector3(object.pitch, object.yaw, object.roll));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m.m[row * 4 + column] *= object.scale;
        std::memcpy(render.rotationKey, key, sizeof key);
        render.rotationKeyed = true;
    }
    // Elements 12 to 14 hold the translation. It stays outside the key because the offset changes
    // with the player's sector even when the object stands still.
    m.m[12] = object.x + offset.x;
    m.m[13] = object.y + offset.y;
    m.m[14] = object.z + offset.z;
}
