// Request 111 spelled out byte by byte from its layout: the header's id and
// total length, the flag at 12, then action, value and extra.
#include "net/requests/action_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(ActionRequest, InitLeavesOnlyIdAndLengthThenFieldsLandInPlace)
{
    ActionRequest request;
    std::memset(static_cast<void*>(&request), 0xCD, sizeof request);
    request.Init();
    std::vector<uint8_t> expected(28, 0);
    expected[0] = 111;
    expected[4] = 28;
    std::vector<uint8_t> bytes(sizeof request);
    std::memcpy(bytes.data(), &request, sizeof request);
    EXPECT_EQ(expected, bytes);

    request.flag = 1;
    request.action = 204;
    request.value = 0x01020304u;
    const float extra = 1.0f;
    std::memcpy(&request.extra, &extra, sizeof extra);
    std::memcpy(bytes.data(), &request, sizeof request);
    expected[12] = 1;
    expected[16] = 204;
    expected[20] = 4;
    expected[21] = 3;
    expected[22] = 2;
    expected[23] = 1;
    expected[26] = 0x80;  // 1.0f = 0x3F800000
    expected[27] = 0x3F;
    EXPECT_EQ(expected, bytes);
}
