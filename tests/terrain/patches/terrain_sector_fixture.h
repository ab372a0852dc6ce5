// The terrain tests' shared geometry tables, and a sector's terrain built
// over a grid of cells with its heights and surfaces written.
#pragma once

#include "terrain/patches/grid_cells.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_sector.h"

#include <gtest/gtest.h>

#include <memory>

class TerrainSectorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        geometry.BuildTables();
        SharedTerrainGeometry() = &geometry;
    }
    void TearDown() override { SharedTerrainGeometry() = nullptr; }

    std::unique_ptr<DXTerrainSector> Build(GridCells& cells)
    {
        auto terrain = std::make_unique<DXTerrainSector>(cells);
        const int32_t s = cells.CellsPerSide();
        EXPECT_TRUE(terrain->CreateHeightVertexBuffer(nullptr, 7));
        terrain->UpdateHeightArea(0, 0, s + 1, s + 1);
        terrain->UpdateSurfaceArea(0, 0, s + 1, s + 1);
        return terrain;
    }

    DXTerrain geometry;
};
