// The transition's timing with a scripted clock and device: the blocking
// loop's frames, a device lost before and during the transition, and the
// per-frame fade.
#include "environment/transition/transition_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A clock that moves only when slept on (plus a cost per frame drawn), and
// a device that answers from a script.
class ScriptedHost : public TransitionHost {
public:
    uint32_t NowMs() override { return now; }
    void SleepMs(uint32_t milliseconds) override
    {
        now += milliseconds;
        calls.push_back("sleep");
    }
    void PumpMessages() override
    {
        ++pumps;
        calls.push_back("pump");
    }
    DeviceState CooperativeLevel() override
    {
        ++tests;
        if (lostTests > 0) {
            --lostTests;
            return DeviceState::Lost;
        }
        if (needsReset) {
            return DeviceState::NotReset;
        }
        return DeviceState::Ready;
    }
    void ResetDevice() override
    {
        ++resets;
        needsReset = false;
        calls.push_back("reset");
    }
    void DrawFrame(float seconds) override
    {
        times.push_back(seconds);
        frameStamps.push_back(now);
        now += frameCostMs;
        calls.push_back("draw");
    }
    bool Present() override
    {
        calls.push_back("present");
        if (losePresentAt >= 0 && static_cast<int32_t>(times.size()) == losePresentAt) {
            needsReset = true;
            return false;
        }
        return true;
    }

    uint32_t now = 4294966000u; // wraps during the run
    uint32_t frameCostMs = 3;
    int32_t lostTests = 0;
    bool needsReset = false;
    int32_t losePresentAt = -1;
    int32_t tests = 0, pumps = 0, resets = 0;
    std::vector<float> times;
    std::vector<uint32_t> frameStamps;
    std::vector<std::string> calls;
};

} // namespace

TEST(TransitionLoop, DrawsEveryFiftyMillisecondsForTwoSeconds)
{
    ScriptedHost host;
    const TransitionLoopResult result = RunTransitionLoop(host);
    EXPECT_FALSE(result.gaveUp);
    ASSERT_EQ(result.frames, static_cast<int32_t>(host.times.size()));
    // 53 ms a round: time 0, 0.053, ... and the first frame past 2 s ends it.
    ASSERT_EQ(host.times.size(), 39u);
    EXPECT_EQ(host.times.front(), 0.0f);
    EXPECT_LE(host.times[host.times.size() - 2], 2.0f);
    EXPECT_GT(host.times.back(), 1.9f);
    for (size_t i = 1; i < host.frameStamps.size(); ++i)
        EXPECT_GE(host.frameStamps[i] - host.frameStamps[i - 1], 50u);
    EXPECT_EQ(host.pumps, 0);
    EXPECT_EQ(host.resets, 0);
}

TEST(TransitionLoop, ALostDeviceIsWaitedForWithMessagesPumpedThenReset)
{
    ScriptedHost host;
    host.lostTests = 20; // a minimised window for a second
    host.needsReset = true;
    const TransitionLoopResult result = RunTransitionLoop(host);
    EXPECT_FALSE(result.gaveUp);
    EXPECT_EQ(host.pumps, 20);
    EXPECT_EQ(host.resets, 1);
    // Waiting, then the reset before the first frame; the second spent
    // waiting counts, so fewer frames follow.
    std::vector<std::string> start(host.calls.begin(), host.calls.begin() + 4);
    EXPECT_EQ(start, (std::vector<std::string>{"pump", "sleep", "pump", "sleep"}));
    const size_t reset = static_cast<size_t>(std::find(host.calls.begin(), host.calls.end(), "reset") - host.calls.begin());
    EXPECT_EQ(host.calls[reset + 1], "draw");
    EXPECT_LT(host.times.size(), 39u);
    EXPECT_EQ(host.times.front(), 0.0f);
}

TEST(TransitionLoop, ADeviceThatNeverComesBackEndsTheLoop)
{
    ScriptedHost host;
    host.lostTests = 1 << 30;
    const TransitionLoopResult result = RunTransitionLoop(host);
    EXPECT_TRUE(result.gaveUp);
    EXPECT_EQ(result.frames, 0);
    EXPECT_EQ(static_cast<uint32_t>(host.pumps) * TransitionTiming::LostSleepMs, TransitionTiming::LostLimitMs);
}

TEST(TransitionLoop, ALostPresentIsResetBeforeTheNextFrameNotAfterIt)
{
    ScriptedHost host;
    host.losePresentAt = 3;
    RunTransitionLoop(host);
    EXPECT_EQ(host.resets, 1);
    // present (lost), sleep, then the device test finds it needs a reset.
    const auto reset = std::find(host.calls.begin(), host.calls.end(), "reset");
    ASSERT_NE(reset, host.calls.end());
    EXPECT_EQ(*(reset - 1), "sleep");
    EXPECT_EQ(*(reset - 2), "present");
    EXPECT_EQ(*(reset + 1), "draw");
}

TEST(TransitionFade, StepsProgressDownByTheClampedFrameTime)
{
    const struct {
        float progress, seconds;
        bool draws;
        float time, after;
    } cases[] = {
        {1.0f, 0.05f, true, 0.6f, 0.6f},   // step 0.4
        {1.0f, 1.0f, false, 0.0f, 1.0f},   // counts as 0.3: step 2.4
        {0.0f, 0.01f, false, 0.0f, 0.0f},  // nothing below or at 0
        {-1.0f, 0.0f, false, 0.0f, -1.0f}, // as constructed
        {3.0f, 0.3f, true, 0.6f, 0.6f},
    };
    for (const auto& c : cases) {
        float progress = c.progress, time = 0.0f;
        EXPECT_EQ(TransitionFadeStep(progress, c.seconds, time), c.draws) << c.progress << " " << c.seconds;
        EXPECT_NEAR(progress, c.after, 1e-6f);
        EXPECT_NEAR(time, c.time, 1e-6f);
    }
}
