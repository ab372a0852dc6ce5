// The swings' and thrown objects' requests, each spelled byte by byte from
// its layout table and compared with what the builder makes.
#include "actions/timed/combat/combat_requests.h"

#include "actions/timed/request_spelling.h"

#include <gtest/gtest.h>

namespace {

// Each maker's record is compared with bytes spelled by offset after a common header. Offsets that
// a row leaves out are expected to be zero, such as 20 in request 74 or a hand argument of 0 at
// 16.
TEST(CombatRequests, EachRequestMatchesItsLayoutByteForByte)
{
    YPosition origin;
    origin.sector = 3362;
    origin.x = 10.5f;
    origin.y = 2.25f;
    origin.z = 500.0f;
    // The angles are non-zero so that copying them into the bow shot would show up: bytes 32 to
    // 43, between the position and the last float, must stay zero.
    origin.pitch = 0.3f;
    origin.yaw = 1.0f;
    origin.roll = 0.2f;
    const struct {
        const char* what;
        std::vector<uint8_t> built;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"74 attack", BytesOfRecord(MakeAttackRequest(6201, 1, -0.25f, 100.0f, 4)),
         Spelled(36).Header(74).U32(12, 6201).U32(16, 1).F32(24, -0.25f).F32(28, 100.0f).U32(32, 4).bytes},
        {"74 thrown hit", BytesOfRecord(MakeAttackRequest(7, 0, 0.5f, 37.5f, 2)),
         Spelled(36).Header(74).U32(12, 7).F32(24, 0.5f).F32(28, 37.5f).U32(32, 2).bytes},
        // The origin's angles go out as 0.
        {"75 bow shot", BytesOfRecord(MakeBowShotRequest(origin, -0.125f)),
         Spelled(48).Header(75).U32(16, 3362).F32(20, 10.5f).F32(24, 2.25f).F32(28, 500.0f).F32(44, -0.125f).bytes},
        {"157 parry", BytesOfRecord(MakeParryRequest(2, 10, 1)),
         Spelled(24).Header(157).U32(12, 2).U32(16, 10).U32(20, 1).bytes},
        {"52 thrown object done", BytesOfRecord(MakeThrownDoneRequest(0x01020304)),
         Spelled(16).Header(52).U32(12, 0x01020304).bytes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.built) << c.what;
}

} // namespace
