// Request 48 byte for byte, as it leaves through the socket.
#include "entities/objects/object_place_request.h"

#include "core/byte_writer.h"
#include "entities/player/player_world_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectPlaceRequestTest, BytesOnTheWire)
{
    YPosition p;
    p.sector = 3281;
    p.x = 10.5f;
    p.y = -2.0f;
    p.z = 511.75f;
    p.pitch = 0.25f;
    p.yaw = 3.0f;
    p.roll = -0.5f;
    RecordingSocket socket;
    ASSERT_TRUE(SendObjectPlace(&socket, 0x01020304u, 7001u, p));
    ByteWriter expected;
    // Both 48s are right: the first is the message id, the second the total size, made of a
    // 12-byte header and nine 4-byte fields.
    expected.U16(48).Zeros(2).U32(48).Zeros(4);
    expected.U32(0x01020304u).U32(7001u).I32(3281).F32(10.5f).F32(-2.0f).F32(511.75f).F32(0.25f).F32(3.0f).F32(-0.5f);
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_EQ(expected.Buffer(), socket.sent[0]);
    // Without a socket the call must report failure instead of using the pointer.
    EXPECT_FALSE(SendObjectPlace(nullptr, 1, 2, p));
}

}  // namespace
