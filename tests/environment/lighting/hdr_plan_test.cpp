// The HDR stage's tables: the night factor and tone sets by the hour, the
// target sizes, the kernels, the bordered coordinate rectangles, the
// luminance reduction and the adapted-luminance ping-pong.
#include "environment/lighting/hdr_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// Hours lead through the night factor to a tone set, and a back buffer size leads through the
// target sizes to the pass list, all as plain data that can be checked without a device. Passes
// name their inputs and targets by role number, which is also the index into the size table, so
// reordering one table breaks the other. The last test walks the pass list over several frames
// with the role mapping, which decides the target a role stands for at that moment.
TEST(HdrTables, NightFactorAndToneSetsFollowTheHour)
{
    // The factor is 1 up to 6 and from 20 on, 0 from 8 to 18, and linear between: at 7 it is (8 -
    // 7) / 2 = 0.5.
    const std::vector<std::pair<float, float>> hours = {{0.0f, 1.0f},  {5.99f, 1.0f}, {6.0f, 1.0f}, {7.0f, 0.5f},
                                                        {8.0f, 0.0f},  {12.0f, 0.0f}, {18.0f, 0.0f}, {19.0f, 0.5f},
                                                        {20.0f, 1.0f}, {23.9f, 1.0f}};
    for (const auto& h : hours)
        EXPECT_FLOAT_EQ(HdrNightFactor(h.first), h.second) << h.first;

    // Values between the two sets are blended linearly, so at 0.5 the first parameter is (0.2 +
    // 0.75) / 2 = 0.475 and the threshold (0.9 + 0.75) / 2 = 0.825.
    const HdrToneSet night = HdrToneSetAt(1.0f), day = HdrToneSetAt(0.0f), dusk = HdrToneSetAt(0.5f);
    const float nightSet[4] = {0.2f, 0.75f, 0.075f, 1.0f}, daySet[4] = {0.75f, 0.8f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(night.p[i], nightSet[i]) << i;
        EXPECT_FLOAT_EQ(day.p[i], daySet[i]) << i;
    }
    EXPECT_FLOAT_EQ(night.threshold, 0.9f);
    EXPECT_FLOAT_EQ(day.threshold, 0.75f);
    EXPECT_FLOAT_EQ(dusk.p[0], 0.475f);
    EXPECT_FLOAT_EQ(dusk.threshold, 0.825f);
}

TEST(HdrTables, TargetSizesCropToEightAndBorderTheBloomTargets)
{
    const auto t = HdrTargetSizes(1366, 768);
    // The width 1366 is cropped to 1360 before scaling, so a quarter is 340 and an eighth 170. The
    // height 768 already divides by eight. A border adds one texel on each side, which makes 342 x
    // 194 and 172 x 98.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1366, 768}, {1366, 768}, {340, 192}, {342, 194}, {172, 98}, {170, 96}, {172, 98}, {172, 98},
        {342, 194},  {1, 1},      {1, 1},     {1, 1},     {1, 1},    {4, 4},    {16, 16},  {64, 64}};
    for (int i = 0; i < HdrTargetCount; ++i) {
        EXPECT_EQ(t[i].width, expected[i].first) << i;
        EXPECT_EQ(t[i].height, expected[i].second) << i;
        EXPECT_EQ(t[i].bordered, i == 3 || i == 4 || i == 6 || i == 7 || i == 8) << i;
    }
    EXPECT_EQ(t[9].format, HdrFormat::R32F);
    EXPECT_EQ(t[11].format, HdrFormat::R32F);
    EXPECT_EQ(t[12].format, HdrFormat::R16F);
    EXPECT_EQ(t[15].format, HdrFormat::R16F);
    EXPECT_EQ(t[5].format, HdrFormat::A8R8G8B8);
}

