// The requests of the confirm dialog's answers, byte for byte as their
// layouts give them.
#include "net/requests/confirm_requests.h"

#include "core/byte_writer.h"
#include "entities/player/player_reports.h"
#include "support/writers/message_builder.h"
#include "world/world_messages.h"

#include <gtest/gtest.h>

namespace {

template <typename Record>
MessageBytes BytesOf(const Record& record)
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(&record);
    return MessageBytes(at, at + sizeof record);
}

// The empty item of a message in its wire form: zero but its slot (+124)
// and link (+128), -1 each.
ByteWriter& EmptyWireItem(ByteWriter& w)
{
    return w.Zeros(124).I32(-1).I32(-1).Zeros(840 - 132);
}

} // namespace

// 12 the item id, 16 the amount: the drop into the world asks with the
// amount as the question's value and the item as its second value.
TEST(ConfirmRequests, ItemDiscardIsTheItemThenTheAmount)
{
    const MessageBytes expected = {
        121, 0, 0, 0,           // id 121, unused
        20, 0, 0, 0,            // total length 20
        0, 0, 0, 0,             // packed length 0, unused
        0x39, 0x30, 0x00, 0x00, // +12 item id 12345
        0x03, 0x00, 0x00, 0x00, // +16 amount 3
    };
    EXPECT_EQ(expected, BytesOf(MakeItemDiscardRequest(12345, 3)));
}

TEST(ConfirmRequests, TradeAnswerCarriesBothCharactersAndAnEmptyItem)
{
    ByteWriter w;
    w.U32(14).U32(4711).U32(815);
    w.Bytes("Alda", 4).Zeros(12);
    // A name of sixteen characters fills its field without a terminator.
    w.Bytes("SixteenLettersXY", 16);
    w.Zeros(132 - 56);
    EmptyWireItem(w);
    const MessageBytes expected = BuildMessage(92, w);
    ASSERT_EQ(972u, expected.size());
    EXPECT_EQ(expected, BytesOf(MakeTradeAnswer(14, 4711, "Alda", 815, "SixteenLettersXYZ")));
    // Declining differs in the sub-code alone.
    MessageBytes declined = expected;
    declined[12] = 13;
    EXPECT_EQ(declined, BytesOf(MakeTradeAnswer(13, 4711, "Alda", 815, "SixteenLettersXYZ")));
}

TEST(ConfirmRequests, TribeAllianceAndItemActionLayouts)
{
    const MessageBytes tribe = {98, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0,  // header: id 98, length 80
                                52, 0, 0, 0,                          // +12 sub-code 52
                                0x07, 0x01, 0, 0};                    // +16 value 263
    MessageBytes tribeExpected = tribe;
    tribeExpected.resize(80, 0);  // +20 to +79 zero
    EXPECT_EQ(tribeExpected, BytesOf(MakeTribeAnswer(52, 263)));

    MessageBytes alliance = {96, 0, 0, 0, 124, 0, 0, 0, 0, 0, 0, 0,  // header: id 96, length 124
                             41, 0, 0, 0,                            // +12 sub-code 41
                             0, 0, 0, 0,                             // +16 zero
                             0x2A, 0, 0, 0};                         // +20 value 42
    alliance.resize(124, 0);
    EXPECT_EQ(alliance, BytesOf(MakeAllianceAnswer(41, 42)));

    const MessageBytes action = {145, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0,  // header: id 145, length 28
                                 0x10, 0x27, 0, 0,                      // +12 object id 10000
                                 128, 0, 0, 0,                          // +16 action 128 (dismantle)
                                 0, 0, 0, 0,                            // +20 zero
                                 1, 0, 0, 0};                           // +24 flag 1, +25 zero
    EXPECT_EQ(action, BytesOf(MakeItemActionRequest(10000, 128)));
}

TEST(ConfirmRequests, SixteenByteIdRequests)
{
    const struct {
        const char* what;
        MessageBytes bytes;
        uint8_t id;
    } cases[] = {
        {"unlearn", BytesOf(MakeUnlearnSchemeRequest(0x01020304)), 79},
        {"stack", BytesOf(MakeContainerStackRequest(0x01020304)), 183},
        {"enter the world", BytesOf(MakePlayerRequest(EnterWorldRequestId, 0x01020304)), 28},
    };
    for (const auto& c : cases) {
        const MessageBytes expected = {c.id, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
        EXPECT_EQ(expected, c.bytes) << c.what;
    }
    const MessageBytes revive = {159, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0,  // header: id 159, length 20
                                 0x67, 0x12, 0, 0,                      // +12 player id 4711
                                 0, 0, 0, 0};                           // +16 location key 0
    EXPECT_EQ(revive, BytesOf(MakeReviveRequest(4711)));
}
