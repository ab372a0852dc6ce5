// A world of nine grid sectors around sector 3281 for the grass: gentle
// ground, grass (surface 20) everywhere unless a test changes it, a colour
// per surface, and the local player standing in the middle sector.
#pragma once

#include "entities/player.h"
#include "terrain/grass/sector_grass.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

constexpr int32_t GrassCentreSector = 3281;

class GrassWorld : public ::testing::Test {
protected:
    // The grass takes the address of the world before this body runs, so the world member has to
    // be declared ahead of it. Sectors are placed first, because the loops below write into their
    // ground and surface arrays.
    GrassWorld() : player(0), grass(&world)
    {
        PlaceGridAround(world, GrassCentreSector);
        for (YorvuSector* sector : world.sectors) {
            // The level rises by one every 8 cells within a run of 512 and then starts over: 100
            // at cell 0, 125 at cell 200, 163 at cell 511.
            for (int32_t i = 0; i < sector->cellCount; ++i)
                sector->groundLevels[static_cast<size_t>(i)] = static_cast<int16_t>(100 + (i % 512) / 8);
            SetSurfaces(*sector, 20);
        }
        // Multiplying by 0x010203 gives each id its own colour. Only id 255 overflows 24 bits
        // (0x010100FD), and its carry lands in an alpha bit that is already set.
        for (int32_t id = 0; id < 256; ++id)
            world.surfaceColours[id] = 0xFF000000u | static_cast<uint32_t>(id * 0x010203);
        // Must follow the loop, which also writes entry 20.
        world.surfaceColours[20] = 0xFF4C8A2E;
        world.player = &player;
        Stand(GrassCentreSector, 200.0f, 200.0f);
        std::srand(12345);
    }
    // The player is a later member than the world and is destroyed first, so the world must not
    // keep pointing at it.
    ~GrassWorld() override { world.player = nullptr; }

    static void SetSurfaces(YorvuSector& sector, uint8_t id)
    {
        std::fill(sector.surfaces.begin(), sector.surfaces.end(), id);
    }
    void Stand(int32_t sector, float x, float z)
    {
        player.position.sector = sector;
        player.position.x = x;
        player.position.z = z;
    }
    int32_t DirtyCells() const
    {
        int32_t dirty = 0;
        for (const YorvuArborGrassSector* cell : grass.grid)
            dirty += cell->dirty ? 1 : 0;
        return dirty;
    }
    // The cell's built blades as bytes.
    static std::vector<uint8_t> BladeBytes(const YorvuArborGrassSector& cell)
    {
        const size_t size = static_cast<size_t>(cell.bladeCount) * GrassVerticesPerBlade * sizeof(GrassVertex);
        std::vector<uint8_t> bytes(size);
        // A cell without blades yields an empty vector; the copy is skipped because data() may
        // then be null.
        if (size != 0)
            std::memcpy(bytes.data(), cell.vertexCopy.data(), size);
        return bytes;
    }

    YorvuWorld world;
    YorvuPlayer player;
    YorvuArborGrass grass;
};
