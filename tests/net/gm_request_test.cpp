// The game-master request as its layout spells it, byte by byte.
#include "net/requests/gm_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(GmRequest, HideRequestBytes)
{
    GMRequest request = MakeGmRequest(GmHideCode);
    request.valueA = 1;
    std::vector<uint8_t> expected(160, 0);
    expected[0] = 24;   // id
    expected[4] = 160;  // total length; packed length 0
    expected[12] = 14;  // command code: hide
    expected[16] = 1;   // value A
    std::vector<uint8_t> bytes(sizeof request);
    std::memcpy(bytes.data(), &request, sizeof request);
    EXPECT_EQ(bytes, expected);
}
