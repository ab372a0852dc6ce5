// A 3x3 grid of empty 512-cell sectors around a centre with three move
// sectors, the client state the streaming reads, and a crossing driven from
// the world move through the sector-move thread's load to the swap.
#pragma once

#include "core/client_state.h"
#include "core/game_options.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

class SectorStreaming : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureZoneArchive());
        world.device = SharedTestDevice();
        world.options = &options;
        world.clientState = &state;
        PlaceGrid(3362);
    }

    void TearDown() override
    {
        // A thread still loading finishes before the world goes.
        Eventually([this] { return world.pendingSwap != 0 || !state.IsSectorMoving(); });
        world.MoveWorld(0, 0);
        world.MoveWorld(0, 0);
    }

    void PlaceGrid(int32_t centre)
    {
        PlaceGridAround(world, centre);
        for (int32_t i = 0; i < MoveSlotCount; ++i) {
            delete world.moveSectors[i];
            world.moveSectors[i] = new YorvuSector(512);
        }
        world.moveAccX = 300;
        world.moveAccZ = 300;
        world.moveDirection = 4;
        world.pendingSwap = 0;
    }

    // One world move that crosses, the thread's load, the swap and the move
    // that closes the thread; the grid's centre afterwards.
    void Cross(int32_t zCells, int32_t xCells)
    {
        world.MoveWorld(zCells, xCells);
        ASSERT_TRUE(state.IsSectorMoving());
        ASSERT_TRUE(Eventually([this] { return world.pendingSwap != 0; }));
        world.MoveWorld(0, 0);
        EXPECT_FALSE(state.IsSectorMoving());
        EXPECT_EQ(world.moveDirection, 4);
        EXPECT_EQ(world.pendingSwap, 0);
        world.MoveWorld(0, 0);
        EXPECT_EQ(world.ownSectorMoveThread, nullptr) << "handle closed once the flag is down";
    }

    void ExpectGridAround(int32_t centre)
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            ASSERT_NE(world.sectors[k], nullptr);
            EXPECT_EQ(world.sectors[k]->sectorIndex, centre + (k % 3 - 1) + (k / 3 - 1) * 80) << "slot " << k;
            EXPECT_EQ(world.sectors[k]->gridSlot, k);
        }
        for (int32_t i = 0; i < MoveSlotCount; ++i)
            EXPECT_EQ(world.moveSectors[i]->gridSlot, -1);
    }

    ReportCapture reports;
    GameOptions options;
    YClientState state;
    // Not in the world unless a test puts it there.
    YorvuPlayer player{1};
    YorvuWorld world;
};

