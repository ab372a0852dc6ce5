/*
 * Finds the terrain patches in view by walking a quadtree whose leaf ids are positions relative to
 * the grid's first patch. The walk only sets marks on the patches; the output list is built
 * afterwards from those marks, so its order is that of the patch list and not of the tree. The
 * same ring arithmetic gives the corner that the tree is laid out from.
 */
#include "render/scene/visible_patches.h"

#include "render/lights/local_lights.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/collision/quadtree.h"
#include "world/world.h"

namespace {

SectorGrid GridOf(const YorvuWorld& world)
{
    SectorGrid grid;
    grid.sectorsPerRow = world.worldWidth;
    grid.edge = static_cast<float>(world.cellsPerSector) * static_cast<float>(world.cellSize);
    return grid;
}

// One walk over the tree. Node boxes are tested against nodeFrustum, patch boxes against frustum,
// and the two must not be swapped because the boxes lie in different frames.
struct PatchWalk {
    YorvuWorld& world;
    const YFrustum& nodeFrustum;
    const YFrustum& frustum;
    int32_t playerSector;
    SectorGrid grid;
    int32_t side;

    void Walk(const QuadtreeNode& node, bool testing)
    {
        if (testing) {
            const int32_t inside = nodeFrustum.ClassifyBox(node.cellBox);
            if (inside == -1)
                return;
            // A node wholly inside spares its whole subtree the node test. The patches in its
            // leaves still get their own box test in Visit.
            if (inside == 1)
                testing = false;
        }
        if (node.inner) {
            for (const std::unique_ptr<QuadtreeNode>& child : node.children)
                if (child)
                    Walk(*child, testing);
            return;
        }
        for (const uint32_t id : node.entries)
            Visit(static_cast<int32_t>(id));
    }

    void Visit(int32_t id)
    {
        // With side 8, patchCol 6 and patchRow 7, id 11 is column (6 + 3) % 8 = 1 and row (7 + 1)
        // % 8 = 0, so index 1.
        const int32_t column = (world.patchCol + id % side) % side;
        const int32_t row = (world.patchRow + id / side) % side;
        const size_t index = static_cast<size_t>(row) * static_cast<size_t>(side) + static_cast<size_t>(column);
        if (id < 0 || index >= world.patches.size() || world.patches[index] == nullptr)
            return;
        TerrainSectorMesh& patch = *world.patches[index];
        if (patch.visited != 0)
            return;
        // Marked before the box test, so a patch listed in several leaves is tested once even when
        // it fails.
        patch.visited = 1;
        YVector3 offset(0.0f, 0.0f, 0.0f);
        SectorOffsetFrom(patch.sectorIndex, playerSector, grid, offset);
        // Works on a copy, so the patch's stored bounds stay in its own sector's frame.
        YBoundingVolume box = patch.water.bounds;
        box.Translate(offset);
        if (frustum.IntersectsBox(box))
            patch.visible = 1;
    }
};

} // namespace

void MarkVisiblePatches(YorvuWorld& world, const YFrustum& nodeFrustum, const YFrustum& frustum, int32_t playerSector,
                        std::vector<VisiblePatch>& out)
{
    // Marks left from the previous call would make Visit skip patches or list ones no longer in
    // view.
    for (TerrainSectorMesh* patch : world.patches) {
        if (patch != nullptr)
            patch->visited = patch->visible = 0;
    }
    const int32_t side = world.patchesPerSide;
    // A side of zero would divide by zero in Visit's modulo.
    if (side > 0 && world.patchTree.tree != nullptr && world.patchTree.tree->root) {
        PatchWalk walk{world, nodeFrustum, frustum, playerSector, GridOf(world), side};
        walk.Walk(*world.patchTree.tree->root, true);
    }
    for (size_t i = 0; i < world.patches.size(); ++i) {
        if (world.patches[i] != nullptr && world.patches[i]->visible != 0)
            out.push_back(VisiblePatch{world.patches[i], static_cast<int32_t>(i)});
    }
}

YVector3 PatchRenderOrigin(const YorvuWorld& world, int32_t playerSector)
{
    const int32_t side = world.patchesPerSide;
    if (side <= 0)
        return YVector3(0.0f, 0.0f, 0.0f);
    // The slot Visit computes for id 0.
    const size_t index = static_cast<size_t>(world.patchRow % side) * static_cast<size_t>(side) +
                         static_cast<size_t>(world.patchCol % side);
    if (index >= world.patches.size() || world.patches[index] == nullptr)
        return YVector3(0.0f, 0.0f, 0.0f);
    const TerrainSectorMesh& patch = *world.patches[index];
    YVector3 offset(0.0f, 0.0f, 0.0f);
    SectorOffsetFrom(patch.sectorIndex, playerSector, GridOf(world), offset);
    return YVector3(patch.water.bounds.minimum.x + offset.x, 0.0f, patch.water.bounds.minimum.z + offset.z);
}

// The pointers lead into the patches themselves and are valid only as long as those live.
std::vector<WaterSectorMesh*> WaterMeshesOf(const std::vector<VisiblePatch>& patches)
{
    std::vector<WaterSectorMesh*> meshes;
    meshes.reserve(patches.size());
    for (const VisiblePatch& visible : patches)
        meshes.push_back(&visible.patch->water);
    return meshes;
}
