// The glow pass's kernels and screen strips for even and odd back buffers.
#include "environment/glow/glow_tables.h"

#include <gtest/gtest.h>

// The two tests call the table builders with plain sizes and compare the returned numbers, with no
// device involved. The first checks tap offsets along one axis at a time, the second the corners
// and texture coordinates of three four-vertex strips.
TEST(GlowTables, KernelsStepByTexelsOfTheHalfSizeTarget)
{
    // Halving rounds down, so 1023 x 767 steps by texels of 511 x 383.
    const struct {
        uint32_t width, height;
        float halfWidth, halfHeight;
    } cases[] = {{1024, 768, 512, 384}, {1023, 767, 511, 383}, {1366, 768, 683, 384}};
    for (const auto& c : cases) {
        float across[GlowKernelTaps][4], down[GlowKernelTaps][4];
        GlowKernels(c.width, c.height, across, down);
        for (int32_t i = 0; i < GlowKernelTaps; ++i) {
            // Tap 6 is the centre with offset 0. At width 1024, tap 0 lies at -6 / 512.
            const float k = static_cast<float>(i - 6);
            EXPECT_FLOAT_EQ(across[i][0], k / c.halfWidth) << c.width << " tap " << i;
            EXPECT_EQ(across[i][1], 0.0f);
            EXPECT_EQ(down[i][0], 0.0f);
            EXPECT_FLOAT_EQ(down[i][1], k / c.halfHeight) << c.height << " tap " << i;
            EXPECT_EQ(across[i][2] + across[i][3] + down[i][2] + down[i][3], 0.0f);
        }
    }
}

TEST(GlowTables, StripsCoverHalfAndWholeScreenHalfAPixelUp)
{
    GlowQuadVertex v[GlowQuadVertices];
    // The half-pixel shift lines texel centres up with pixel centres in Direct3D 9, so 511 becomes
    // 510.5. The second strip's coordinates stop at 0.5 and read the top-left quarter.
    GlowQuads(1023, 768, v);
    // Right-top, right-bottom, left-top, left-bottom; width / 2 = 511.
    const float expected[12][4] = {
        {510.5f, -0.5f, 1, 0}, {510.5f, 383.5f, 1, 1}, {-0.5f, -0.5f, 0, 0}, {-0.5f, 383.5f, 0, 1},
        {510.5f, -0.5f, 0.5f, 0}, {510.5f, 383.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0, 0}, {-0.5f, 383.5f, 0, 0.5f},
        {1022.5f, -0.5f, 1, 0}, {1022.5f, 767.5f, 1, 1}, {-0.5f, -0.5f, 0, 0}, {-0.5f, 767.5f, 0, 1},
    };
    for (int32_t i = 0; i < GlowQuadVertices; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
    }
}
