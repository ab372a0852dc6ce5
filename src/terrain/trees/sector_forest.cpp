/*
 * Takes one sector's trees from placement to filled billboard buffers. Attaching brings in the
 * manager's models, trees are then added by model name, and BuildRenderData has to size the
 * buffers before the culling passes need them. Each Cull moves buffers between the free list and
 * the cells, then refills the cells that need it through one shared staging array. allBuffers owns
 * the buffers, while the free list and the cells only point at them.
 */
#include "terrain/trees/sector_forest.h"

#include "core/text.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"

#include <algorithm>

DXArborForestSector::DXArborForestSector() = default;

DXArborForestSector::~DXArborForestSector()
{
    // The models' winds followed this forest's: they follow another of the
    // manager's forests, or none.
    if (manager != nullptr) {
        YScopedLock hold(manager->lock);
        // The last other forest in the list wins, and with none the leader becomes null. Models
        // led by another forest's wind are left as they are.
        const TreeWind* next = nullptr;
        for (DXArborForestSector* other : manager->sectors) {
            if (other != this)
                next = &other->wind;
        }
        for (Arbor::CCore* model : models) {
            if (model->wind.leader == &wind)
                model->wind.leader = next;
        }
    }
    models.clear();
    for (DXArborBillboardBuffer* buffer : allBuffers)
        delete buffer;
    allBuffers.clear();
    freeBuffers.clear();
    // The cells belong to the base class, whose destructor runs after this one, so they must not
    // keep pointers to the deleted buffers.
    for (auto& cell : cells)
        cell.second.renderData = nullptr;
    releasedRenderData.clear();
    staging.clear();
    if (manager != nullptr)
        manager->RemoveSector(this);
}

// Models are appended, not replaced, so a forest is attached once. With an empty model list the
// wind keeps TreeWind's defaults.
void DXArborForestSector::AttachToForest(DXArborForest* forestManager)
{
    if (forestManager == nullptr)
        return;
    manager = forestManager;
    // The models are shared with the main thread's passes: this may run on
    // a loader thread that must not take the manager's lock, so only what
    // a load never changes is read here (the models and the first one's
    // wind parameters). The models' winds are led from this forest once
    // the manager lists it (AddSector, under its lock).
    for (DXArbor* model : manager->models)
        models.push_back(model);
    changed = 1;
    wind = TreeWind();
    if (!manager->models.empty())
        wind.parameters = manager->models.front()->wind.parameters;
    cellSize = 256.0f;
}

bool DXArborForestSector::AddTreeInstance(int32_t instanceId, const char* modelName, const YVector3& position,
                                          float rotation, float scale)
{
    Arbor::CCore* model = nullptr;
    for (Arbor::CCore* candidate : models) {
        if (TextEqualsNoCase(static_cast<DXArbor*>(candidate)->name.c_str(), modelName))
            model = candidate;
    }
    if (model == nullptr)
        return false;
    Arbor::CInstance instance;
    instance.position = position;
    instance.scale = scale;
    instance.SetRotation(rotation);
    instance.species = static_cast<DXArbor*>(model)->species;
    instance.id = instanceId;
    AddInstances(model, &instance, 1);
    return true;
}

void DXArborForestSector::BuildRenderData()
{
    ComputeCellExtents();
    // Must be known before a buffer is made, since CreateBillboardBuffer reads it. A statistic of
    // 7 is raised to 10, which gives 60 vertices a buffer; 25 gives 150.
    billboardCapacity = std::max(10, ComputeStatistics());
    if (freeBuffers.empty() && billboardBuffersInAdvance > 0) {
        for (int32_t i = 0; i < billboardBuffersInAdvance; ++i)
            freeBuffers.push_back(CreateBillboardBuffer());
    }
}

DXArborBillboardBuffer* DXArborForestSector::CreateBillboardBuffer()
{
    IDirect3DDevice9* device = manager != nullptr ? manager->device : nullptr;
    auto* buffer = new DXRegistered<DXArborBillboardBuffer>(device, 6 * billboardCapacity);
    if (buffer->vertexCapacity > 0)
        buffer->Create();
    allBuffers.push_back(buffer);
    return buffer;
}

void DXArborForestSector::Cull(const TreeCameraState& camera, Arbor::TreeCullResult& result)
{
    UpdateVisibleCells(camera, result, false);
    // Released buffers come back before any are taken, so this pass can reuse them: three
    // released, an empty free list and five cells without a buffer make two new ones. The result's
    // list is then cleared so that no buffer is handed back twice.
    freeBuffers.insert(freeBuffers.end(), result.releasedRenderData.begin(), result.releasedRenderData.end());
    result.releasedRenderData.clear();
    for (Arbor::CTreeCell* cell : result.cellsNeedingRenderData) {
        if (cell->renderData != nullptr)
            continue;
        if (freeBuffers.empty()) {
            cell->renderData = CreateBillboardBuffer();
        } else {
            cell->renderData = freeBuffers.back();
            freeBuffers.pop_back();
        }
    }
    FillBillboards(result.cellsNeedingRenderData);
}

void DXArborForestSector::FillBillboards(const std::vector<Arbor::CTreeCell*>& cellsToFill)
{
    // Each cell starts again at the front of staging, so its upload must come before the next cell
    // is written.
    staging.resize(static_cast<size_t>(billboardCapacity) * cellsToFill.size() * 6);
    for (Arbor::CTreeCell* cell : cellsToFill) {
        cell->billboardRuns.clear();
        size_t quads = 0;
        for (const auto& entry : cell->instances) {
            const size_t n = entry.second.size();
            // Growing keeps the quads already written but may move them, so v is taken only
            // afterwards. With room for 60 vertices, models of 8 and 5 trees need 78.
            if (staging.size() < (quads + n) * 6)
                staging.resize((quads + n) * 6);
            const Arbor::CCore& model = *entry.first;
            if (!model.Has(Arbor::CCore::HasBillboard))
                continue;
            const float half = model.geometry.billboardWidth * 0.5f;
            const float bottom = model.geometry.billboardBottom, top = model.geometry.billboardTop;
            TreeBillboardVertex* v = staging.data() + quads * 6;
            for (const Arbor::CInstance& instance : entry.second) {
                const TreeBillboardVertex corners[4] = {
                    {instance.position.x, instance.position.y, instance.position.z, 0.0f, half, bottom,
                     instance.scale, instance.rotation},
                    {instance.position.x, instance.position.y, instance.position.z, 1.0f, -half, bottom,
                     instance.scale, instance.rotation},
                    {instance.position.x, instance.position.y, instance.position.z, 2.0f, -half, top,
                     instance.scale, instance.rotation},
                    {instance.position.x, instance.position.y, instance.position.z, 3.0f, half, top,
                     instance.scale, instance.rotation}};
                // Two triangles sharing the 0-2 diagonal, written out as six vertices. A width of
                // 6, bottom 0 and top 10 give the corners (3, 0), (-3, 0), (-3, 10) and (3, 10);
                // scale and rotation travel in the vertex unapplied.
                for (int32_t k : {0, 1, 2, 0, 2, 3})
                    *v++ = corners[k];
            }
            // First quad and quad count, not vertices: 8 and 5 trees give {0, 8} and {8, 5}.
            // Models without a billboard take no quads, so the runs stay adjacent.
            cell->billboardRuns[entry.first] = {static_cast<int32_t>(quads), static_cast<int32_t>(n)};
            quads += n;
        }
        if (cell->renderData != nullptr)
            cell->renderData->Upload(staging.data(), static_cast<int32_t>(quads * 6));
    }
}
