// The engine's dispatcher cases that this client already builds.
#include "net/dispatch/engine_dispatch.h"
#include "net/recording_session_host.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/engine.h"
#include "entities/player.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs the cases against the process-wide engine, with a socket that records what would be sent.
// The trade partner is reset on both sides of a test because the engine carries it over from one
// to the next.
class EngineDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.socket = &socket;
        engine.player = &local;
        engine.tradePartnerId = 0;
        engine.tradePartnerName = YTextShort();
    }
    void TearDown() override
    {
        engine.socket = nullptr;
        engine.player = nullptr;
        // The slots own their players. Clearing each one after the delete keeps a later release
        // from deleting it again.
        for (YorvuPlayer*& slot : engine.selectSlots) {
            delete slot;
            slot = nullptr;
        }
        engine.tradePartnerId = 0;
    }
    void Dispatch(const MessageBytes& m) { DispatchToEngine(engine, m.data(), static_cast<uint32_t>(m.size())); }

    // Trade message: +12 code, +16 sender id, +20 other id, +24 and +40 names.
    static MessageBytes Trade(int32_t code, uint32_t sender, const char* name)
    {
        // Header 12, three numbers 12, two names 32 and 916 zeros make the 972 bytes of a trade
        // message.
        return BuildMessage(92, ByteWriter().I32(code).U32(sender).U32(0).Text(name, 16).Text("Other", 16).Zeros(916));
    }

    YorvuEngine& engine = Engine();
    // Declared before the socket, which keeps a reference to it.
    RecordingSessionHost host;
    RecordingSessionSocket socket{host};
    YorvuPlayer local{77};
};

TEST_F(EngineDispatchTest, EnteringTheGameReleasesEverySelectSlot)
{
    // The players come from new because the case under test deletes them.
    for (YorvuPlayer*& slot : engine.selectSlots) {
        slot = new YorvuPlayer(5);
    }
    MessageBytes record(4524, 0);
    record[0] = 16;
    // 4524 is stored low byte first: 172, then 17, as 17 * 256 + 172 = 4524.
    record[4] = static_cast<uint8_t>(4524 & 0xff);
    record[5] = static_cast<uint8_t>(4524 >> 8);
    std::memcpy(record.data() + 16, "Hero", 5);
    record[4464] = 41;  // sector
    // Set beforehand so that the reset to 0 can be seen.
    engine.tribeRankFlag = 1;
    Dispatch(record);
    for (YorvuPlayer* slot : engine.selectSlots) {
        EXPECT_EQ(nullptr, slot);
    }
    EXPECT_EQ(0, engine.tribeRankFlag);
    EXPECT_EQ(std::string("Hero"), local.name.c_str());
    EXPECT_EQ(41, local.position.sector);
    EXPECT_EQ(41, local.previousPosition.sector);
}

TEST_F(EngineDispatchTest, WorldReadyWithoutARequestLeavesItAtZero)
{
    // The engine is shared, so the starting value is checked first; otherwise a leftover request
    // could hide a count that drops below zero.
    ASSERT_EQ(0, engine.clientState.GetWorldLoadRequest());
    Dispatch(BuildMessage(31));
    EXPECT_EQ(0, engine.clientState.GetWorldLoadRequest());
}

TEST_F(EngineDispatchTest, WorldMessagesWithoutAWorldChangeNothing)
{
    ASSERT_EQ(nullptr, engine.world);
    for (uint16_t id : {38, 39, 40, 42, 43, 104, 105, 137}) {
        Dispatch(BuildMessage(id, ByteWriter().Zeros(64)));
    }
    // Besides not touching a world, the cases must not answer the server either.
    EXPECT_TRUE(socket.Sent().empty());
}

TEST_F(EngineDispatchTest, TradeRequestWhilePendingAnswersBusy)
{
    // Code 11 with no partner pending stores the sender and sends nothing.
    Dispatch(Trade(11, 500, "Ann"));
    EXPECT_EQ(500, engine.tradePartnerId);
    EXPECT_EQ(std::string("Ann"), engine.tradePartnerName.c_str());
    EXPECT_TRUE(socket.Sent().empty());

    local.name = YTextShort("LocalHeroWithALongName");
    // A second request keeps 500 as the partner and answers 600 with code 12, the local player's
    // id and name first and the asker's after them.
    Dispatch(Trade(11, 600, "Bob"));
    EXPECT_EQ(500, engine.tradePartnerId);
    ASSERT_EQ(1u, socket.Sent().size());
    const std::vector<uint8_t> reply = socket.Sent()[0];
    ASSERT_EQ(972u, reply.size());
    ByteReader r(reply.data(), reply.size());
    EXPECT_EQ(92, r.U16());
    r.Seek(12);
    EXPECT_EQ(12u, r.U32());
    EXPECT_EQ(77u, r.U32());
    EXPECT_EQ(600u, r.U32());
    // The name is cut to 16 characters and fills its field without a terminator, so it is read by
    // length.
    EXPECT_EQ(std::string("LocalHeroWithALo"), std::string(reinterpret_cast<const char*>(reply.data() + 24), 16));
    EXPECT_EQ(std::string("Bob"), std::string(reinterpret_cast<const char*>(reply.data() + 40)));

    // Code 12 clears the pending partner although it comes from 600 and not from 500. Code 15 then
    // sets a partner without a request before it.
    Dispatch(Trade(12, 600, "Bob"));
    EXPECT_EQ(0, engine.tradePartnerId);
    Dispatch(Trade(15, 700, "Cid"));
    EXPECT_EQ(700, engine.tradePartnerId);
}

}  // namespace

TEST_F(EngineDispatchTest, ChannelNoticesFourAndFiveSendTheChatInputBackToGeneral)
{
    const struct {
        int32_t code;
        bool reset;
    } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {9, false}};
    for (const auto& c : cases) {
        // Both values are set again for each code, since a reset by one would otherwise carry into
        // the next.
        engine.chatInputChannel = 3;
        engine.chatInputText = YTextLong("[Trade] hello");
        Dispatch(BuildMessage(116, ByteWriter().I32(c.code).Text("Trade", 32)));
        EXPECT_EQ(engine.chatInputChannel, c.reset ? 0 : 3) << c.code;
        EXPECT_STREQ(engine.chatInputText.c_str(), c.reset ? "[General] " : "[Trade] hello") << c.code;
    }
    // TearDown does not restore the chat input, so the test puts it back for those that follow.
    engine.chatInputChannel = 0;
    engine.chatInputText = YTextLong("[General] ");
}
