// The forest's culling pass: visible cells and per-instance levels of detail.
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/forest.h"

#include <algorithm>
#include <cmath>

namespace Arbor {

namespace {

float DistanceSquared(const YVector3& a, const YVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void InsertSorted(std::vector<CTreeCell*>& cells, CTreeCell* cell)
{
    // One search gives both the place to insert and the test for a cell already listed.
    auto at = std::lower_bound(cells.begin(), cells.end(), cell);
    if (at == cells.end() || *at != cell)
        cells.insert(at, cell);
}

} // namespace

// Appends a level-of-detail entry for each instance in reach. inside is the cell's TestSphere
// result: at 0 the instances are taken without tests of their own, otherwise each must be nearer
// than the model's last distance and its sphere must not test as 2, outside.
void CForest::AddCellEntries(CTreeCell& cell, int32_t inside, const TreeCameraState& camera, TreeCullResult& result)
{
    const YVector3& reference = camera.LodReference();
    // Distance to the near side of the cell's sphere, negative when the reference is within it. At
    // 1000 from the centre with a radius of 300 it is 700, so a model ending at 600 is skipped
    // whole and one ending at 800 goes on.
    const float e = std::sqrt(DistanceSquared(reference, cell.centre)) - cell.radius;
    for (const auto& entry : cell.instances) {
        const CCore& model = *entry.first;
        const float end = model.lodDistances[3];
        if (e >= end)
            continue;
        const float endSquared = end * end;
        const int32_t levelCounts[4] = {model.LevelCount(TreeBranches), model.LevelCount(TreeFronds),
                                        model.LevelCount(TreeLeafCards), model.LevelCount(TreeLeafMeshes)};
        std::vector<SInstanceLod>& list = result.lods[&model];
        for (const CInstance& instance : entry.second) {
            const float d2 = DistanceSquared(reference, instance.position);
            if (inside != 0 &&
                (!(d2 < endSquared) || camera.TestSphere(instance.sphereCentre, instance.sphereRadius) == 2))
                continue;
            SInstanceLod lod;
            // This points into the cell's own vector, so the entry holds only until instances are
            // added to or removed from that list.
            lod.instance = &instance;
            lod.distanceSquared = d2;
            lod.lodValue = model.ComputeLodValue(d2);
            for (int32_t k = 0; k < 4; ++k)
                lod.fades[k] = ComputeLodFade(levelCounts[k], lod.lodValue);
            model.ComputeDiscreteLods(lod.lodValue, lod.levels);
            list.push_back(lod);
        }
    }
}

// Relies on current cell boxes, so ComputeCellExtents has to run between a change and this pass.
// Visible cells and cells to fill are appended to whatever the result already holds.
void CForest::UpdateVisibleCells(const TreeCameraState& camera, TreeCullResult& result, bool)
{
    // 1. Once after any cell was erased, every cell gives up its billboard
    // buffer with the erased ones.
    if (!releasedRenderData.empty() && allCellsReleased == 0) {
        // Clearing the pointer makes step 6 list the cell for a new buffer once it is visible. The
        // old buffers pass to the caller through the result.
        for (auto& entry : cells) {
            if (entry.second.renderData != nullptr) {
                result.releasedRenderData.push_back(entry.second.renderData);
                entry.second.renderData = nullptr;
            }
        }
        result.releasedRenderData.insert(result.releasedRenderData.end(), releasedRenderData.begin(),
                                         releasedRenderData.end());
        releasedRenderData.clear();
        allCellsReleased = 1;
    }

    // 2. An empty list per registered model.
    if (changed != 0)
        result.lods.clear();
    for (const CCore* model : models)
        result.lods[model].clear();
    result.models = &models;

    // 3. The rows and columns the camera's corners cover, grown by the
    // largest instance radius across.
    const float r = largestInstanceRadius;
    // Instances are filed by position, yet a tree can reach over its cell's edge, so a cell just
    // outside the range may still show one. The conversion can negate an axis, hence the absolute
    // values.
    const YVector3 grow = CoordSys().ConvertFromStandard(r, r, 0.0f);
    const YVector3 g(std::fabs(grow.x), std::fabs(grow.y), std::fabs(grow.z));
    const YVector3 low(camera.cornerMinimum.x - g.x, camera.cornerMinimum.y - g.y, camera.cornerMinimum.z - g.z);
    const YVector3 high(camera.cornerMaximum.x + g.x, camera.cornerMaximum.y + g.y, camera.cornerMaximum.z + g.z);
    SCellKey first, last;
    CellRange(low, high, first, last);

    // 4-5. The cells in the ranges, in key order.
    auto cell = cells.lower_bound(first);
    while (cell != cells.end()) {
        const SCellKey key = cell->first;
        // Keys sort by row, then column, so columns out of range are jumped over rather than
        // walked. For rows 0 to 2 and columns 3 to 5, key (0, 7) jumps to the first key from (1,
        // 3) on, (1, 1) does the same, and (2, 6) ends the loop.
        if (key.row > last.row || (key.row == last.row && key.column > last.column))
            break;
        if (key.column < first.column) {
            cell = cells.lower_bound(SCellKey{key.row, first.column});
            continue;
        }
        if (key.column > last.column) {
            cell = cells.lower_bound(SCellKey{key.row + 1, first.column});
            continue;
        }
        CTreeCell& treeCell = cell->second;
        const int32_t test = camera.TestSphere(treeCell.centre, treeCell.radius);
        if (test != 2) {
            AddCellEntries(treeCell, test, camera, result);
            InsertSorted(result.visibleCells, &treeCell);
        }
        ++cell;
    }

    // 6. Cells without a buffer, or changed since their last fill.
    for (CTreeCell* visible : result.visibleCells) {
        if (visible->renderData == nullptr || visible->dirty != 0)
            result.cellsNeedingRenderData.push_back(visible);
        // From here the list is the only record that a cell with a buffer has changed, so the
        // caller has to refill the cells in it.
        visible->dirty = 0;
    }
}

} // namespace Arbor
