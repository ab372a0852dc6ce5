/*
 * Compares the skill and stat requests byte for byte with buffers put together by hand. Each
 * expected message starts as a zeroed buffer with its header, and the fields are then written at
 * fixed offsets, so a moved field, a changed size or a reserved byte that is not zero fails the
 * test. The level-up request is filled from a real allocator, which ties its rows to the message
 * layout.
 */
#include "panels/hud/skills/skill_point_allocator.h"
#include "panels/hud/skills/skill_requests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Copies the request's raw memory, padding included, so the struct's layout has to be the message
// layout itself.
template <typename Request>
std::vector<uint8_t> Bytes(const Request& request)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&request);
    return std::vector<uint8_t>(p, p + sizeof request);
}

// The 12-byte header: u16 id at 0, u32 total length at 4, u16 packed 0 at 8.
std::vector<uint8_t> Header(uint16_t id, uint32_t length)
{
    std::vector<uint8_t> bytes(length, 0);
    bytes[0] = static_cast<uint8_t>(id);
    bytes[1] = static_cast<uint8_t>(id >> 8);
    // The length is written lowest byte first: 96 becomes 96, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return bytes;
}

// Neither helper checks the size: the four bytes from the offset on must lie within the buffer
// that Header made.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
void PutF32(std::vector<uint8_t>& bytes, size_t at, float value) { std::memcpy(bytes.data() + at, &value, 4); }

} // namespace

TEST(SkillRequests, LockAndOpenRequestsAreSpelledByteForByte)
{
    // 69: +12 skill id, +16 state byte, +17 three reserved bytes.
    std::vector<uint8_t> lock = Header(69, 20);
    PutI32(lock, 12, 143);
    lock[16] = 3;
    EXPECT_EQ(Bytes(MakeSkillLockRequest(143, 3)), lock);
    EXPECT_EQ(Bytes(MakeLevelUpOpenRequest()), Header(150, 12));
    EXPECT_EQ(Bytes(MakeStatUpOpenRequest()), Header(153, 12));
}

TEST(SkillRequests, LevelUpApplyCarriesPointsLeftAndTenRowsWithEmptyRowsAsZero)
{
    SkillPointAllocator allocator;
    allocator.Reset(7);
    allocator.SelectRow(0, 0, 127, "Basketry", 12.5f);
    ASSERT_TRUE(allocator.RaiseRow(0));  // costs 2
    // Row 3 is chosen but not raised. It is still sent, with its value of 40.
    allocator.SelectRow(3, 1, 55, "Logging", 40.0f);
    LevelUpApplyRequest request = MakeLevelUpApplyRequest();
    allocator.FillApplyRequest(request);

    // The length is 12 for the header, 4 for the points left and ten rows of 8: 96. Row 3 starts
    // at 16 + 3 * 8 = 40. The raise from 12.5 costs 2 of the 7 points, so 5 are left and the new
    // value is 13.5.
    std::vector<uint8_t> expected = Header(152, 96);
    PutI32(expected, 12, 5);
    PutI32(expected, 16 + 0 * 8, 127);
    PutF32(expected, 16 + 0 * 8 + 4, 13.5f);
    PutI32(expected, 16 + 3 * 8, 55);
    PutF32(expected, 16 + 3 * 8 + 4, 40.0f);
    EXPECT_EQ(Bytes(request), expected);
}

TEST(SkillRequests, StatUpApplyCarriesFreePointsAndEightStats)
{
    const float values[8] = {49.0f, 51.0f, 50.0f, 50.0f, 10.5f, 90.0f, 33.25f, 50.0f};
    // Header 12, free points 4 and eight floats of 4 make 48; the last stat is at 16 + 28 = 44.
    std::vector<uint8_t> expected = Header(155, 48);
    PutI32(expected, 12, 0);
    for (size_t i = 0; i < 8; ++i)
        PutF32(expected, 16 + 4 * i, values[i]);
    EXPECT_EQ(Bytes(MakeStatUpApplyRequest(0, values)), expected);
}
