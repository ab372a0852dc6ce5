// How the shadow object is made: the hardware mode from the device's depth
// formats, the targets of each mode, the soft mask's blur kernel, and the
// start-up and options rules for wanting shadows and sizing the map.
#include "core/game_options.h"
#include "render/shadows/shadow_blur_kernel.h"
#include "render/shadows/shadow_hardware.h"
#include "render/shadows/shadow_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// Answers from a scripted list of formats and records what was asked.
struct ScriptedFormats : ShadowFormatQuery {
    explicit ScriptedFormats(std::set<uint32_t> offered_) : offered(std::move(offered_)) {}
    // The format is logged before the answer is given, so refused formats are recorded too and the
    // order of the questions can be checked.
    bool SupportsDepthTexture(uint32_t format) override
    {
        asked.push_back(format);
        return offered.count(format) != 0;
    }
    std::set<uint32_t> offered;
    std::vector<uint32_t> asked;
};

} // namespace

TEST(ShadowHardware, ProbePrefersDF16ThenD16ThenGeneric)
{
    // The first case offers both depth formats and must still give DF16. R32F on its own gives the
    // generic mode, the same result as offering nothing.
    const struct {
        std::set<uint32_t> offered;
        ShadowHardwareMode mode;
        const char* macro;
    } cases[] = {
        {{ShadowFormat::DF16, ShadowFormat::D16}, ShadowHardwareMode::DepthDF16, "SHADOW_HARDWARE_ATI"},
        {{ShadowFormat::DF16}, ShadowHardwareMode::DepthDF16, "SHADOW_HARDWARE_ATI"},
        {{ShadowFormat::D16}, ShadowHardwareMode::DepthD16, "SHADOW_HARDWARE_NVIDIA"},
        {{ShadowFormat::R32F}, ShadowHardwareMode::Generic, "SHADOW_HARDWARE_GENERIC"},
        {{}, ShadowHardwareMode::Generic, "SHADOW_HARDWARE_GENERIC"},
    };
    for (const auto& c : cases) {
        ScriptedFormats formats(c.offered);
        const ShadowHardwareMode mode = ProbeShadowHardwareMode(formats);
        EXPECT_EQ(mode, c.mode);
        EXPECT_STREQ(ShadowHardwareMacro(mode), c.macro);
        // An assertion that ends the test is needed here, since the next line reads the first
        // element and an empty list has none.
        ASSERT_FALSE(formats.asked.empty());
        EXPECT_EQ(formats.asked[0], ShadowFormat::DF16) << "DF16 is asked first";
    }
}

// The dummy colour target of the depth modes is as large as the map with or
// without the debug runtime: the split viewports must lie inside it.
TEST(ShadowHardware, TargetsOfEachMode)
{
    // Each mode appears with and without the debug runtime and expects the same plan. The generic
    // mode has no dummy colour target, hence its size of 0, but needs a separate depth surface.
    const struct {
        ShadowHardwareMode mode;
        bool debugRuntime;
        uint32_t format;
        bool depthTexture;
        uint32_t colourSize;
        bool separateDepth;
    } cases[] = {
        {ShadowHardwareMode::DepthD16, false, ShadowFormat::D16, true, 2048, false},
        {ShadowHardwareMode::DepthD16, true, ShadowFormat::D16, true, 2048, false},
        {ShadowHardwareMode::DepthDF16, false, ShadowFormat::DF16, true, 2048, false},
        {ShadowHardwareMode::DepthDF16, true, ShadowFormat::DF16, true, 2048, false},
        {ShadowHardwareMode::Generic, false, ShadowFormat::R32F, false, 0, true},
        {ShadowHardwareMode::Generic, true, ShadowFormat::R32F, false, 0, true},
    };
    for (const auto& c : cases) {
        const ShadowTargetPlan plan = PlanShadowTargets(c.mode, 2048, c.debugRuntime);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.debugRuntime ? " debug" : ""));
        EXPECT_EQ(plan.textureFormat, c.format);
        EXPECT_EQ(plan.textureIsDepth, c.depthTexture);
        // The dummy target is expected exactly when the texture itself is a depth texture, so one
        // column of the table serves both checks.
        EXPECT_EQ(plan.dummyColourTarget, c.depthTexture);
        EXPECT_EQ(plan.colourSize, c.colourSize);
        EXPECT_EQ(plan.separateDepthSurface, c.separateDepth);
    }
}

