// The grid's forests as the world's initialisation makes them: a forest of
// one model (the tree fixture as the Douglas fir, species 2), the tree hooks
// bound, and a forest sector for each grid sector; and the tree messages
// that change them.
#pragma once

#include "core/byte_writer.h"
#include "data/game_data.h"
#include "support/writers/message_builder.h"
#include "support/tree_fixture.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "world/trees/forest_sector.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The world's grid must be in place. A fatal failure when the model or a
// forest sector cannot be made.
inline void PlantGridForests(YorvuWorld& world)
{
    Arbor::SetRuntimeCoordinateSystemId(3);
    Arbor::SelectCoordinateSystem(3);
    GameData().BuildTreeSpecies();
    world.forest = new DXArborForest();
    auto* fir = new DXArbor(nullptr, &world.forest->textures);
    const std::vector<uint8_t> bytes = TreeFixtureFile();
    ASSERT_TRUE(fir->LoadFromMemory(bytes.data(), bytes.size(), 1.0f));
    fir->name = "DouglasFir";
    fir->species = 2;
    world.forest->AddModel(fir);
    world.terrainEdit.forestLock = &world.forest->lock;
    world.terrainEdit.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
    ConnectForestServices(world);
    for (int32_t k = 0; k < GridSlotCount; ++k)
        ASSERT_TRUE(world.CreateForestSector(world.sectors[k]->sectorIndex, k, false));
}

// Deletes the grid sectors with their forests, and natively the forest (on
// Windows the world deletes it).
inline void ClearGridForests(YorvuWorld& world)
{
    for (YorvuSector*& sector : world.sectors) {
        delete sector;
        sector = nullptr;
    }
#ifndef _WIN32
    delete world.forest;
    world.forest = nullptr;
#endif
}

// Message 39: one tree of the species at cell (x, z) of the sector; the
// forest takes the scale x 3.28084.
inline MessageBytes TreeAdded(uint32_t id, uint32_t sector, uint16_t x, uint16_t z, uint8_t species,
                              float scale = 1.0f)
{
    return BuildMessage(39, ByteWriter().U32(id).U32(sector).U16(x).U16(z).U8(species).Zeros(3).F32(0.5f).F32(scale));
}

// Message 38: the trees within half a cell of cell (x, z) of the sector go.
inline MessageBytes TreeRemoved(uint32_t sector, uint32_t x, uint32_t z)
{
    return BuildMessage(38, ByteWriter().U32(sector).U32(x).U32(z));
}