TEST(HdrTables, BlurAndBloomKernels)
{
    // 13 taps ordered by x then y, weights normalised, same in all four.
    const HdrKernel blur = HdrGaussBlur5x5(100, 50);
    ASSERT_EQ(blur.taps, 13);
    // These are the points of the 5 x 5 grid with |x| + |y| of at most 2. X is divided by the
    // width and y by the height, so the first tap is at (-0.02, 0).
    const std::vector<std::pair<int, int>> order = {{-2, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, -1}, {0, 0},
                                                    {0, 1},  {0, 2},   {1, -1}, {1, 0},  {1, 1},  {2, 0}};
    float sum = 0.0f;
    for (int i = 0; i < 13; ++i) {
        EXPECT_FLOAT_EQ(blur.offsets[i][0], order[i].first / 100.0f) << i;
        EXPECT_FLOAT_EQ(blur.offsets[i][1], order[i].second / 50.0f) << i;
        EXPECT_EQ(blur.weights[i][0], blur.weights[i][3]);
        sum += blur.weights[i][0];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_GT(blur.weights[6][0], blur.weights[5][0]) << "the centre weighs most";
    // Slots past the tap count hold zero weight, so a loop over the whole table adds nothing from
    // them.
    for (int i = 13; i < HdrKernelSize; ++i)
        EXPECT_EQ(blur.weights[i][0], 0.0f);

    // 15 taps: centre, +1..+7, -1..-7; multiplier on colour only; 16th zero.
    const HdrKernel h = HdrBloomLine(40, 2.0f, true), v = HdrBloomLine(30, 3.0f, false);
    EXPECT_EQ(h.taps, 15);
    // The multiplier scales the colour weight, while the centre's alpha weight stays exactly 1.
    EXPECT_FLOAT_EQ(h.weights[0][0], 2.0f * HdrGaussian(0, 0, 1));
    EXPECT_FLOAT_EQ(h.weights[0][3], 1.0f);
    // Tap k and tap k + 7 are mirror images, so at width 40 taps 7 and 14 sit at +0.175 and
    // -0.175. The last argument of HdrBloomLine chooses the axis: true runs along x, false along
    // y.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FLOAT_EQ(h.offsets[k][0], k / 40.0f);
        EXPECT_FLOAT_EQ(h.offsets[k + 7][0], -k / 40.0f);
        EXPECT_EQ(h.offsets[k][1], 0.0f);
        EXPECT_FLOAT_EQ(v.offsets[k][1], k / 30.0f);
        EXPECT_EQ(v.offsets[k][0], 0.0f);
        EXPECT_FLOAT_EQ(v.weights[k + 7][1], 3.0f * HdrGaussian(static_cast<float>(k), 0, 1));
    }
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(h.offsets[15][c], 0.0f);
        EXPECT_EQ(h.weights[15][c], 0.0f);
    }

    // Taps are stored row by row with x running fastest, so index 4 starts the second row of the 4
    // x 4 kernel. The 2 x 2 kernel uses half-texel steps: 0.5 / 10 = 0.05 and 0.5 / 20 = 0.025.
    const HdrKernel four = HdrDownScale4x4(64, 32), two = HdrDownScale2x2(10, 20);
    EXPECT_FLOAT_EQ(four.offsets[0][0], -1.5f / 64);
    EXPECT_FLOAT_EQ(four.offsets[3][0], 1.5f / 64);
    EXPECT_FLOAT_EQ(four.offsets[4][1], -0.5f / 32);
    EXPECT_FLOAT_EQ(two.offsets[1][0], 0.05f);
    EXPECT_FLOAT_EQ(two.offsets[2][1], 0.025f);
}

