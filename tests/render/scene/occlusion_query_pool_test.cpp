/*
 * Checks the pool that hands out occlusion queries by index, without a graphics device.
 * FakeQueries stands in for the device: it counts the calls and answers reads from tables that a
 * test fills beforehand. Pool indices start at 0 and the fake's numbers at 1, so index i of a
 * fresh pool is query i + 1. StartFrame begins the indices again, and Begin goes through the
 * queries already made before it creates more.
 */
#include "render/scene/occlusion_query_pool.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Queries numbered from 1; each answers the pixels set for it, after a
// number of not-ready answers, or fails.
struct FakeQueries : OcclusionQueryDevice {
    void* CreateQuery() override
    {
        if (refuse)
            return nullptr;
        ++created;
        return reinterpret_cast<void*>(static_cast<uintptr_t>(created));
    }
    void IssueBegin(void*) override { ++begun; }
    void IssueEnd(void* query) override { ended.push_back(reinterpret_cast<uintptr_t>(query)); }
    Result GetData(void* query, uint32_t& out) override
    {
        const uintptr_t id = reinterpret_cast<uintptr_t>(query);
        // Waits are used up before a failure is looked at, so a query can be slow first and fail
        // afterwards.
        if (waits[id] > 0) {
            --waits[id];
            return Result::NotReady;
        }
        if (failing.count(id) != 0)
            return Result::Failed;
        out = pixels[id];
        return Result::Ready;
    }
    void Release(void*) override { ++released; }

    bool refuse = false;
    int created = 0, begun = 0, released = 0;
    std::vector<uintptr_t> ended;
    std::map<uintptr_t, uint32_t> pixels;
    std::map<uintptr_t, int> waits;
    std::map<uintptr_t, bool> failing;
};

} // namespace

TEST(OcclusionQueryPool, QueriesAreReusedByIndexAcrossFrames)
{
    FakeQueries device;
    OcclusionQueryPool pool(device, true);
    pool.StartFrame();
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(pool.Begin(), i);
    EXPECT_EQ(pool.queries.size(), 200u);
    EXPECT_EQ(device.created, 200);
    pool.StartFrame();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(pool.Begin(), i);
    EXPECT_EQ(pool.queries.size(), 200u);
    EXPECT_EQ(device.created, 200);
    // Index 3 is the fourth query created, which the device knows as 4.
    pool.End(3);
    EXPECT_EQ(device.ended, std::vector<uintptr_t>{4});
    // Not begun this frame: ignored, and counted as visible.
    pool.End(60);
    pool.End(-1);
    EXPECT_EQ(device.ended.size(), 1u);
    EXPECT_TRUE(pool.IsVisible(60));
    EXPECT_TRUE(pool.IsVisible(-1));
}

TEST(OcclusionQueryPool, VisibilityWaitsForTheResultAndAFailedReadIsReleased)
{
    FakeQueries device;
    OcclusionQueryPool pool(device, true);
    pool.StartFrame();
    const int32_t seen = pool.Begin();
    const int32_t hidden = pool.Begin();
    const int32_t broken = pool.Begin();
    device.pixels[1] = 12;
    device.waits[1] = 3;
    device.pixels[2] = 0;
    device.failing[3] = true;
    EXPECT_TRUE(pool.IsVisible(seen));
    EXPECT_FALSE(pool.IsVisible(hidden));
    // A failed read counts as visible, so an object is drawn rather than lost. The query is
    // released and its entry set to null, and asking again still answers visible.
    EXPECT_TRUE(pool.IsVisible(broken));
    EXPECT_EQ(pool.queries[2], nullptr);
    EXPECT_EQ(device.released, 1);
    EXPECT_TRUE(pool.IsVisible(broken));
    // The entry is made again the next time its index is begun.
    pool.StartFrame();
    pool.Begin();
    pool.Begin();
    EXPECT_EQ(pool.Begin(), 2);
    // Three queries from the first frame and one for the emptied entry; indices 0 and 1 are
    // reused.
    EXPECT_EQ(device.created, 4);
}

TEST(OcclusionQueryPool, DeviceLossEmptiesTheListAndUnsupportedPoolsDrawEverything)
{
    FakeQueries device;
    OcclusionQueryPool pool(device, true);
    pool.StartFrame();
    pool.Begin();
    pool.Begin();
    pool.OnLostDevice();
    EXPECT_TRUE(pool.queries.empty());
    EXPECT_EQ(device.released, 2);
    pool.StartFrame();
    EXPECT_EQ(pool.Begin(), 0);
    EXPECT_EQ(device.created, 3);

    // When no query can be created, Begin answers -1, an index that End ignores and IsVisible
    // calls visible.
    device.refuse = true;
    EXPECT_EQ(pool.Begin(), -1);

    FakeQueries other;
    OcclusionQueryPool unsupported(other, false);
    unsupported.StartFrame();
    EXPECT_EQ(unsupported.Begin(), -1);
    EXPECT_TRUE(unsupported.IsVisible(0));
    EXPECT_EQ(other.created, 0);
    pool.enabled = false;
    EXPECT_EQ(pool.Begin(), -1);
}
