// The grass runtime's numbers: the unit billboard turned toward the camera,
// the fade length and the grid side for a view distance.
#include "terrain/grass/grass_runtime.h"
#include "terrain/grass/sector_grass.h"

#include <gtest/gtest.h>

TEST(GrassRuntime, TheUnitBillboardStandsAcrossTheViewDirection)
{
    struct Case {
        const char* name;
        float forward[3]; // the camera's forward axis in the world (y up)
        float corners[4][3];
    };
    const Case cases[] = {
        {"along +x", {1, 0, 0}, {{0, -0.5f, 1}, {0, 0.5f, 1}, {0, 0.5f, 0}, {0, -0.5f, 0}}},
        // The grass frame's +y is the world's +z.
        {"along +z", {0, 0, 1}, {{0.5f, 0, 1}, {-0.5f, 0, 1}, {-0.5f, 0, 0}, {0.5f, 0, 0}}},
        {"looking down along -x", {-0.6f, -0.8f, 0}, {{0, 0.5f, 1}, {0, -0.5f, 1}, {0, -0.5f, 0}, {0, 0.5f, 0}}},
    };
    for (const Case& c : cases) {
        // A view whose third column is the forward axis.
        float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 3; ++i)
            view[i * 4 + 2] = c.forward[i];
        const GrassBillboard b = UnitGrassBillboard(view);
        for (int corner = 0; corner < 4; ++corner) {
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(b.corners[corner][axis], c.corners[corner][axis], 1e-5) << c.name << " corner " << corner;
            EXPECT_EQ(b.corners[corner][3], 1.0f);
        }
    }
}

TEST(GrassRuntime, ViewDistanceSetsTheFadeLengthAndTheGridSide)
{
    struct Case {
        float distance;
        float fade;
        int32_t side;
    };
    const Case cases[] = {{16.0f, 5.9259f, 3}, {100.0f, 37.037f, 3}, {101.25f, 37.5f, 3},
                          {128.0f, 37.5f, 3},  {129.0f, 37.5f, 5},   {300.0f, 37.5f, 7}};
    for (const Case& c : cases) {
        YorvuArborGrass grass(nullptr);
        grass.SetViewDistance(c.distance);
        EXPECT_NEAR(grass.fadeDistance, c.fade, 1e-3) << c.distance;
        EXPECT_EQ(grass.viewDistance, c.distance);
        EXPECT_EQ(grass.GetSectorCount(), c.side * c.side) << c.distance;
        EXPECT_EQ(grass.budget, c.side * c.side) << "a new grid is filled in one frame";
        for (const YorvuArborGrassSector* cell : grass.grid)
            EXPECT_TRUE(cell->dirty);
    }
    // The same side keeps the grid and its cells.
    YorvuArborGrass grass(nullptr);
    grass.SetViewDistance(100.0f);
    const YorvuArborGrassSector* first = grass.grid[0];
    grass.SetViewDistance(50.0f);
    EXPECT_EQ(grass.grid[0], first);
    EXPECT_NEAR(grass.fadeDistance, 18.5185f, 1e-3);
    // No distance keeps the grid too.
    grass.SetViewDistance(0.0f);
    EXPECT_EQ(grass.side, 3);
}
