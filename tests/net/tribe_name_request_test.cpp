// The tribe-name check, byte for byte as its layout gives it.
#include "net/requests/tribe_name_request.h"

#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <string>

TEST(TribeNameRequest, TheNameIsCopiedUpTo32CharactersAndZeroPadded)
{
    const std::string full(32, 'T');
    const std::string overlong = full + "Overlong";
    const struct {
        const char* name;
        std::string field;  // the 32 bytes at +12 before zero-padding
    } cases[] = {
        {"Oakfolk", "Oakfolk"},
        {full.c_str(), full},                        // no terminator
        {overlong.c_str(), full},                    // cut at 32
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        MessageBytes expected = {169, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0};  // id 169, length 44, packed 0
        expected.insert(expected.end(), c.field.begin(), c.field.end());
        expected.resize(44, 0);
        const TribeNameRequest request = MakeTribeNameRequest(c.name);
        const uint8_t* at = reinterpret_cast<const uint8_t*>(&request);
        EXPECT_EQ(expected, MessageBytes(at, at + sizeof request)) << (c.name != nullptr ? c.name : "null");
    }
}
