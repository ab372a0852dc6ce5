// The timed actions' requests, byte for byte as laid out on the wire.
#include "actions/timed/action_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each request is built by its maker function, copied out of memory as raw bytes and compared with
// a list written by hand. Field order, padding, total size and byte order are thus all checked at
// once, with no field read by name.
template <typename T>
std::vector<uint8_t> Bytes(const T& request)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&request);
    return std::vector<uint8_t>(p, p + sizeof request);
}

TEST(ActionRequests, ExactBytes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> built;
        std::vector<uint8_t> expected;
    };
    // Each message starts with three little-endian words: its id, its whole size in bytes and
    // zero. Arguments follow from offset 12, low byte first, so 4330 (0x10EA) appears as 0xEA,
    // 0x10, 0, 0.
    const Case cases[] = {
        {"111 init", Bytes(MakeActionRequest()),
         {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"111 felling ask", Bytes(MakeActionRequest(1, 55, 0)),
         {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 55, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"111 gather done", Bytes(MakeActionRequest(0, 204, 0x01020304)),
         {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 204, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}},
        // 1.5f is 0x3FC00000.
        {"111 landing", Bytes(MakeActionRequestF(0, 83, 6, 1.5f)),
         {111, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 83, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0xC0, 0x3F}},
        {"146", Bytes(MakeActionCancelRequest()), {146, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}},
        {"147", Bytes(MakeActionDoneRequest()), {147, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}},
        {"143", Bytes(MakeUseRequest(0x11223344, 4330, 7)),
         {143, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xEA, 0x10, 0, 0, 7, 0, 0, 0}},
        {"148", Bytes(MakeGatherWaterRequest()),
         {148, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.built) << c.what;
}

} // namespace
