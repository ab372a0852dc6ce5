// The tree forest of one loaded world sector: a forest whose models are the
// forest manager's, whose instances come from the server's tree messages,
// which owns the billboard buffers of its visible cells, and which answers
// the world's tree questions (rays, moving bodies, volumes) and deletes
// trees at a place. Positions are sector-local, in the left-handed Y-up
// runtime frame.
//
// Additions and deletions under the forest manager's lock (which every
// culling pass holds); the world takes the manager's lock, then its read
// lock, then the sector's. Queries run on the main thread under the world's
// locks.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/segment.h"
#include "terrain/trees/billboard_buffer.h"
#include "terrain/trees/forest.h"

#include <cstdint>
#include <vector>

class DXArbor;
class DXArborForest;
class DXShaderEffect;
struct YUprightBody;

class DXArborForestSector : public Arbor::CForest {
public:
    DXArborForestSector();
    // Leaves the manager's models alone, deletes its buffers and leaves the
    // manager's list; the models' winds that followed this forest follow
    // another of the manager's forests.
    ~DXArborForestSector() override;

    // Takes the manager's models and the first model's wind parameters;
    // cells of 256 units. The manager's AddSector makes its wind lead the
    // models'. Null: nothing.
    void AttachToForest(DXArborForest* forestManager);
    // A tree of the manager's model of that name (ignoring case); false
    // when the manager has no such model.
    bool AddTreeInstance(int32_t instanceId, const char* modelName, const YVector3& position, float rotation,
                         float scale);
    // After a batch of additions: cell extents, the per-cell capacity (at
    // least 10 instances) and the buffers made in advance.
    void BuildRenderData();
    // The forest's part of a pass: visible cells and levels of detail,
    // buffers handed back and taken, and the billboards of the cells that
    // need them filled.
    void Cull(const TreeCameraState& camera, Arbor::TreeCullResult& result);
    // The billboards of the visible cells, model by model (device).
    void DrawBillboards(const Arbor::TreeCullResult& result, const TreeCameraState& camera, DXShaderEffect* effect);
    DXArborBillboardBuffer* CreateBillboardBuffer();
    void FillBillboards(const std::vector<Arbor::CTreeCell*>& cells);

    // Queries. A trunk is a vertical cylinder around the instance's x and z
    // of the species' trunk radius times the instance scale.
    void GetCellsInBox(const YBoundingVolume& volume, std::vector<Arbor::CTreeCell*>& cells);
    bool ClipCameraRay(const YSegment& segment, YVector3& point);
    bool PickTree(const YSegment& segment, YVector3& point, YVector3& midPoint, DXArbor*& model,
                  const Arbor::CInstance*& instance);
    // The moving body's sweep against every trunk; the contact nearest the
    // segment's start.
    bool CollideSegment(const YSegment& segment, const YUprightBody& body, YVector3& contact, YVector3& normal,
                        YVector3& centre, const Arbor::CInstance*& instance);
    void GetInstancesInVolume(const YBoundingVolume& volume, std::vector<Arbor::CInstance>& instances);
    void DeleteInstancesInBox(const YBoundingVolume& volume);
    // Every tree within 0.5 of the point in x and in z.
    void DeleteInstancesNear(float x, float z);

    DXArborForest* manager = nullptr;
    std::vector<DXArborBillboardBuffer*> freeBuffers;
    std::vector<DXArborBillboardBuffer*> allBuffers; // owned
    int32_t sectorIndex = 0;
    std::vector<TreeBillboardVertex> staging;

private:
    float TrunkRadius(const Arbor::CCore* model, const Arbor::CInstance& instance) const;
};