// The passes in their order: the luminance goes 64 -> 16 -> 4 -> 1 with
// each source's own 4 x 4 offsets; the bordered passes map their source
// rectangle exactly onto the destination's inner rectangle.
TEST(HdrTables, PassListReducesLuminanceAndMapsBorderedRectangles)
{
    const auto t = HdrTargetSizes(1366, 768);
    const std::vector<HdrPass> passes = HdrPasses(t);
    std::vector<std::string> names;
    for (const HdrPass& p : passes)
        names.push_back(std::string(p.technique) + ":" + std::to_string(p.input0) + ">" + std::to_string(p.target));
    // Each entry reads technique, first input, then target. The checks below pick passes by their
    // position in this list, so adding or moving a pass means changing those indices too.
    EXPECT_EQ(names, (std::vector<std::string>{"DownScale4x4:1>2", "SampleAvgLum:2>15", "ResampleAvgLum:15>14",
                                               "ResampleAvgLum:14>13", "ResampleAvgLumExp:13>12",
                                               "CalculateAdaptedLum:10>9", "CalculateAdaptedLum2:9>11",
                                               "BrightPassFilter:2>3", "GaussBlur5x5:3>8", "DownScale2x2:8>4",
                                               "GaussBlur5x5:4>7", "Bloom:7>6", "Bloom:6>5"}));
    // These are the three resampling passes. The pass before them is left out because it reads the
    // quarter-size scene, which is not four times its 64 x 64 target.
    for (int i = 2; i <= 4; ++i) {
        const HdrPass& p = passes[i];
        const uint32_t side = t[p.input0].width;
        EXPECT_EQ(t[p.target].width * 4, side);
        EXPECT_FLOAT_EQ(p.kernel.offsets[15][0], 1.5f / side);
    }
    // The step is a texel of the full 1366-wide source, not of the cropped 1360.
    EXPECT_FLOAT_EQ(passes[0].kernel.offsets[0][0], -1.5f / 1366);
    // The blur and bloom passes carry their weights.
    EXPECT_FLOAT_EQ(passes[8].kernel.weights[6][0], HdrGaussBlur5x5(342, 194).weights[6][0]);
    EXPECT_FLOAT_EQ(passes[11].kernel.weights[0][0], 2.0f * HdrGaussian(0, 0, 1));
    // The adaptation pass takes the previous adapted value as its first input and the newly
    // measured one-texel luminance, role 12, as its second.
    EXPECT_EQ(passes[5].input1, 12);
    EXPECT_TRUE(passes[5].swapAdaptedBefore);
    EXPECT_TRUE(passes[7].restoreBefore);

    // The rectangles as the rule gives them: the source's inner rectangle
    // moves the coordinates in, the destination's moves them out.
    const HdrPass& down = passes[9]; // 342 x 194 inner -> 172 x 98 inner
    // The rectangle reaches slightly outside 0 to 1: the left edge is about -0.0029 and the right
    // about 1.0029. Interpolation then arrives at the source's inner edge where the destination's
    // inner edge begins.
    const std::array<float, 4> expected = {1.0f / 342 - 1.0f / 172, 1.0f / 194 - 1.0f / 98,
                                           1.0f - 1.0f / 342 + 1.0f / 172, 1.0f - 1.0f / 194 + 1.0f / 98};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(down.coordinates[i], expected[i]) << i;
    for (const HdrPass& p : passes) {
        if (!p.sourceInner && !p.targetInner) {
            EXPECT_EQ(p.coordinates, (std::array<float, 4>{0, 0, 1, 1})) << p.technique;
            continue;
        }
        // Across the whole destination the inner edges read the source
        // rectangle's edges to within a fraction of a source texel.
        const HdrTargetSize& d = t[p.target];
        const HdrTargetSize& s = t[p.input0];
        // These interpolate the pass's coordinates at a distance in pixels from the destination's
        // left or top edge, as the rasteriser would across the quad.
        auto u = [&](float x) { return p.coordinates[0] + (p.coordinates[2] - p.coordinates[0]) * x / d.width; };
        auto v = [&](float y) { return p.coordinates[1] + (p.coordinates[3] - p.coordinates[1]) * y / d.height; };
        const float dl = p.targetInner ? 1.0f : 0.0f, sl = p.sourceInner ? 1.0f : 0.0f;
        // The mapping is close but not exact, so a tenth of a source texel is allowed. For the 342
        // to 172 pass, x = 1 reads 0.002958 against an ideal 0.002924, well inside 0.00029.
        const float texel = 0.1f / s.width, row = 0.1f / s.height;
        EXPECT_NEAR(u(dl), sl / s.width, texel) << p.technique;
        EXPECT_NEAR(u(d.width - dl), (s.width - sl) / s.width, texel) << p.technique;
        EXPECT_NEAR(v(d.height - dl), (s.height - sl) / s.height, row) << p.technique;
        // The scissor goes with drawing into the inner rectangle and keeps the border texels from
        // being written.
        EXPECT_EQ(p.scissor, p.targetInner);
    }
}

// Roles 9 and 10 change places each frame: what a frame adapts into is
// what the next frame reads as the previous adaptation.
TEST(HdrTables, AdaptedLuminancePingPongs)
{
    // The mapping lives outside the frame loop because the swap has to carry over. A fresh one
    // each frame would undo the alternation.
    HdrTargetRoles roles;
    const std::vector<HdrPass> passes = HdrPasses(HdrTargetSizes(640, 480));
    int32_t lastWritten = -1;
    for (int frame = 0; frame < 4; ++frame) {
        for (const HdrPass& p : passes) {
            // The swap must come before the pass's roles are looked up. If the last frame wrote
            // target 9, the swap makes role 10 stand for it, so this frame reads 9 and writes 10.
            if (p.swapAdaptedBefore)
                roles.SwapAdapted();
            if (std::string(p.technique) == "CalculateAdaptedLum") {
                if (lastWritten >= 0) {
                    EXPECT_EQ(roles[p.input0], lastWritten) << frame;
                }
                EXPECT_NE(roles[p.input0], roles[p.target]);
                lastWritten = roles[p.target];
            }
            // No swap falls between the two adaptation passes, so the second one reads what the
            // first has just written in the same frame.
            if (std::string(p.technique) == "CalculateAdaptedLum2") {
                EXPECT_EQ(roles[p.input0], lastWritten);
            }
        }
    }
    EXPECT_TRUE(lastWritten == 9 || lastWritten == 10);
}
