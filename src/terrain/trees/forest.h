// A forest: placed trees of a set of registered models, kept in a sparse
// grid of square cells, and the per-frame answer of which cells a camera
// sees and which level of detail every instance in them gets.
//
// No lock of its own: every change and every culling pass runs under the
// forest manager's lock.
#pragma once

#include "terrain/trees/tree_camera.h"
#include "terrain/trees/tree_core.h"
#include "terrain/trees/tree_instance.h"
#include "terrain/trees/tree_wind.h"

#include <cstdint>
#include <map>
#include <vector>

class DXArborBillboardBuffer;

namespace Arbor {

struct SCellKey {
    int32_t row;
    int32_t column;
    bool operator<(const SCellKey& o) const { return row != o.row ? row < o.row : column < o.column; }
};

class CCell {
public:
    virtual ~CCell() = default;
    virtual void ComputeExtents() {}

    int32_t row = 0;
    int32_t column = 0;
    YVector3 minimum{3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    YVector3 maximum{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    YVector3 centre;
    float radius = -1.0f;

    bool BoxEmpty() const { return minimum.x > maximum.x; }
};

// Per model, its instances in this cell, sorted by the instance order.
using CCellInstances = std::map<const CCore*, std::vector<CInstance>>;

class CTreeCell : public CCell {
public:
    struct SRenderInfo {
        int32_t firstQuad = 0;
        int32_t quadCount = 0;
    };

    // The box around every instance's sphere; centre its middle, radius
    // half its diagonal.
    void ComputeExtents() override;
    // False (reported) when the model has no array here or the instance is
    // not in it.
    bool DeleteInstance(const CCore* model, const CInstance& instance);
    int32_t InstanceCount() const;

    CCellInstances instances;
    uint8_t dirty = 1;
    DXArborBillboardBuffer* renderData = nullptr; // owned by the sector forest
    std::map<const CCore*, SRenderInfo> billboardRuns;
};

struct SInstanceLod {
    const CInstance* instance = nullptr;
    float distanceSquared = 0.0f;
    float lodValue = 0.0f;
    float fades[4] = {};    // branches, fronds, leaf cards, leaf meshes
    uint8_t levels[4] = {}; // the same order
};

// One forest's answer for one pass.
struct TreeCullResult {
    const std::vector<CCore*>* models = nullptr;
    std::vector<CTreeCell*> visibleCells; // sorted by address, no duplicates
    std::map<const CCore*, std::vector<SInstanceLod>> lods;
    std::vector<DXArborBillboardBuffer*> releasedRenderData;
    std::vector<CTreeCell*> cellsNeedingRenderData;
};

class CForest {
public:
    CForest() = default;
    // Deletes every registered model, then the cells.
    virtual ~CForest();
    CForest(const CForest&) = delete;
    CForest& operator=(const CForest&) = delete;

    virtual bool RegisterTree(CCore* model);
    virtual bool UnregisterTree(CCore* model);
    virtual bool ChangeTree(CCore* oldModel, CCore* newModel);
    virtual CCore* AllocateTree();
    // The visible cells and the levels of detail of their instances; insert
    // is always false here (entries are appended).
    virtual void UpdateVisibleCells(const TreeCameraState& camera, TreeCullResult& result, bool insert);

    bool AddInstances(CCore* model, const CInstance* instances, int32_t count);
    bool DeleteInstances(CCore* model, const CInstance* instances, int32_t count);
    // The model's entry out of every cell (null: every instance); cells left
    // empty are erased.
    void RemoveTreeFromCells(const CCore* model);
    // Extents of every cell whose box is empty or that is dirty; how many.
    int32_t ComputeCellExtents();
    // The most instances one cell holds.
    int32_t ComputeStatistics() const;
    // The cell of a point: in the standard frame, trunc(x / size) when
    // x >= 0, else trunc((x - size) / size); the row likewise with y.
    SCellKey CellOf(const YVector3& point) const;
    // The row and column ranges a box covers, each in order.
    void CellRange(const YVector3& minimum, const YVector3& maximum, SCellKey& first, SCellKey& last) const;

    std::vector<CCore*> models;
    uint8_t changed = 1;
    std::map<SCellKey, CTreeCell> cells;
    float cellSize = 1200.0f;
    float largestInstanceRadius = 0.0f;
    std::vector<DXArborBillboardBuffer*> releasedRenderData;
    uint8_t allCellsReleased = 0;
    uint8_t windEnabled = 1;
    float windStrength = 1.0f;
    float windTime = 0.0f;
    TreeWind wind;
    int32_t billboardBuffersInAdvance = 60;
    int32_t billboardCapacity = 300;

private:
    // The cell leaves the map; its render data goes to the released list.
    void EraseCell(std::map<SCellKey, CTreeCell>::iterator cell);
    void AddCellEntries(CTreeCell& cell, int32_t inside, const TreeCameraState& camera, TreeCullResult& result);
};

} // namespace Arbor
