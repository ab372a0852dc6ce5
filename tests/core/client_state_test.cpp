/*
 * Checks YClientState through both its accessors and its public atomic fields. A screen mode goes
 * from RequestScreenMode through TakeScreenModeRequest to GetTakenScreenMode, so readers see it
 * only after it is taken. A world load request counts from 0 to 1 when made, 2 while the reload
 * runs, 3 when the world is ready again, and back to 0 when cleared; its arguments can be read in
 * states 1 and 2. Every test builds its own state, so the tests do not depend on each other's
 * order.
 */
#include "core/client_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(ClientState, StartsIdleInScreenModeThree)
{
    YClientState state;
    EXPECT_EQ(state.GetConnectionState(), 0);
    EXPECT_FALSE(state.IsLoading());
    EXPECT_FALSE(state.IsWorldLoaded());
    EXPECT_EQ(state.GetTakenScreenMode(), 3);
    EXPECT_EQ(state.GetScreenMode(), 3);
    EXPECT_EQ(state.previousMode.load(), 3);
    EXPECT_FALSE(state.IsSectorMoving());
    EXPECT_FALSE(state.IsWorldReady());
    EXPECT_FALSE(state.HasEnteredWorld());
    EXPECT_FALSE(state.characterScreen.load());
    EXPECT_FALSE(state.IsScreenshot());
    EXPECT_EQ(state.GetWorldLoadRequest(), 0);
    EXPECT_FALSE(state.teleportHold.load());
    EXPECT_FALSE(state.reloading.load());

    // No request is stored: taking one keeps mode 3.
    state.TakeScreenModeRequest();
    EXPECT_EQ(state.GetTakenScreenMode(), 3);
}

TEST(ClientState, TakenModeStaysTheLastOneRequested)
{
    YClientState state;
    state.RequestScreenMode(1);
    state.TakeScreenModeRequest();
    EXPECT_EQ(state.GetTakenScreenMode(), 1);

    // Later frames without a request take mode 1 again, so a mode 2 set for
    // mouse-look falls back to 1.
    state.SetScreenMode(2);
    for (int frame = 0; frame < 3; ++frame) {
        state.TakeScreenModeRequest();
        EXPECT_EQ(state.GetTakenScreenMode(), 1);
    }
    // Taking a request changes only the taken mode. The current mode is a separate value and still
    // holds the 2 set before the loop.
    EXPECT_EQ(state.GetScreenMode(), 2);

    state.RequestScreenMode(5);
    // Requests do not queue: 4 replaces 5 before anything is taken, so one take yields 4.
    state.RequestScreenMode(4);
    state.TakeScreenModeRequest();
    EXPECT_EQ(state.GetTakenScreenMode(), 4);

    // A request of 0 is no request.
    state.RequestScreenMode(0);
    state.TakeScreenModeRequest();
    EXPECT_EQ(state.GetTakenScreenMode(), 4);
}

