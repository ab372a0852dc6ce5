/*
 * Checks the mailbox that carries panel changes from one thread to another. A post marks its part
 * as changed, and a take hands the marked parts over as one batch and leaves the mailbox empty.
 * The cases cover the range check on belt places, repeated posts before a take, and a second
 * thread posting while the test thread takes.
 */
#include "entities/player/panel_updates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

TEST(PanelUpdates, AToolBeltPlaceOutsideTheBeltIsDroppedBeforeAnyUse)
{
    YPanelUpdates updates;
    const struct {
        int32_t place;
        bool kept;
    } cases[] = {{-1, false}, {0, true}, {4, true}, {5, false}, {INT32_MIN, false}, {INT32_MAX, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(updates.PostToolBelt(c.place, 7, 1005), c.kept) << c.place;
        const YPanelUpdates::Batch batch = updates.Take();
        EXPECT_EQ(batch.Empty(), !c.kept) << c.place;
        // The batch arrays are indexed only for accepted places; -1 or INT32_MAX would read
        // outside them.
        if (c.kept) {
            EXPECT_TRUE(batch.toolBelt[c.place]);
            EXPECT_EQ(batch.entries[c.place].itemId, 7);
            EXPECT_EQ(batch.entries[c.place].classId, 1005);
        }
    }
}

TEST(PanelUpdates, TheLastPostOfEachPartWinsAndATakeEmptiesTheMailbox)
{
    YPanelUpdates updates;
    updates.PostToolBelt(2, 10, 1005);
    updates.PostToolBelt(2, 11, 0);
    updates.PostInventory();
    YPanelUpdates::Batch batch = updates.Take();
    EXPECT_TRUE(batch.inventory);
    EXPECT_FALSE(batch.enterGame);
    EXPECT_FALSE(batch.toolBelt[0]);
    EXPECT_TRUE(batch.toolBelt[2]);
    EXPECT_EQ(batch.entries[2].itemId, 11);
    EXPECT_EQ(batch.entries[2].classId, 0);
    EXPECT_TRUE(updates.Take().Empty());
}

// A reader thread posts while the main thread takes (under ThreadSanitizer
// in the thread build): every place ends with the last entry posted, and
// none is ever seen half written.
TEST(PanelUpdates, PostsFromAReaderThreadReachTheMainThreadWhole)
{
    YPanelUpdates updates;
    constexpr int32_t Posts = 20000;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int32_t i = 1; i <= Posts; ++i) {
            updates.PostToolBelt(i % 5, i, i + 1000);
            if (i % 97 == 0)
                updates.PostEnterGame();
        }
        done = true;
    });
    int32_t last[5] = {};
    bool torn = false;
    const auto drain = [&] {
        const YPanelUpdates::Batch batch = updates.Take();
        for (int32_t place = 0; place < 5; ++place) {
            if (!batch.toolBelt[place])
                continue;
            torn = torn || batch.entries[place].classId != batch.entries[place].itemId + 1000;
            last[place] = batch.entries[place].itemId;
        }
    };
    while (!done)
        drain();
    reader.join();
    // Posts made after the loop's last take but before the thread ended are still in the mailbox,
    // so one more take is needed after the join.
    drain();
    EXPECT_FALSE(torn);
    for (int32_t place = 0; place < 5; ++place)
        EXPECT_EQ(last[place], Posts - (Posts - place) % 5) << place;
}
