// The towed object the local player's model holds: let go where it stands
// when the player dies (request 120).
#include "world/character_world_fixture.h"

#include "entities/animation/character.h"
#include "world/character_requests.h"
#include "world/towed_object.h"
#include "world/world_object.h"

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value) { std::memcpy(&bytes[at], &value, 4); }

} // namespace

TEST_F(CharacterWorld, ADyingPlayerLetsGoOfItsTowedObjectWhereTheObjectStands)
{
    // Turned a quarter to +x, 12 units from the sector's east edge; the cart
    // 20 units behind the player in its own frame, turned and tilted.
    player.position.sector = Centre;
    player.position.x = 500.0f;
    player.position.y = 7.0f;
    player.position.z = 256.0f;
    player.position.pitch = 0.125f;
    player.position.yaw = 1.5707964f;
    player.scale = 1.0f;
    YorvuCreature& body = player;
    body.SetModel(new Character());
    YObject* cart = new YObject();
    cart->id = 321;
    cart->x = 0.0f;
    cart->y = 0.5f;
    cart->z = 20.0f;
    cart->pitch = 0.25f;
    cart->yaw = 0.5f;
    cart->roll = -0.125f;
    TowedObjectPlace(*body.model) = cart;

    ASSERT_TRUE(world.ServerCharacterDied(PlayerId, 2.5f, 60.0f));
    const auto detach = SentWithId(DetachRequestId);
    ASSERT_EQ(detach.size(), 1u) << "the towed object is let go once";

    // Request 120 as its table lays it out: +0 id, +4 total length, +12
    // object id, +28 sector, +32 x, y, z, +44 pitch, yaw, roll; every other
    // byte 0. The cart stands at x 520, in the next sector east.
    std::vector<uint8_t> expected(64, 0);
    expected[0] = 120;
    Put32(expected, 4, 64);
    Put32(expected, 12, 321);
    Put32(expected, 28, static_cast<uint32_t>(Centre + 1));
    PutFloat(expected, 32, 8.0f);
    PutFloat(expected, 36, 7.5f);
    PutFloat(expected, 40, 256.0f);
    PutFloat(expected, 44, 0.25f + 0.125f);
    PutFloat(expected, 48, 0.5f + 1.5707964f);
    PutFloat(expected, 52, -0.125f);
    ASSERT_EQ(detach[0].size(), expected.size());
    DetachRequest sent;
    std::memcpy(&sent, detach[0].data(), sizeof sent);
    EXPECT_NEAR(sent.x, 8.0f, 1e-3f);
    EXPECT_NEAR(sent.z, 256.0f, 1e-3f);
    // The turned place comes from a sine and cosine: compare it within a
    // rounding step, then every byte with those fields as sent.
    PutFloat(expected, 32, sent.x);
    PutFloat(expected, 40, sent.z);
    EXPECT_EQ(detach[0], expected);
}
