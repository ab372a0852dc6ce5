// Screen-rectangle vertices: positions relative to the window centre with y
// up, in fan order, and their texture coordinates.
#include "render/device/screen_rect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Checks the arithmetic that turns a pixel rectangle into four vertices, with no device involved.
// Screen pixels count from the top-left corner with y down, while vertices count from the window's
// centre with y up, so x loses half the width and y is taken from half the height. The three
// builders share these positions and differ in how they choose texture coordinates.
const ScreenHalves k1024x768 = {512, 384};

// The parameter w is the expected vertical texture coordinate, since v already names the vertex.
void ExpectVertex(const ScreenVertex& v, float x, float y, float u, float w, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, 0.0f) << what;
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, w) << what;
}

} // namespace

TEST(ScreenRect, CornersAndTextureCoordinatesByTextureSize)
{
    // A size of zero stretches the texture over the rectangle. With size 64 the coordinates are
    // pixels divided by 64: 32 / 64 = 0.5 and 16 / 64 = 0.25. At the corner both mappings agree.
    const struct {
        const char* name;
        float size;
        bool relative;
        float uLeft, vTop, uRight, vBottom;
    } cases[] = {
        {"whole texture", 0.0f, false, 0.0f, 0.0f, 1.0f, 1.0f},
        {"size-relative", 64.0f, true, 0.0f, 0.0f, 0.5f, 0.25f},
        {"own place", 64.0f, false, 0.0f, 0.0f, 0.5f, 0.25f},
    };
    for (const auto& c : cases) {
        ScreenVertex v[4];
        // A 32 x 16 rectangle at the top-left corner.
        BuildRectVertices(k1024x768, c.size, c.relative, 0.0f, 0.0f, 16.0f, 32.0f, v);
        // The fan runs bottom-left, top-left, top-right, bottom-right.
        ExpectVertex(v[0], -512.0f, 368.0f, c.uLeft, c.vBottom, c.name);
        ExpectVertex(v[1], -512.0f, 384.0f, c.uLeft, c.vTop, c.name);
        ExpectVertex(v[2], -480.0f, 384.0f, c.uRight, c.vTop, c.name);
        ExpectVertex(v[3], -480.0f, 368.0f, c.uRight, c.vBottom, c.name);
    }

    // Away from the corner the two mappings differ.
    ScreenVertex relative[4], own[4];
    BuildRectVertices(k1024x768, 64.0f, true, 32.0f, 16.0f, 48.0f, 48.0f, relative);
    BuildRectVertices(k1024x768, 64.0f, false, 32.0f, 16.0f, 48.0f, 48.0f, own);
    // Relative coordinates start at the rectangle's own corner, so the top-left is zero. The other
    // mapping uses the screen position: 16 / 64 = 0.25 and 32 / 64 = 0.5.
    ExpectVertex(relative[1], -496.0f, 352.0f, 0.0f, 0.0f, "relative top-left");
    ExpectVertex(relative[3], -464.0f, 336.0f, 0.5f, 0.25f, "relative bottom-right");
    ExpectVertex(own[1], -496.0f, 352.0f, 0.25f, 0.5f, "own top-left");
    ExpectVertex(own[3], -464.0f, 336.0f, 0.75f, 0.75f, "own bottom-right");
}

TEST(ScreenRect, OffsetRectangleIsCutToItsEdges)
{
    ScreenVertex v[4];
    // A 64 x 64 rectangle showing its texture moved 16 pixels left.
    BuildRectVerticesOffset(k1024x768, 16.0f, 0.0f, 64.0f, 100.0f, 200.0f, 164.0f, 264.0f, v);
    // The right edge moves in from 264 to 248, so the texture ends at 1.0 and does not repeat.
    EXPECT_FLOAT_EQ(v[2].x - v[1].x, 48.0f);
    ExpectVertex(v[1], 200.0f - 512.0f, 384.0f - 100.0f, 0.25f, 0.0f, "top-left");
    ExpectVertex(v[3], 248.0f - 512.0f, 384.0f - 164.0f, 1.0f, 1.0f, "bottom-right");
}

TEST(ScreenRect, ResetMapsFromOneTexelToTheFullTexture)
{
    ScreenVertex v[4];
    BuildResetRectVertices(k1024x768, 10.0f, 20.0f, 30.0f, 60.0f, v);
    // The rectangle is 40 wide and 20 high, so one texel is 1/40 across and 1/20 down.
    ExpectVertex(v[1], 20.0f - 512.0f, 374.0f, 1.0f / 40.0f, 1.0f / 20.0f, "top-left");
    ExpectVertex(v[3], 60.0f - 512.0f, 354.0f, 1.0f, 1.0f, "bottom-right");

    // An empty rectangle gives finite coordinates.
    for (const auto& r : {std::array<float, 4>{10, 20, 10, 20}, std::array<float, 4>{10, 20, 30, 20},
                          std::array<float, 4>{10, 20, 10, 60}}) {
        // The three rectangles lack both sizes, then the width, then the height, so each divisor
        // is tried at zero.
        BuildResetRectVertices(k1024x768, r[0], r[1], r[2], r[3], v);
        for (const ScreenVertex& vertex : v) {
            EXPECT_TRUE(std::isfinite(vertex.u));
            EXPECT_TRUE(std::isfinite(vertex.v));
        }
    }
}

TEST(ScreenRect, ClearFiveWordsZeroesTheRecordOnly)
{
    // The sixth word stands guard behind the 20-byte record and must keep its value.
    uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    ClearFiveWords(words);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(words[i], 0u);
    EXPECT_EQ(words[5], 6u);
}