TEST(ClientState, WorldLoadRequestCycle)
{
    YClientState state;
    state.RequestWorldLoad(true, 210, YVector3(1039.0f, 12.5f, 1878.0f));
    EXPECT_EQ(state.GetWorldLoadRequest(), 1);

    // These start values differ from the request (false against true, -1 against 210), so the
    // checks pass only if the call writes them.
    bool afterDeath = false;
    int32_t sector = -1;
    YVector3 position;
    EXPECT_EQ(state.GetWorldLoadArgs(afterDeath, sector, position), 1);
    EXPECT_TRUE(afterDeath);
    EXPECT_EQ(sector, 210);
    EXPECT_EQ(position.x, 1039.0f);
    EXPECT_EQ(position.y, 12.5f);
    EXPECT_EQ(position.z, 1878.0f);

    state.SetReloadUnderWay();
    EXPECT_EQ(state.GetWorldLoadRequest(), 2);
    // The arguments stay readable while the reload runs.
    sector = -1;
    // The sector was reset to -1 first, so reading 210 proves a fresh copy and not a leftover from
    // the earlier call.
    EXPECT_EQ(state.GetWorldLoadArgs(afterDeath, sector, position), 2);
    EXPECT_EQ(sector, 210);

    state.SetWorldReadyAgain();
    EXPECT_EQ(state.GetWorldLoadRequest(), 3);

    state.ClearWorldLoadRequest();
    EXPECT_EQ(state.GetWorldLoadRequest(), 0);

    // A second request replaces every argument.
    state.RequestWorldLoad(false, 7, YVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(state.GetWorldLoadArgs(afterDeath, sector, position), 1);
    EXPECT_FALSE(afterDeath);
    EXPECT_EQ(sector, 7);
    EXPECT_EQ(position.z, 3.0f);
}

TEST(ClientState, WithoutRequestArgsUntouchedAndWorldReadyAgainIgnored)
{
    YClientState state;
    bool afterDeath = true;
    int32_t sector = 99;
    YVector3 position(4.0f, 5.0f, 6.0f);
    // The result 0 means nothing was written, so a caller must look at it before using the
    // arguments.
    EXPECT_EQ(state.GetWorldLoadArgs(afterDeath, sector, position), 0);
    EXPECT_TRUE(afterDeath);
    EXPECT_EQ(sector, 99);
    EXPECT_EQ(position.x, 4.0f);
    EXPECT_EQ(position.y, 5.0f);
    EXPECT_EQ(position.z, 6.0f);

    state.SetWorldReadyAgain();
    EXPECT_EQ(state.GetWorldLoadRequest(), 0);

    // Also after a finished cycle: the old arguments are not handed out.
    state.RequestWorldLoad(false, 3, YVector3(7.0f, 8.0f, 9.0f));
    // Clearing works straight from state 1, without passing through 2 and 3.
    state.ClearWorldLoadRequest();
    state.SetWorldReadyAgain();
    EXPECT_EQ(state.GetWorldLoadRequest(), 0);
    EXPECT_EQ(state.GetWorldLoadArgs(afterDeath, sector, position), 0);
    EXPECT_EQ(sector, 99);
}

TEST(ClientState, DirectFlagsAndAccessorsSeeTheSameValue)
{
    YClientState state;
    // Writing the field and reading through the accessor, then the reverse, would expose an
    // accessor that kept a copy of its own.
    state.worldReady = true;
    EXPECT_TRUE(state.IsWorldReady());
    state.SetWorldReady(false);
    EXPECT_FALSE(state.worldReady.load());

    state.enteredWorld = true;
    EXPECT_TRUE(state.HasEnteredWorld());
    state.SetSectorMoving(true);
    EXPECT_TRUE(state.sectorMoving.load());
    state.sectorMoving = false;
    EXPECT_FALSE(state.IsSectorMoving());
}

// Several threads drive the accessors at once; every value read must be one
// that some thread wrote, and the request cycle must never hand out
// arguments from two different requests.
TEST(ClientState, ConcurrentAccessorsStayConsistent)
{
    YClientState state;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&state, &bad, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Unique for each thread and round: thread 2 in round 5 gives 40005. The largest
                // tag, 79999, is below 2^24, so a float holds it exactly and the == comparisons
                // below are valid.
                const int32_t tag = t * kRounds + i;
                const float f = static_cast<float>(tag);
                state.RequestWorldLoad((tag & 1) != 0, tag, YVector3(f, f, f));
                bool afterDeath = false;
                int32_t sector = -1;
                YVector3 position;
                // Another thread may already have replaced this thread's request, so the arguments
                // are compared with each other and not with tag. Sector 40005 together with
                // position 40004 would count as bad.
                if (state.GetWorldLoadArgs(afterDeath, sector, position) != 0) {
                    const float s = static_cast<float>(sector);
                    if (afterDeath != ((sector & 1) != 0) || position.x != s || position.y != s ||
                        position.z != s)
                        ++bad;
                }
                state.SetConnectionState(t);
                const int32_t connection = state.GetConnectionState();
                if (connection < 0 || connection >= kThreads)
                    ++bad;
                // Adding 1 keeps the mode away from 0, which would be no request. The modes taken
                // are therefore 1 to 4.
                state.RequestScreenMode(1 + t);
                state.TakeScreenModeRequest();
                const int32_t taken = state.GetTakenScreenMode();
                if (taken < 1 || taken > kThreads)
                    ++bad;
                state.worldReady = (i & 1) != 0;
                state.SetEnteredWorld((i & 2) != 0);
                (void)state.IsWorldReady();
                (void)state.enteredWorld.load();
            }
        });
    }
    // The threads hold references to state and bad, so they must end before these go out of scope
    // and before the count is read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(bad.load(), 0);
    // No thread moves the request on or clears it, so it ends in state 1.
    EXPECT_EQ(state.GetWorldLoadRequest(), 1);
}
