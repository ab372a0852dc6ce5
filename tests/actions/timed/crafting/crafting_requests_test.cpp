// The construction, crafting and cooking requests, each spelled byte by
// byte from its layout table and compared with what the builder makes.
#include "actions/timed/crafting/crafting_requests.h"
#include "net/requests/confirm_requests.h"

#include "actions/timed/request_spelling.h"

#include <gtest/gtest.h>

namespace {

// Compares five builders' requests with byte strings spelled independently by offset, so that a
// moved field, a swapped array or a wrong size shows up. The inputs differ from field to field,
// and ids such as 0x01020304 have four different bytes, which exposes a wrong byte order. The
// table at the end runs the comparison and names the request that differs.
TEST(CraftingRequests, EachRequestMatchesItsLayoutByteForByte)
{
    CraftSelection selection;
    selection.schemeId = 0x01020304;
    selection.secondId = 77;
    for (int32_t i = 0; i < 5; ++i) {
        selection.tools[i] = 1000 + i;
        selection.materials[i] = 2000 + i;
    }
    Spelled craft(88);
    craft.Header(78).U32(12, 0x01020304).U32(16, 77);
    // Two arrays of five, one after the other: tools at 20 to 36, materials at 40 to 56.
    for (uint32_t i = 0; i < 5; ++i)
        craft.U32(20 + 4 * i, 1000 + i).U32(40 + 4 * i, 2000 + i);

    SmallNamedRecord recipe;
    recipe.leading[0] = 5;
    recipe.leading[1] = 6;
    recipe.leading[2] = 7;
    std::strcpy(recipe.name, "Stew");
    recipe.trailing = 9;
    Spelled cook(128);
    cook.Header(85).U32(16, 5).U32(20, 6).U32(24, 7).Text(28, "Stew").U32(92, 9);

    YPosition placement;
    placement.sector = 3362;
    placement.x = 101.0f;
    placement.y = 10.1f;
    placement.z = 57.0f;
    placement.yaw = 1.5707964f;
    // Both requests numbered 82 share one 1656-byte layout, told apart by the code at 12. Placing
    // (121) puts the scheme id at 16 and the position from 1628; building (127) puts the site id
    // at 20 and the materials from 92.
    Spelled place(1656);
    place.Header(82).U32(12, 121).U32(16, 4410);
    place.U32(1628, 3362).F32(1632, 101.0f).F32(1636, 10.1f).F32(1640, 57.0f).F32(1648, 1.5707964f);

    const int32_t materials[5] = {11, 12, 13, 14, 15};
    Spelled build(1656);
    build.Header(82).U32(12, 127).U32(20, 9001);
    for (uint32_t i = 0; i < 5; ++i)
        build.U32(92 + 4 * i, 11 + i);

    const struct {
        const char* what;
        std::vector<uint8_t> built;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"78 crafting step", BytesOfRecord(MakeCraftStepRequest(selection)), craft.bytes},
        {"85 cooking step", BytesOfRecord(MakeCookStepRequest(recipe)), cook.bytes},
        {"82 place the project", BytesOfRecord(MakePlaceProjectRequest(4410, placement)), place.bytes},
        {"82 build the site", BytesOfRecord(MakeBuildSiteRequest(9001, materials)), build.bytes},
        {"79 unlearn", BytesOfRecord(MakeUnlearnSchemeRequest(0x0A0B0C0D)), Spelled(16).Header(79).U32(12, 0x0A0B0C0D).bytes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.built) << c.what;
}

} // namespace