TEST(ShadowBlurKernel, NineGaussianTapsSumToOneAlongTheirAxis)
{
    // The two texel sizes differ, so a kernel that used the height's step for the horizontal pass
    // would miss its offsets.
    const float tx = 1.0f / 1280, ty = 1.0f / 720;
    for (bool horizontal : {true, false}) {
        const ShadowBlurKernel k = MakeShadowBlurKernel(horizontal, tx, ty);
        float sum = 0.0f;
        for (uint32_t i = 0; i < ShadowBlurTaps; ++i) {
            sum += k.weights[i][0];
            EXPECT_EQ(k.offsets[i][2], 0.0f);
            EXPECT_EQ(k.offsets[i][3], 1.0f);
            EXPECT_EQ(horizontal ? k.offsets[i][1] : k.offsets[i][0], 0.0f) << "tap " << i << " leaves its axis";
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
        const float texel = horizontal ? tx : ty;
        // The taps run from the centre outwards in pairs, plus before minus. Tap 3 is therefore
        // two texels along, 2/1280 in the horizontal kernel, and tap 4 the same distance back.
        const float along[9] = {0, 1, -1, 2, -2, 3, -3, 4, -4};
        for (uint32_t i = 0; i < ShadowBlurTaps; ++i) {
            const float offset = horizontal ? k.offsets[i][0] : k.offsets[i][1];
            EXPECT_FLOAT_EQ(offset, along[i] * texel) << "tap " << i;
            // The centre does not follow the formula below. The other eight weights add up to
            // about 0.7776, so for a sum of one the centre must hold about 0.2224, where the plain
            // Gaussian would give 0.1995.
            if (i == 0)
                continue;
            const float kk = std::fabs(along[i]);
            // This is a Gaussian with a standard deviation of 2, since twice its square is the 8
            // in the exponent. One texel out it gives about 0.176, four texels out about 0.027.
            EXPECT_NEAR(k.weights[i][0], std::exp(-kk * kk / 8) / std::sqrt(8 * 3.14159265f), 1e-6f);
        }
        // The centre is the largest and the pairs match.
        for (uint32_t i = 1; i < ShadowBlurTaps; i += 2) {
            // Stepping by two compares taps 1 and 2, then 3 and 4, up to 7 and 8, so i + 1 stays
            // within the nine.
            EXPECT_FLOAT_EQ(k.weights[i][0], k.weights[i + 1][0]);
            EXPECT_GT(k.weights[0][0], k.weights[i][0]);
        }
    }
}

TEST(ShadowSettings, MapSizeAtStartUpAndOnApply)
{
    // Both rules cap the size at 2048 and turn a negative detail into 0. Only the start-up rule
    // knows the device's limit: a detail of 2048 on a device limited to 1024 starts at 1024 but is
    // applied as 2048.
    const struct {
        int32_t detail;
        uint32_t maxTexture;
        uint32_t startUp;
        uint32_t applied;
    } cases[] = {
        {1024, 8192, 1024, 1024}, {2048, 8192, 2048, 2048}, {4096, 8192, 2048, 2048},
        {8192, 16384, 2048, 2048}, {2048, 1024, 1024, 2048}, {-5, 8192, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartUpShadowMapSize(c.detail, c.maxTexture), c.startUp) << c.detail << " / " << c.maxTexture;
        EXPECT_EQ(AppliedShadowMapSize(c.detail), c.applied) << c.detail;
    }
}

TEST(ShadowSettings, WantedWhenAdvancedShadowsAndACasterAreOn)
{
    // Only the five caster switches are turned off; the other options keep their defaults, so each
    // check below turns on just what it is about.
    auto noCasters = [] {
        GameOptions o;
        o.shadowsPlayer = o.shadowsObjects = o.shadowsCharacters = o.shadowsTerrain = o.shadowsTrees = false;
        return o;
    };
    GameOptions o = noCasters();
    EXPECT_FALSE(WantsShadows(o, true));
    o.shadowsTrees = true;
    EXPECT_TRUE(WantsShadows(o, true));
    EXPECT_FALSE(WantsShadows(o, false)) << "trees cast only while shown";
    o = noCasters();
    // Objects count as casters even when trees are not shown; the second argument matters only to
    // the tree switch.
    o.shadowsObjects = true;
    EXPECT_TRUE(WantsShadows(o, false));
    // This switch overrides the casters: objects are still on here, and trees are shown, yet no
    // shadows are wanted.
    o.advShadowsOff = true;
    EXPECT_FALSE(WantsShadows(o, true));

    GameOptions before, after;
    EXPECT_FALSE(ShadowObjectNeedsRebuild(before, after, true));
    // Flipping the value, not setting a fixed one, makes this a change whatever the default is.
    after.softShadows = !before.softShadows;
    EXPECT_TRUE(ShadowObjectNeedsRebuild(before, after, true));
    // Starting again from the first options leaves one difference at a time, so each result can be
    // put down to a single option.
    after = before;
    after.shadowDetail = 1024;
    EXPECT_TRUE(ShadowObjectNeedsRebuild(before, after, true));
    after = before;
    after.advShadowsOff = true;
    EXPECT_TRUE(ShadowObjectNeedsRebuild(before, after, true));
    after = before;
    // Turning off one caster changes the options but not whether shadows are wanted, so the
    // existing object can stay.
    after.shadowsPlayer = false;
    EXPECT_FALSE(ShadowObjectNeedsRebuild(before, after, true)) << "still wanted through the other casters";
}
