// The world's tree hooks on the tree runtime's sector forests. The callers
// hold the world's read hold and the sector's lock; those that change trees
// the forest manager's lock before them (terrain_editing.cpp,
// tree_queries.cpp).
#include "data/tree_species.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/sector_forest.h"
#include "world/collision/swept_sphere.h"
#include "world/sectors/sector.h"
#include "world/trees/forest_sector.h"
#include "world/world.h"

namespace {

DXArborForestSector* GridForest(const YorvuWorld& world, int32_t sectorIndex)
{
    const int32_t slot = world.FindGridSlot(sectorIndex);
    if (slot < 0 || world.sectors[slot] == nullptr)
        return nullptr;
    return world.sectors[slot]->forestSector;
}

bool Pick(YorvuSector& sector, const YSegment& segment, YVector3& hit, YVector3& second, DXArbor*& model,
          int32_t& instance)
{
    if (sector.forestSector == nullptr)
        return false;
    const Arbor::CInstance* found = nullptr;
    if (!sector.forestSector->PickTree(segment, hit, second, model, found))
        return false;
    instance = found->id;
    return true;
}

// The moving body is thin: the callers keep their own distance from the
// contact.
bool Collide(YorvuSector& sector, const YSegment& segment, const YSegment&, YVector3& contact, YVector3& normal,
             int32_t& instance)
{
    if (sector.forestSector == nullptr)
        return false;
    YUprightBody body;
    body.radiusX = body.radiusZ = 0.05f;
    body.halfHeight = 0.9f;
    YVector3 centre;
    const Arbor::CInstance* found = nullptr;
    if (!sector.forestSector->CollideSegment(segment, body, contact, normal, centre, found))
        return false;
    instance = found->id;
    return true;
}

// The instance with the id under the model, flagged out of later picks;
// its place, species and height in feet (the model's height by the
// instance's scale).
bool FellInstance(YorvuSector& sector, const DXArbor* model, int32_t instance, YFelledTree& tree)
{
    if (sector.forestSector == nullptr || model == nullptr)
        return false;
    for (auto& cell : sector.forestSector->cells) {
        const auto kind = cell.second.instances.find(model);
        if (kind == cell.second.instances.end())
            continue;
        for (Arbor::CInstance& placed : kind->second) {
            if (placed.id != instance)
                continue;
            placed.flag = 1;
            tree.x = placed.position.x;
            tree.z = placed.position.z;
            tree.species = model->species;
            const float height = model->extents[4] >= model->extents[1] ? model->extents[4] - model->extents[1] : 0.0f;
            tree.height = height * placed.scale / 0.3048f;
            return true;
        }
    }
    return false;
}

} // namespace

void ConnectForestServices(YorvuWorld& world)
{
    TerrainEditServices& edit = world.terrainEdit;
    edit.forestHasTreeModels = [&world](int32_t sectorIndex) {
        const DXArborForestSector* trees = GridForest(world, sectorIndex);
        return trees != nullptr && !trees->models.empty();
    };
    edit.addTreeInstance = [&world](int32_t sectorIndex, uint32_t id, const TreeSpecies& species,
                                    const YVector3& position, float rotation, float scale) {
        if (DXArborForestSector* trees = GridForest(world, sectorIndex))
            trees->AddTreeInstance(static_cast<int32_t>(id), species.name.c_str(), position, rotation, scale);
    };
    edit.buildForestRenderData = [&world](int32_t sectorIndex) {
        if (DXArborForestSector* trees = GridForest(world, sectorIndex))
            trees->BuildRenderData();
    };
    edit.deleteTreesNear = [&world](int32_t sectorIndex, float x, float z, float) {
        if (DXArborForestSector* trees = GridForest(world, sectorIndex))
            trees->DeleteInstancesNear(x, z);
    };
    world.treeQueries.pick = Pick;
    world.treeQueries.collide = Collide;
    world.treeQueries.fell = FellInstance;
}
