// The support rule of construction sites as tables: corner switches by
// category and yaw quadrant, the decision by category, the sector edges,
// and the construction request's bytes.
#include "core/math/angles.h"
#include "entities/construction/construct_request.h"
#include "entities/construction/reseat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ReseatRulesTest, YawQuadrants)
{
    struct Case {
        float yaw;
        int32_t quadrant;
    };
    const Case cases[] = {
        {0.0f, 0},          {Pi / 4.0f, 0},     {Pi / 4.0f + 0.01f, 1}, {Pi / 2.0f, 1},
        {3 * Pi / 4 + 0.01f, 2}, {Pi, 2},        {3 * Pi / 2, 3},        {7 * Pi / 4 + 0.01f, 0},
        {-Pi / 2, 3},       {2 * Pi + Pi / 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.quadrant, YawQuadrant(c.yaw)) << c.yaw;
}

TEST(ReseatRulesTest, CornersSwitchedOffByCategoryAndQuadrant)
{
    // The corners left on, as a string of A to D, per quadrant 0 to 3.
    struct Case {
        int32_t category;
        const char* on[4];
    };
    const Case cases[] = {
        {9, {"BCD", "ACD", "ABC", "ABD"}},  {13, {"BCD", "ACD", "ABC", "ABD"}},
        {15, {"BCD", "ACD", "ABC", "ABD"}}, {21, {"BCD", "ACD", "ABC", "ABD"}},
        {11, {"BC", "AD", "BC", "AD"}},     {16, {"BD", "CD", "AC", "AB"}},
        {17, {"D", "C", "A", "B"}},         {8, {"ABCD", "ABCD", "ABCD", "ABCD"}},
        {18, {"ABCD", "ABCD", "ABCD", "ABCD"}},
    };
    for (const Case& c : cases) {
        for (int32_t q = 0; q < 4; ++q) {
            bool on[CornerCount];
            CornerSwitches(c.category, q, on);
            std::string kept;
            for (int32_t corner = 0; corner < CornerCount; ++corner)
                kept += on[corner] ? static_cast<char>('A' + corner) : '\0';
            kept.erase(std::remove(kept.begin(), kept.end(), '\0'), kept.end());
            EXPECT_EQ(c.on[q], kept) << "category " << c.category << " quadrant " << q;
        }
    }
}

TEST(ReseatRulesTest, DecisionByCategory)
{
    constexpr int32_t N = SupportNone;
    constexpr int32_t S = SupportSite;
    constexpr int32_t F = SupportFull;
    struct Case {
        int32_t category;
        int32_t quadrant;
        int32_t centre;
        int32_t corners[4];
        int32_t state;
    };
    const Case cases[] = {
        // 18: the centre alone.
        {18, 0, F, {N, N, N, N}, 2}, {18, 0, S, {F, F, F, F}, 1}, {18, 0, N, {F, F, F, F}, 0},
        // 8: three full corners or a full centre; else pending unless fewer
        // than three corners and no centre.
        {8, 0, N, {F, F, F, N}, 2}, {8, 0, F, {N, N, N, N}, 2}, {8, 0, N, {F, S, N, N}, 0},
        {8, 0, S, {N, N, N, N}, 1}, {8, 0, N, {S, S, S, N}, 1},
        // 9 (one corner switched off): three on finished pieces, two and a
        // site, two alone.
        {9, 0, N, {N, F, F, F}, 2}, {9, 0, N, {N, F, F, S}, 1}, {9, 0, F, {N, F, F, N}, 0},
        {15, 2, N, {S, S, S, N}, 1},
        // 10: pairs (A, B) and (C, D), turned (A, C) and (B, D).
        {10, 0, N, {F, F, N, N}, 2}, {10, 0, N, {F, N, F, N}, 0}, {10, 1, N, {F, N, F, N}, 2},
        {10, 0, N, {N, N, S, F}, 1}, {10, 3, N, {N, S, N, F}, 1}, {10, 2, N, {F, N, N, F}, 0},
        // 11 and 16: two.
        {11, 0, N, {N, F, F, N}, 2}, {16, 1, N, {N, N, S, F}, 1}, {11, 0, N, {N, S, N, N}, 0},
        // 17: one.
        {17, 1, N, {N, N, F, N}, 2}, {17, 1, N, {N, N, S, N}, 1}, {17, 1, F, {N, N, N, N}, 0},
        // 19 to 21.
        {19, 0, N, {F, F, F, F}, 2}, {20, 0, F, {F, F, N, N}, 2}, {19, 0, N, {S, S, S, F}, 1},
        {20, 0, F, {S, N, N, N}, 0}, {19, 0, N, {F, S, N, N}, 0}, {21, 0, S, {F, S, N, N}, 1},
        // Any other category: all four full, any empty, else pending.
        {12, 0, N, {F, F, F, F}, 2}, {12, 0, F, {F, F, F, N}, 0}, {7, 0, N, {F, S, F, F}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state, DecidePlacement(c.category, c.quadrant, c.centre, c.corners))
            << "category " << c.category << " quadrant " << c.quadrant << " centre " << c.centre << " corners "
            << c.corners[0] << c.corners[1] << c.corners[2] << c.corners[3];
    }
}

// Sector 1000 in a world 80 sectors wide, sides of 512.
TEST(ReseatRulesTest, SectorsAcrossANearEdgeMayHoldSupports)
{
    constexpr int32_t W = 80;
    constexpr int32_t O = 1000;
    struct Case {
        float x, z;
        std::vector<int32_t> admitted;  // offsets from O
    };
    const Case cases[] = {
        {256, 256, {0}},
        {500, 256, {0, 1}},
        {10, 256, {0, -1}},
        {256, 500, {0, W}},
        {500, 500, {0, W, W + 1, 1}},
        {10, 500, {0, W, W - 1, -1}},
        {256, 10, {0, -W}},
        {500, 10, {0, -W, -W + 1, 1}},
        {10, 10, {0, -W, -W - 1, -1}},
        {448, 448, {0}},  // exactly s - 64: not across
        {64, 64, {0}},
    };
    const int32_t all[] = {0, 1, -1, W, -W, W + 1, W - 1, -W + 1, -W - 1, 2, 2 * W};
    for (const Case& c : cases) {
        for (int32_t offset : all) {
            const bool expected = std::find(c.admitted.begin(), c.admitted.end(), offset) != c.admitted.end();
            EXPECT_EQ(expected, SectorMayHoldSupport(O, c.x, c.z, O + offset, 512.0f, W))
                << "(" << c.x << ", " << c.z << ") offset " << offset;
        }
    }
}

TEST(ReseatRulesTest, TheConstructRequestStartsZeroedWithItsHeader)
{
    ConstructRequest request;
    request.subCode = ReseatSubCode;
    request.objectId = 0x01020304u;
    request.supportState = 2;
    std::vector<uint8_t> expected(1656, 0);
    expected[0] = 82;
    expected[4] = 0x78;  // 1656 = 0x678
    expected[5] = 0x06;
    expected[12] = 129;
    expected[20] = 4;
    expected[21] = 3;
    expected[22] = 2;
    expected[23] = 1;
    expected[24] = 2;
    std::vector<uint8_t> bytes(1656);
    std::memcpy(bytes.data(), &request, bytes.size());
    EXPECT_EQ(expected, bytes);
}

} // namespace
