/*
 * Files placed trees by model inside the grid cell their position falls in, making a cell for its
 * first instance and erasing it with its last. Adding turns each placement into a bounding sphere
 * and keeps the lists sorted, which deletion needs for its binary search. Adding or deleting
 * instances marks the cell dirty; ComputeCellExtents then rebuilds its box, which the culling pass
 * tests. An erased cell's render data is queued in releasedRenderData for that pass to hand on,
 * not freed.
 */
#include "terrain/trees/forest.h"

#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"

#include <algorithm>
#include <cmath>

namespace Arbor {

CForest::~CForest()
{
    for (CCore* model : models)
        delete model;
    models.clear();
    cells.clear();
}

// The forest takes ownership, since its destructor deletes every entry of the list. A model must
// therefore not be registered twice; ChangeTree looks for it before calling.
bool CForest::RegisterTree(CCore* model)
{
    if (model == nullptr) {
        CErrorHandler::ReportError("CForest::RegisterTree, NULL CTree pointer passed in");
        return false;
    }
    models.push_back(model);
    // The model's wind follows the forest's; the test keeps a wind from becoming its own leader.
    if (&model->wind != &wind)
        model->wind.leader = &wind;
    model->wind.SetStrength(windStrength);
    changed = 1;
    return true;
}

// Takes the model's instances out of every cell before the model leaves the list. The model is not
// deleted, so it belongs to the caller again.
bool CForest::UnregisterTree(CCore* model)
{
    if (model == nullptr) {
        CErrorHandler::ReportError("CForest::UnregisterTree, NULL CTree pointer passed in");
        return false;
    }
    auto found = std::find(models.begin(), models.end(), model);
    if (found == models.end()) {
        CErrorHandler::ReportError("CForest::UnregisterTree, cannot find CTree pointer %p",
                                   static_cast<void*>(model));
        return false;
    }
    RemoveTreeFromCells(model);
    models.erase(found);
    changed = 1;
    return true;
}

// Moves every instance of oldModel to newModel, registering newModel first if needed. Passing the
// same model twice is refused. The old model is unregistered, not deleted.
bool CForest::ChangeTree(CCore* oldModel, CCore* newModel)
{
    if (oldModel == nullptr || newModel == nullptr || oldModel == newModel) {
        CErrorHandler::ReportError("CForest::ChangeTree, NULL CTree pointer passed in");
        return false;
    }
    if (std::find(models.begin(), models.end(), oldModel) == models.end()) {
        CErrorHandler::ReportError(
            "CForest::ChangeTree, old tree pointer was not registered with CForest::RegisterTree");
        return false;
    }
    if (std::find(models.begin(), models.end(), newModel) == models.end() && !RegisterTree(newModel)) {
        CErrorHandler::ReportError("CForest::ChangeTree, failed to register new tree");
        return false;
    }
    // The instances are copied out before any is added, because AddInstances can create cells and
    // lists in the map being walked. Adding the copies also gives them new spheres from newModel's
    // extents.
    std::vector<CInstance> moved;
    for (auto& entry : cells) {
        auto found = entry.second.instances.find(oldModel);
        if (found != entry.second.instances.end())
            moved.insert(moved.end(), found->second.begin(), found->second.end());
    }
    bool added = true;
    if (!moved.empty())
        added = AddInstances(newModel, moved.data(), static_cast<int32_t>(moved.size()));
    if (!UnregisterTree(oldModel)) {
        CErrorHandler::ReportError("CForest::ChangeTree, failed to unregsiter old tree");
        return false;
    }
    return added;
}

CCore* CForest::AllocateTree() { return new CCore(); }

SCellKey CForest::CellOf(const YVector3& point) const
{
    const YVector3 s = CoordSys().ConvertToStandard(point);
    auto index = [this](float v) {
        // Negative values are shifted by one cell, so cell 0 does not cover both sides of the
        // origin. With a size of 1200, 500 gives 0, -500 gives trunc(-1700 / 1200) = -1, and
        // exactly -1200 gives -2.
        return static_cast<int32_t>(v >= 0.0f ? std::trunc(v / cellSize) : std::trunc((v - cellSize) / cellSize));
    };
    return SCellKey{index(s.y), index(s.x)};
}

void CForest::CellRange(const YVector3& minimum, const YVector3& maximum, SCellKey& first, SCellKey& last) const
{
    first = CellOf(minimum);
    last = CellOf(maximum);
    // Conversion to the standard frame can flip an axis and put the minimum in the higher cell, so
    // each pair is put back in order.
    if (first.row > last.row)
        std::swap(first.row, last.row);
    if (first.column > last.column)
        std::swap(first.column, last.column);
}

bool CForest::AddInstances(CCore* model, const CInstance* instances, int32_t count)
{
    // An empty batch succeeds before the pointers are looked at.
    if (count == 0)
        return true;
    if (count < 0 || model == nullptr || instances == nullptr)
        return false;
    const CCoordSysBase& cs = CoordSys();
    for (int32_t i = 0; i < count; ++i) {
        CInstance copy = instances[i];
        const SCellKey key = CellOf(copy.position);
        CTreeCell& cell = cells[key];
        cell.row = key.row;
        cell.column = key.column;
        cell.dirty = 1;

        // A model with no extents read gives a sphere of radius 0.
        static const float kNone[6] = {0, 0, 0, 0, 0, 0};
        const float* e = model->extents[0] <= model->extents[3] ? model->extents : kNone;
        const float s = copy.scale;
        const YVector3 corners[4] = {YVector3(e[0] * s, e[1] * s, e[2] * s), YVector3(e[3] * s, e[4] * s, e[5] * s),
                                     YVector3(e[0] * s, e[4] * s, e[2] * s), YVector3(e[3] * s, e[1] * s, e[2] * s)};
        float r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        cs.RotateMatrix3AboutUp(r, copy.rotation);
        YVector3 low(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
        YVector3 high(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
        for (const YVector3& c : corners) {
            // The corner is a row vector times r. Only the rotation is applied here: the scale is
            // already in the corners, and the position is added with the sphere centre below.
            const YVector3 p(c.x * r[0] + c.y * r[3] + c.z * r[6], c.x * r[1] + c.y * r[4] + c.z * r[7],
                             c.x * r[2] + c.y * r[5] + c.z * r[8]);
            low = YVector3(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
            high = YVector3(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
        }
        copy.sphereCentre = YVector3(copy.position.x + (low.x + high.x) * 0.5f,
                                     copy.position.y + (low.y + high.y) * 0.5f,
                                     copy.position.z + (low.z + high.z) * 0.5f);
        const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
        // Half the diagonal of the box around the rotated corners: a box of 6 by 8 by 24 has a
        // diagonal of 26 and gives a radius of 13.
        copy.sphereRadius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);

        std::vector<CInstance>& list = cell.instances[model];
        // upper_bound keeps the list sorted and places an equal instance after the earlier ones.
        // DeleteInstance's lower_bound depends on this order.
        list.insert(std::upper_bound(list.begin(), list.end(), copy), copy);
        // Deleting instances does not lower this. The culling pass widens its cell range by it, so
        // it must not fall below the radius of a stored instance.
        largestInstanceRadius = std::max(largestInstanceRadius, copy.sphereRadius);
    }
    return true;
}

bool CTreeCell::DeleteInstance(const CCore* model, const CInstance& instance)
{
    auto entry = instances.find(model);
    if (entry == instances.end()) {
        CErrorHandler::ReportError("CCellInstances::DeleteInstance, internal error 1\n");
        return false;
    }
    std::vector<CInstance>& list = entry->second;
    // lower_bound gives the first instance not ordered before the request, which may be a
    // different one, so the placement is compared too.
    auto found = std::lower_bound(list.begin(), list.end(), instance);
    if (found == list.end() || !found->SamePlacement(instance)) {
        CErrorHandler::ReportError("CCellInstances::DeleteInstance, failed to find requested instance\n");
        return false;
    }
    list.erase(found);
    // Dropping an empty list lets an empty map stand for an empty cell, which is what
    // DeleteInstances tests before erasing the cell.
    if (list.empty())
        instances.erase(entry);
    return true;
}

int32_t CTreeCell::InstanceCount() const
{
    size_t count = 0;
    for (const auto& entry : instances)
        count += entry.second.size();
    return static_cast<int32_t>(count);
}

void CTreeCell::ComputeExtents()
{
    // The box starts inverted, so the first sphere sets both ends. With no instances it stays
    // inverted and BoxEmpty remains true.
    minimum = YVector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    maximum = YVector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    for (const auto& entry : instances) {
        for (const CInstance& i : entry.second) {
            const YVector3& c = i.sphereCentre;
            const float r = i.sphereRadius;
            minimum = YVector3(std::fmin(minimum.x, c.x - r), std::fmin(minimum.y, c.y - r),
                               std::fmin(minimum.z, c.z - r));
            maximum = YVector3(std::fmax(maximum.x, c.x + r), std::fmax(maximum.y, c.y + r),
                               std::fmax(maximum.z, c.z + r));
        }
    }
    centre = YVector3((minimum.x + maximum.x) * 0.5f, (minimum.y + maximum.y) * 0.5f,
                      (minimum.z + maximum.z) * 0.5f);
    const float dx = maximum.x - minimum.x, dy = maximum.y - minimum.y, dz = maximum.z - minimum.z;
    radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Resetting allCellsReleased makes the next culling pass collect the buffers of all remaining
// cells as well, not just this one's.
void CForest::EraseCell(std::map<SCellKey, CTreeCell>::iterator cell)
{
    if (cell->second.renderData != nullptr) {
        releasedRenderData.push_back(cell->second.renderData);
        allCellsReleased = 0;
    }
    cells.erase(cell);
}

bool CForest::DeleteInstances(CCore* model, const CInstance* instances, int32_t count)
{
    if (model == nullptr || instances == nullptr) {
        CErrorHandler::ReportError("CForest::DeleteInstances, NULL pointer passed in");
        return false;
    }
    if (count <= 0)
        return true;
    // A failure skips only that instance: the rest are still deleted, and the result turns false.
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        auto cell = cells.find(CellOf(instances[i].position));
        if (cell == cells.end()) {
            CErrorHandler::ReportError("CForest::DeleteInstances, failed to find cell for instance [%d of %d] in "
                                       "CForest::DeleteInstances()",
                                       i + 1, count);
            ok = false;
            continue;
        }
        cell->second.dirty = 1;
        if (!cell->second.DeleteInstance(model, instances[i])) {
            CErrorHandler::ReportError("CForest::DeleteInstances, failed to find instance [%d of %d] in cell [row: "
                                       "%d, col: %d] in CForest::DeleteInstances()",
                                       i + 1, count, cell->second.row, cell->second.column);
            ok = false;
            continue;
        }
        if (cell->second.instances.empty())
            EraseCell(cell);
    }
    return ok;
}

void CForest::RemoveTreeFromCells(const CCore* model)
{
    for (auto cell = cells.begin(); cell != cells.end();) {
        if (model != nullptr)
            cell->second.instances.erase(model);
        else
            cell->second.instances.clear();
        if (cell->second.instances.empty()) {
            // Erasing a map element invalidates its iterator, so the next one is taken first.
            auto next = std::next(cell);
            EraseCell(cell);
            cell = next;
        } else {
            ++cell;
        }
    }
}

// Run this after changes and before culling. The dirty flag stays set, because the culling pass
// uses it to pick cells to refill and then clears it; a changed cell culled first would keep its
// old box.
int32_t CForest::ComputeCellExtents()
{
    int32_t computed = 0;
    for (auto& entry : cells) {
        if (entry.second.BoxEmpty() || entry.second.dirty != 0) {
            entry.second.ComputeExtents();
            ++computed;
        }
    }
    return computed;
}

int32_t CForest::ComputeStatistics() const
{
    int32_t largest = 0;
    for (const auto& entry : cells)
        largest = std::max(largest, entry.second.InstanceCount());
    return largest;
}

} // namespace Arbor
