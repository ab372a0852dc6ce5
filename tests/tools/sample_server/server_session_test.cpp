// The sample server's session against the client's own code: every message
// it sends is framed, taken apart and routed by the client's receive router
// and dispatcher (and read by the client's record readers where it has
// them); every request is one the client's own builders made.
#include "sample_server/server_session.h"

#include "sample_server/message_names.h"
#include "sample_server/message_stream.h"

#include "actions/console/console_requests.h"
#include "actions/timed/action_requests.h"
#include "actions/timed/combat/combat_requests.h"
#include "actions/timed/crafting/crafting_requests.h"
#include "data/records/item_record.h"
#include "entities/inventory/container_window_messages.h"
#include "entities/inventory/item_requests.h"
#include "entities/player/player_reports.h"
#include "net/requests/action_request.h"
#include "net/requests/confirm_requests.h"
#include "net/dispatch/dispatch_table.h"
#include "net/requests/item_details_messages.h"
#include "net/message_fields.h"
#include "net/message_frame.h"
#include "net/message_records.h"
#include "net/protocol_config.h"
#include "net/session_messages.h"
#include "net/recording_session_host.h"
#include "panels/hud/items/item_requests.h"
#include "panels/hud/skills/skill_requests.h"
#include "panels/hud/social/entity_label_request.h"
#include "sample_world/sample_world.h"
#include "ui/input/chat_line.h"
#include "world/character_requests.h"
#include "world/world_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Plays sessions against a ServerSession without sockets. The helpers turn request records into
// plain bytes, Answer hands them to the session, and Deliver frames each answer, reads it back
// from a stream and routes it through the client's receive code, keeping a copy in sent.
// EnterWorld takes a session through login and entry for the tests of requests made in the world.
// In several tests the rows of a table share one session, so each row starts from what the earlier
// ones left and their order matters. The last two tests check the stream and the settings files
// without a session.
template <class Record>
MessageBytes Bytes(const Record& record)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return MessageBytes(p, p + sizeof(Record));
}

// Keeps order and repeats, so comparing the result checks which messages came, how many and in
// which order. No answer gives an empty list.
std::vector<uint16_t> Ids(const std::vector<MessageBytes>& messages)
{
    std::vector<uint16_t> ids;
    for (const MessageBytes& m : messages)
        ids.push_back(MessageId(m));
    return ids;
}

// The ticket must fit into TicketCapacity bytes; the rest of the array stays zero and the real
// length goes along. The default version is the one the sample server accepts, and the login test
// passes another to be turned away.
MessageBytes TicketLogin(const std::vector<uint8_t>& ticketBytes, uint32_t version = 20210525)
{
    uint8_t ticket[TicketCapacity] = {};
    std::memcpy(ticket, ticketBytes.data(), ticketBytes.size());
    return Bytes(MakeTicketLogin(version, ticket, static_cast<uint32_t>(ticketBytes.size())));
}

// The window requests whose builders are built with the windows (not
// natively): their records zeroed with the header, as those builders do.
template <class Record>
Record WindowRequest(uint16_t id)
{
    // The header carries the size of the whole record, so this suits only requests of a fixed
    // length.
    Record record{};
    record.header = MakeMessageHeader(id, sizeof record);
    return record;
}

// Checks neither value, so that the tests can send a skill id or a lock state out of range.
MessageBytes SkillLock(int32_t skillId, uint8_t state)
{
    SkillLockRequest r = WindowRequest<SkillLockRequest>(SkillLockRequestId);
    r.skillId = skillId;
    r.state = state;
    return Bytes(r);
}

// Each row carries the skill's new value and not the gain: {55, 14.0f} takes skill 55 from 12 to
// 14. Rows not given stay zero, and the list must not be longer than the record's array.
MessageBytes LevelUpApply(int32_t pointsLeft, const std::vector<LevelUpApplyEntry>& rows)
{
    LevelUpApplyRequest r = WindowRequest<LevelUpApplyRequest>(LevelUpApplyRequestId);
    r.pointsLeft = pointsLeft;
    for (size_t k = 0; k < rows.size(); ++k)
        r.rows[k] = rows[k];
    return Bytes(r);
}

// Sends all the stats as they should become, with the points not yet placed in front. Values left
// out of the list would go as 0, so the cases give all eight.
MessageBytes StatUpApply(int32_t freePoints, const std::vector<float>& values)
{
    StatUpApplyRequest r = WindowRequest<StatUpApplyRequest>(StatUpApplyRequestId);
    r.freePoints = freePoints;
    for (size_t k = 0; k < values.size(); ++k)
        r.values[k] = values[k];
    return Bytes(r);
}

// The record starts zeroed, so a label shorter than the field keeps its terminating null after
// strncpy.
MessageBytes EntityLabel(uint32_t entityId, const char* label)
{
    EntityLabelRequest r = WindowRequest<EntityLabelRequest>(EntityLabelRequestId);
    r.entityId = entityId;
    std::strncpy(r.label, label, sizeof r.label);
    return Bytes(r);
}

MessageBytes ContainerClosed(uint32_t containerId)
{
    ContainerClosedRequest r = WindowRequest<ContainerClosedRequest>(162);
    r.containerId = containerId;
    return Bytes(r);
}

// The salt is a parameter so that a case can make a digest of the right password that still does
// not match the server's.
MessageBytes AccountLink(const char* name, const char* password, const char* salt)
{
    YTextLong digest;
    PasswordDigest(password, salt, digest);
    return Bytes(MakeAccountLink(name, digest.c_str(), 76561197960287930ull));
}

// The test framework makes a new fixture for each test, so every test starts with a session that
// has not logged in, an empty log and an empty sent.
class SampleServerSession : public ::testing::Test {
protected:
    // The framing functions take no key argument, so the key has to be set before the first
    // message is framed.
    void SetUp() override { ASSERT_TRUE(SetScrambleKey(settings.scrambleKey.c_str())); }

    // Returns the answers without passing them through the client, so they appear in sent only
    // when the caller wraps the call in Deliver.
    std::vector<MessageBytes> Answer(const MessageBytes& request) { return session.Receive(request); }

    // Login, the character list and the entry up to the world's first
    // frame, each answer taken through the client.
    void EnterWorld()
    {
        // The order is fixed: login, character screen, entry as 5001, sector contents, ready.
        // ASSERT leaves only this method, so tests call it inside ASSERT_NO_FATAL_FAILURE to stop
        // as well. The messages of the entry stay in sent, and tests that search sent later find
        // them there too.
        ASSERT_EQ(Ids(Deliver(Answer(TicketLogin(settings.ticket)))), std::vector<uint16_t>{5});
        Deliver(Answer(Bytes(MakeChatMessage(7, "enters the character screen"))));
        Deliver(Answer(Bytes(MakePlayerRequest(EnterWorldRequestId, 5001))));
        Deliver(Answer(Bytes(MakePlayerRequest(SectorContentsRequestId, 5001))));
        Deliver(Answer(Bytes(MakePlayerRequest(WorldReadyAnswerId, 5001))));
        ASSERT_EQ(session.CurrentStage(), ServerSession::Stage::World);
    }

    // Frames each message as the server sends it, takes it off a stream as
    // the client's reader does, and routes it through the client's router;
    // the router's queues are drained at once. Every message must reach a
    // handler of the client.
    std::vector<MessageBytes> Deliver(const std::vector<MessageBytes>& messages)
    {
        // Returns its input unchanged, so a call can be wrapped around Answer or Tick within an
        // expression.
        for (const MessageBytes& m : messages) {
            const uint16_t id = MessageId(m);
            // A stream for each message, so that bytes left over from one failed frame cannot
            // spoil the next message.
            MessageStream stream;
            const MessageBytes wire = WireBytes(m);
            EXPECT_FALSE(wire.empty()) << "id " << id << " cannot be framed";
            stream.Append(wire.data(), wire.size());
            MessageBytes read;
            EXPECT_EQ(stream.Next(read), MessageStream::Result::Message) << "id " << id;
            EXPECT_EQ(read, m) << "id " << id << " does not come through the frame as it was built";
            if (id == LoginReplyId) {
                // The connection code reads the reply itself; it is never routed.
                YLoginReply reply;
                EXPECT_TRUE(ReadLoginReply(read.data(), static_cast<uint32_t>(read.size()), reply));
                sent.push_back(read);
                continue;
            }
            // Each of the three lists only has to grow in sum: a routed message may end in a
            // handler, in the dispatcher or in a reply the router sends itself.
            const size_t before = host.Handled().size() + host.Dispatched().size() + socket.Sent().size();
            const YRouteResult result = socket.Route(read.data(), static_cast<uint32_t>(read.size()));
            EXPECT_TRUE(result == YRouteResult::Handled || result == YRouteResult::Dispatched ||
                        result == YRouteResult::Queued)
                << ServerMessageName(id) << " (" << id << ") is not taken: " << static_cast<int>(result);
            // A result of Queued only says that the message waits. Without emptying the queues
            // here the count below would not have grown, and a queued message would look as if no
            // handler took it.
            socket.PumpMessages();
            socket.DrainWorkerQueue(YRouteTarget::QueueB);
            socket.DrainWorkerQueue(YRouteTarget::QueueC);
            // A handler ran, or the router answered (the ping's echo).
            EXPECT_GT(host.Handled().size() + host.Dispatched().size() + socket.Sent().size(), before)
                << ServerMessageName(id) << " (" << id << ") reached no handler of the client";
            // The length is compared only for ids the dispatch table marks as handled.
            if (DispatchRowOf(id).handled) {
                EXPECT_TRUE(DispatchLengthOk(read.data(), static_cast<uint32_t>(read.size()))) << "id " << id;
            }
            sent.push_back(read);
        }
        return messages;
    }

    ServerSettings settings = SampleServerSettings();
    std::vector<std::string> log;
    // Members are built in the order they are declared, so settings exists before session reads it
    // and log before the callback can write to it. On destruction the session goes first, while
    // the log is still there. The same order puts host before socket, which is built on it.
    ServerSession session{settings, [this](const std::string& line) { log.push_back(line); }};
    RecordingSessionHost host;
    RecordingSessionSocket socket{host};
    std::vector<MessageBytes> sent;  // everything delivered, in order
};

TEST_F(SampleServerSession, LoginResultsFollowTheTicketAndTheSaltedDigest)
{
    struct Case {
        const char* what;
        MessageBytes request;
        uint8_t result;
    };
    const std::vector<uint8_t> otherTicket = {1, 2, 3};
    // Two ways lead to result 0: the ticket of the settings, or the account name with the rightly
    // salted digest. 17 asks the player to link an account, 18 means the name is unknown, and 19
    // that the digest differs, whether by password or by salt.
    const Case cases[] = {
        {"the ticket of the platform settings", TicketLogin(settings.ticket), 0},
        {"another ticket: link the account", TicketLogin(otherTicket), 17},
        {"another client version", TicketLogin(settings.ticket, 20200101), 1},
        {"the sample account and password", AccountLink("sample", "sample", settings.passwordSalt.c_str()), 0},
        {"a wrong password", AccountLink("sample", "sampler", settings.passwordSalt.c_str()), 19},
        {"the digest salted otherwise", AccountLink("sample", "sample", "other+salt!!"), 19},
        {"an unknown account", AccountLink("someone", "sample", settings.passwordSalt.c_str()), 18},
    };
    for (const Case& c : cases) {
        // A login that succeeds moves the session on to the character screen, so every case needs
        // one that has not logged in.
        ServerSession fresh(settings, [](const std::string&) {});
        const std::vector<MessageBytes> answers = fresh.Receive(c.request);
        ASSERT_EQ(answers.size(), 1u) << c.what;
        YLoginReply reply;
        ASSERT_TRUE(ReadLoginReply(answers[0].data(), static_cast<uint32_t>(answers[0].size()), reply)) << c.what;
        EXPECT_EQ(reply.result, c.result) << c.what;
        // Compares two truth values: the stage must be the character screen after result 0, and
        // must not be after any other result.
        EXPECT_EQ(fresh.CurrentStage() == ServerSession::Stage::CharacterScreen, c.result == 0) << c.what;
    }
}

TEST_F(SampleServerSession, EveryMessageOfAWholeSessionIsTakenByTheClient)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // Tick takes the time reached and not the time since the last call. One call at the sum of
    // both steps is late enough for a ping and for a change of weather.
    Deliver(session.Tick(ServerSession::PingStep + ServerSession::WeatherStep));
    Deliver(Answer(Bytes(MakeChatRequest(0, "", "hello there"))));
    Deliver(Answer(Bytes(MakeItemMove(8001, 20, 0, 5001, 0, 0, 23, 0, 0))));
    Deliver(Answer(Bytes(MakeEquipItem(8002, 1001, 1))));
    ActionRequest action;
    action.Init();
    action.flag = 1;
    action.action = 204;
    action.value = 3;
    Deliver(Answer(Bytes(action)));
    Deliver(Answer(BuildMessage(143, ByteWriter().I32(8003).I32(11).I32(0))));
    Deliver(Answer(BuildMessage(146)));
    YPosition place = SampleEntryPosition();
    Deliver(Answer(BuildDetachRequest(8002, place)));

    // Every kind of message the server sends.
    const std::vector<uint16_t> kinds = {1,  5,  9,  15, 16,  29,  31,  32,  37,  40,  45, 49,
                                         59, 102, 105, 112, 113, 114, 118, 120, 123, 124};
    // The whole session counts here, the login and the entry included, since Deliver has added
    // every answer to sent.
    std::vector<uint16_t> seen = Ids(sent);
    for (uint16_t id : kinds)
        EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << ServerMessageName(id) << " was not sent";
    // An id without a name gets a text starting with "message ", and rfind from position 0 tests
    // for just that start. An id missing from the list above passes this test as long as it has a
    // name, so a new kind has to be added to the list by hand.
    for (uint16_t id : seen)
        EXPECT_EQ(ServerMessageName(id).rfind("message ", 0), std::string::npos) << "id " << id << " has no name";

    // The records the client has readers of read back as built.
    size_t zones = 0;
    for (const MessageBytes& m : sent) {
        const uint32_t size = static_cast<uint32_t>(m.size());
        std::vector<uint8_t> record;
        // Applies to every message delivered, whatever its id; the branches below read two kinds
        // further.
        EXPECT_TRUE(BuildMessageRecord(m.data(), size, record)) << "id " << MessageId(m);
        if (MessageId(m) == 32) {
            ZoneLoadMessage zone;
            ASSERT_TRUE(ReadZoneLoad(m.data(), m.size(), zone));
            const std::vector<int32_t> numbers = SampleZoneNumbers();
            EXPECT_NE(std::find(numbers.begin(), numbers.end(), static_cast<int32_t>(zone.zoneNumber)), numbers.end());
            ++zones;
        }
        if (MessageId(m) == 123) {
            ItemMessage item;
            // The item record begins at +16 of message 123, so the reader gets the bytes from
            // there and a length shorter by 16.
            ASSERT_TRUE(item.Assign(m.data() + 16, m.size() - 16));
            EXPECT_TRUE(item.itemId >= 8001 && item.itemId <= 8006) << item.itemId;
        }
    }
    // Counts zone messages and not different zones; each has been checked above to name one of the
    // sample's zones.
    EXPECT_EQ(zones, 9u);
}

// Covers the stage between login and world: the list, the name check, creating, deleting and
// entering. The requests of the table run on one session and change its list of characters as they
// go.
TEST_F(SampleServerSession, TheCharacterScreenListsCreatesAndEnters)
{
    ASSERT_EQ(Ids(Answer(TicketLogin(settings.ticket))), std::vector<uint16_t>{5});
    const std::vector<MessageBytes> list = Deliver(Answer(Bytes(MakeChatMessage(7, "enters the character screen"))));
    ASSERT_EQ(Ids(list), (std::vector<uint16_t>{15, 59, 9}));
    // The list's records as the client's select screen reads them: id at
    // +12, the name at +16, the height at +100.
    struct Listed {
        uint32_t id;
        const char* name;
    };
    const Listed listed[] = {{5001, "Rowan"}, {5002, "Ilse"}};
    for (size_t k = 0; k < 2; ++k) {
        // The length comes from the message's own header. Checking it first makes sure that the
        // fixed offsets read below lie within the message the header describes.
        ASSERT_EQ(MessageTotalLength(list[k]), 188u);
        ByteReader r(list[k].data(), list[k].size());
        r.Seek(12);
        EXPECT_EQ(r.U32(), listed[k].id);
        EXPECT_STREQ(reinterpret_cast<const char*>(list[k].data() + 16), listed[k].name);
    }

    struct Request {
        const char* what;
        MessageBytes request;
        std::vector<uint16_t> answers;
    };
    // The body is 4 + 16 + 3 x 4 + 4 + 140 = 176 bytes. With the 12 bytes of the header that makes
    // 188, the length of a record in the character list.
    ByteWriter create;
    create.U32(0).Text("Maren", 16).I32(30).I32(4).I32(5).U32(0).Zeros(140);
    // Rows build on each other. Creating Maren makes the second try with that name fail with 10,
    // deleting 5002 makes entering with it go unanswered, and the last row enters with 5101, the
    // id the new character was given. That row has to stay last, because it leaves the character
    // screen.
    const Request requests[] = {
        {"a free name", BuildMessage(12, ByteWriter().Text("Maren", 16)), {14}},
        {"a name of the account", BuildMessage(12, ByteWriter().Text("Rowan", 16)), {}},
        {"a new character", BuildMessage(15, create), {15, 9}},
        {"the same name again", BuildMessage(15, create), {10}},
        {"a deletion", Bytes(MakePlayerRequest(17, 5002)), {}},
        {"a chat line is no request here", Bytes(MakeChatRequest(0, "", "hi")), {}},
        {"entering with a deleted character", Bytes(MakePlayerRequest(EnterWorldRequestId, 5002)), {}},
        {"entering with the new character", Bytes(MakePlayerRequest(EnterWorldRequestId, 5101)), {29, 16}},
    };
    for (const Request& r : requests)
        EXPECT_EQ(Ids(Deliver(Answer(r.request))), r.answers) << r.what;
    EXPECT_EQ(session.PlayerId(), 5101u);
    // The player's record carries the entry place the enter-world message
    // gives, at +4464.
    const MessageBytes& record = sent.back();
    // The last request was answered with 29 and then 16, so the last message in sent is the
    // player's record. The sector is read at +4464 and x right behind it at +4468.
    ASSERT_EQ(MessageTotalLength(record), 4524u);
    ByteReader r(record.data(), record.size());
    r.Seek(4464);
    EXPECT_EQ(r.I32(), SampleStartSector);
    EXPECT_EQ(r.F32(), SampleStartX);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 16), "Maren");
}

TEST_F(SampleServerSession, ItemMovesChangeTheServersRecordAndAreAnswered)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    struct Move {
        const char* what;
        MessageBytes request;
        std::vector<uint16_t> answers;
        int32_t container;  // where the axe is afterwards
        int32_t slot;
    };
    // A move names the item, the slot and container it comes from, the player, and towards the end
    // the new slot and container; container 0 is the inventory. An accepted move gets a removal
    // and then an addition: 120 and 123 within the inventory, 120 and 124 into the bag, 125 and
    // 123 out of it. Each row gives the slot where the row before left the axe, so a row cannot be
    // taken out alone.
    const Move moves[] = {
        {"to a free slot", Bytes(MakeItemMove(8001, 20, 0, 5001, 0, 0, 23, 0, 0)), {120, 123}, 0, 23},
        {"onto the rock's slot", Bytes(MakeItemMove(8001, 23, 0, 5001, 0, 8002, 21, 0, 0)), {}, 0, 23},
        {"into the bag", Bytes(MakeItemMove(8001, 23, 0, 5001, 0, 0, 4, SampleBagItemId, 0)), {120, 124},
         SampleBagItemId, 4},
        {"out of the bag", Bytes(MakeItemMove(8001, 4, SampleBagItemId, 5001, 0, 0, 24, 0, 0)), {125, 123}, 0, 24},
        {"an item not held", Bytes(MakeItemMove(9999, 1, 0, 5001, 0, 0, 25, 0, 0)), {}, 0, 24},
        {"the bag into itself", Bytes(MakeItemMove(SampleBagItemId, 26, 0, 5001, 0, 0, 2, SampleBagItemId, 0)),
         {}, 0, 24},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(Ids(Deliver(Answer(move.request))), move.answers) << move.what;
        // Looks the axe up in the session's own list after every row. A refused move must leave it
        // where it was, which the empty answer alone would not show.
        const auto axe = std::find_if(session.Items().begin(), session.Items().end(),
                                      [](const HeldItem& h) { return h.item.itemId == 8001; });
        ASSERT_NE(axe, session.Items().end());
        EXPECT_EQ(axe->container, move.container) << move.what;
        EXPECT_EQ(axe->item.slot, move.slot) << move.what;
    }
    // The item a move adds is the client's whole item record at +16
    // (inventory) or +20 (container), in its new place.
    const MessageBytes& added = sent.back();
    // The two rows after the move out of the bag are refused and deliver nothing, so the last
    // message in sent is still the one that put the axe into slot 24.
    ASSERT_EQ(MessageId(added), 123);
    ItemMessage item;
    ASSERT_TRUE(item.Assign(added.data() + 16, added.size() - 16));
    EXPECT_EQ(item.itemId, 8001);
    EXPECT_EQ(item.slot, 24);

    // A tool put on the belt comes back with its class, which the client
    // shows (a class of 0 would empty the place); one not held, or a place
    // off the belt, is refused.
    const struct {
        const char* what;
        EquipItemRequest request;
        std::vector<MessageBytes> answers;
    } belts[] = {
        {"the rock on place 1", MakeEquipItem(8002, 1001, 1), {ToolBeltMessage(8002, 1001, 1)}},
        {"an item not held", MakeEquipItem(9999, 1001, 1), {}},
        {"place 5", MakeEquipItem(8002, 1001, 5), {}},
        {"place -1", MakeEquipItem(8002, 1001, -1), {}},
    };
    // Compares whole messages and not just ids, so that a reply with the wrong item, class or
    // place fails.
    for (const auto& belt : belts)
        EXPECT_EQ(Deliver(Answer(Bytes(belt.request))), belt.answers) << belt.what;
}

TEST_F(SampleServerSession, TheWorldMovesByItselfAndTheChatComesBack)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // The walkers: a snapshot of each every step, each further along.
    std::map<uint32_t, std::vector<float>> xs;
    // The times are 0.25, 0.5 and so on up to 1.25, the time reached at each call. Passing 0.25
    // every time would let no time go by after the first call.
    for (int k = 1; k <= 5; ++k) {
        for (const MessageBytes& m : Deliver(session.Tick(0.25 * k))) {
            if (MessageId(m) != 105)
                continue;
            // The walker's id is at +12, four bytes are passed over, and x follows at +20.
            ByteReader r(m.data(), m.size());
            r.Seek(12);
            const uint32_t id = r.U32();
            r.Skip(4);
            xs[id].push_back(r.F32());
        }
    }
    // The map makes an entry for each id it meets, so its size is the number of different walkers;
    // five steps must have given each of them five positions.
    ASSERT_EQ(xs.size(), 3u);
    for (const auto& [id, path] : xs) {
        ASSERT_EQ(path.size(), 5u) << id;
        // Compares only the first and the last x, so a walker may stand still between two steps.
        EXPECT_NE(path.front(), path.back()) << "walker " << id << " stands still";
    }
    // The weather changes after a while, and not before.
    auto weathers = [](const std::vector<MessageBytes>& messages) {
        std::vector<MessageBytes> found;
        for (const MessageBytes& m : messages)
            if (MessageId(m) == 37)
                found.push_back(m);
        return found;
    };
    // One second short of the step there must be no weather message. The messages of this call are
    // only looked at and do not go through the client.
    EXPECT_TRUE(weathers(session.Tick(ServerSession::WeatherStep - 1.0)).empty());
    // Two seconds later the step is passed, and exactly one change must come.
    const std::vector<MessageBytes> changed = weathers(Deliver(session.Tick(ServerSession::WeatherStep + 1.0)));
    ASSERT_EQ(changed.size(), 1u);

    // The chat line comes back with the player's name, as the client's chat
    // line reads it: type at +12, sender at +16, text at +80.
    const std::vector<MessageBytes> echo = Deliver(Answer(Bytes(MakeChatRequest(0, "", "hello there"))));
    ASSERT_EQ(Ids(echo), std::vector<uint16_t>{114});
    EXPECT_STREQ(reinterpret_cast<const char*>(echo[0].data() + 16), "Rowan");
    EXPECT_STREQ(reinterpret_cast<const char*>(echo[0].data() + 80), "hello there");
}

TEST_F(SampleServerSession, EachRequestNotServedIsLoggedOnceByName)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const size_t before = log.size();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Answer(BuildMessage(75, ByteWriter().U32(1).U32(2))).empty());
        EXPECT_TRUE(Answer(BuildMessage(183, ByteWriter().U32(1))).empty());
    }
    // Six requests of two kinds leave two lines, in the order in which the kinds first came. A
    // further request of a known kind adds nothing, so a client that repeats itself does not fill
    // the log.
    ASSERT_EQ(log.size(), before + 2);
    EXPECT_NE(log[before].find("not served: bow shot (75)"), std::string::npos) << log[before];
    EXPECT_NE(log[before + 1].find("not served: stack a container (183)"), std::string::npos) << log[before + 1];
    // The exit window's quit request (flag 0) gets the log-off dialog; its
    // "Log off now" (flag 1) ends the session; both logged with the flag.
    const std::vector<MessageBytes> dialog = Answer(Bytes(MakePlayerQuitRequest("direct dialog init", 0)));
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0], BuildMessage(138, ByteWriter().U32(6).I32(2)));
    // Flag 0 only opens the dialog, so the session has to stay in the world for the player to be
    // able to choose; the stage changes with flag 1.
    EXPECT_EQ(session.CurrentStage(), ServerSession::Stage::World);
    EXPECT_NE(log.back().find("asks to quit (reason 7, flag 0, \"direct dialog init\")"), std::string::npos)
        << log.back();
    EXPECT_TRUE(Answer(Bytes(MakePlayerQuitRequest("direct from dialog", 1))).empty());
    EXPECT_EQ(session.CurrentStage(), ServerSession::Stage::Ended);
    EXPECT_NE(log.back().find("quits (reason 7, flag 1, \"direct from dialog\")"), std::string::npos) << log.back();
}

TEST_F(SampleServerSession, TheSkillsLevelUpAndStatUpWindowsGetThePlayersNewValues)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    struct Case {
        const char* what;
        MessageBytes request;
        std::vector<uint16_t> answers;
    };
    // The eight values add up to 49 + 50 + 51 + 5 x 50 = 400, which the server wants kept. The row
    // with one point left over has 399 and is refused although 399 + 1 is 400 again; the row with
    // 52 has 401 and is refused for its sum.
    const float moved[8] = {49.0f, 50.0f, 51.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f};
    // The order matters: the lock state set in the first row comes back with the later raise of
    // skill 55, and accepting "two skills raised" uses up the level, so the rows after it find
    // nothing to spend. The raise has an empty row between its two skills, and both are still
    // answered with a 68, so an empty row is passed over and does not end the list. The refused
    // rows before it must not use the level up.
    const Case cases[] = {
        {"a lock state", SkillLock(55, 2), {68}},
        {"a skill id past the 250", SkillLock(250, 2), {}},
        {"a lock state past 3", SkillLock(55, 4), {}},
        {"the level-up window", Bytes(WindowRequest<AdvancementOpenRequest>(LevelUpOpenRequestId)), {151}},
        {"more gained than the points give", LevelUpApply(0, {{55, 20.5f}, {53, 11.0f}}), {}},
        {"a skill lowered", LevelUpApply(10, {{55, 11.0f}}), {}},
        {"a skill named twice", LevelUpApply(8, {{55, 13.0f}, {55, 13.0f}}), {}},
        {"more points left than given", LevelUpApply(11, {}), {}},
        {"two skills raised", LevelUpApply(5, {{55, 14.0f}, {0, 0.0f}, {53, 9.0f}}), {68, 68, 72}},
        {"the level is spent: no window", Bytes(WindowRequest<AdvancementOpenRequest>(LevelUpOpenRequestId)), {}},
        {"the level is spent: no choices", LevelUpApply(10, {{52, 6.0f}}), {}},
        {"the stat-up window", Bytes(WindowRequest<AdvancementOpenRequest>(StatUpOpenRequestId)), {154}},
        {"points left over", StatUpApply(1, {48.0f, 50.0f, 51.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f}), {}},
        {"the sum changed", StatUpApply(0, {49.0f, 50.0f, 52.0f, 50.0f, 50.0f, 50.0f, 50.0f, 50.0f}), {}},
        {"a point moved", StatUpApply(0, {std::begin(moved), std::end(moved)}), {206}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(Deliver(Answer(c.request))), c.answers) << c.what;

    // Read where the client's handlers read them: 68 +12 skill, +16 level,
    // +20 value, +24 lock state, +36 refresh; 151 and 154 +12; 72 +12 level,
    // +16 experience, +20 level-up flag; 206 +12 the current stats in the
    // order 0-4, 6, 7, 5, +44 their maxima.
    std::vector<YMessageFields> skills, progress, points, stats;
    for (const MessageBytes& m : sent) {
        const YMessageFields f(m.data(), static_cast<uint32_t>(m.size()));
        const uint16_t id = MessageId(m);
        if (id == 68)
            skills.push_back(f);
        else if (id == 72)
            progress.push_back(f);
        else if (id == 151 || id == 154)
            points.push_back(f);
        else if (id == 206)
            stats.push_back(f);
    }
    // One message comes from the lock state and two from the raise; the refused rows sent none.
    ASSERT_EQ(skills.size(), 3u);
    const struct {
        int32_t id;
        float value;
        uint8_t lock;
    } changed[] = {{55, 12.0f, 2}, {53, 9.0f, 0}, {55, 14.0f, 2}};
    // The first entry shows skill 55 still at 12 with its new lock, the third the same skill at 14
    // with the lock kept.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(skills[k].I(12), changed[k].id) << k;
        EXPECT_EQ(skills[k].I(16), 1) << k;
        EXPECT_EQ(skills[k].F(20), changed[k].value) << k;
        EXPECT_EQ(skills[k].B(24), changed[k].lock) << k;
        EXPECT_EQ(skills[k].B(36), 1) << k << ": the skills window is refreshed";
    }
    // Only the two windows that were opened sent their points. The level-up window asked for after
    // the level was spent got no message at all.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].I(12), ServerSession::LevelUpPoints);
    EXPECT_EQ(points[1].I(12), ServerSession::StatAdjustments);
    ASSERT_EQ(progress.size(), 1u);
    // Spending the points brings the player to level 2 with the experience back at 0.
    EXPECT_EQ(progress[0].I(12), 2);
    EXPECT_EQ(progress[0].I(16), 0);
    EXPECT_EQ(progress[0].I(20), 0) << "the level-up button goes";
    ASSERT_EQ(stats.size(), 1u);
    // The message has the stats in another order than the session does: the sixth float, at 12 + 4
    // x 5 = 32, is stat 6, and stat 5 comes last. The maxima start at 12 + 8 x 4 = 44.
    const size_t order[8] = {0, 1, 2, 3, 4, 6, 7, 5};
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(stats[0].F(12 + 4 * k), moved[order[k]]) << k;
        EXPECT_EQ(stats[0].F(44 + 4 * k), 100.0f) << k;
        EXPECT_EQ(session.Stats()[k], moved[k]) << k;
    }
    EXPECT_EQ(session.Skill(53).value, 9.0f);
    // Skill 52 appeared only in the row sent after the level was spent, which asked for 6, so it
    // must still be at 5.
    EXPECT_EQ(session.Skill(52).value, 5.0f);

    // The stat moves run out: the window is not opened again.
    for (int k = 1; k < ServerSession::StatAdjustments; ++k)
        EXPECT_EQ(Ids(Answer(StatUpApply(0, {std::begin(moved), std::end(moved)}))), std::vector<uint16_t>{206}) << k;
    // The table made the first move and the loop the remaining ones, StatAdjustments in all. One
    // more with the same values is refused, though the same message was accepted just before.
    EXPECT_TRUE(Answer(StatUpApply(0, {std::begin(moved), std::end(moved)})).empty());
    const std::vector<MessageBytes> none = Deliver(Answer(Bytes(WindowRequest<AdvancementOpenRequest>(StatUpOpenRequestId))));
    // Unlike the level-up window, which stays silent once the level is spent, this request is
    // still answered, with 0 moves left.
    ASSERT_EQ(Ids(none), std::vector<uint16_t>{154});
    EXPECT_EQ(YMessageFields(none[0].data(), static_cast<uint32_t>(none[0].size())).I(12), 0);
}

// Follows one crate through its life: selected, opened, items moved out and in, closed, labelled.
// The session remembers which container is open and whether a label was asked for, and the refused
// rows try each step before or after its time.
TEST_F(SampleServerSession, TheCrateOpensFromItsUseOptionsAndItsItemsMoveInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    const std::vector<SectorObjectFixture> objects = SampleObjects();
    // The crate is found by its class, so the test does not depend on its id or on its place in
    // the list.
    const auto crate = std::find_if(objects.begin(), objects.end(),
                                    [](const SectorObjectFixture& o) { return o.classId == SampleCrateClass; });
    ASSERT_NE(crate, objects.end());
    const int32_t crateId = static_cast<int32_t>(crate->id);
    const uint32_t rockId = objects[0].id;
    // Gives the container and the slot of an item, with container 0 for the inventory, or -1 and
    // -1 for an item the session does not have. It searches the crate's items as well, since they
    // are in the same list.
    auto placeOf = [this](int32_t itemId) {
        for (const HeldItem& held : session.Items())
            if (held.item.itemId == itemId)
                return std::make_pair(held.container, held.item.slot);
        return std::make_pair(-1, -1);
    };
    struct Case {
        const char* what;
        MessageBytes request;
        std::vector<uint16_t> answers;
    };
    // The crate's items can be reached only between option 0, which opens it, and the message that
    // closes it: the same kind of move is refused before, answered in between and refused again
    // after. A move across the crate's edge gets one message for the inventory, 123 for an item
    // gained or 120 for one given away, and then a 163 with the crate's new contents. The label is
    // accepted because the row before it asked for the label window.
    const Case cases[] = {
        {"the crate selected", Bytes(MakeUseRequest(crate->id, SampleCrateClass, 0)), {144}},
        {"a rock selected", Bytes(MakeUseRequest(rockId, objects[0].classId, 0)), {144}},
        {"nothing known selected", Bytes(MakeUseRequest(9999, 0, 0)), {}},
        {"into the closed crate", Bytes(MakeItemMove(8002, 21, 0, 5001, 0, 0, 5, crateId, 0)), {}},
        {"details of an item in the closed crate", Bytes(MakeItemDetailsRequest(8101, 1.0f, 2.0f)), {}},
        {"the crate's first option: open", Bytes(MakeItemActionRequest(crate->id, 0)), {163}},
        {"an option the crate does not offer", Bytes(MakeItemActionRequest(crate->id, 2)), {}},
        {"details of the crate's rock", Bytes(MakeItemDetailsRequest(8101, 300.0f, 40.0f)), {182}},
        {"the crate's rock into the inventory", Bytes(MakeItemMove(8101, 0, crateId, 5001, 1, 0, 23, 0, 5001)),
         {123, 163}},
        {"the player's rock into the crate", Bytes(MakeItemMove(8002, 21, 0, 5001, 0, 0, 5, crateId, 0)),
         {120, 163}},
        {"a place past the crate's capacity", Bytes(MakeItemMove(8003, 22, 0, 5001, 0, 0, 10, crateId, 0)), {}},
        {"the bag with its items into the crate",
         Bytes(MakeItemMove(SampleBagItemId, 26, 0, 5001, 0, 0, 6, crateId, 0)), {}},
        {"the crate window closed", ContainerClosed(crate->id), {}},
        {"the crate's lantern once it is closed", Bytes(MakeItemMove(8102, 3, crateId, 5001, 1, 0, 24, 0, 5001)),
         {}},
        {"the crate's second option: a label", Bytes(MakeItemActionRequest(crate->id, 1)), {213}},
        {"the label", EntityLabel(crate->id, "Tools of the camp"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(Deliver(Answer(c.request))), c.answers) << c.what;
    // The rocks have changed places, while the lantern and the bag are where they started, as
    // their moves were refused.
    EXPECT_EQ(placeOf(8101), std::make_pair(0, 23));
    EXPECT_EQ(placeOf(8002), std::make_pair(crateId, 5));
    EXPECT_EQ(placeOf(8102), std::make_pair(crateId, 3));
    EXPECT_EQ(placeOf(SampleBagItemId), std::make_pair(0, 26));

    // Read back by the client's readers: the options (+12 target, +16 its
    // class, +20 kind 3, +60 count, +64 codes), the crate as it opened and
    // after each move, the details with the anchor of the request, the label
    // window's entity.
    std::vector<MessageBytes> options, crates, details, labels;
    for (const MessageBytes& m : sent) {
        const uint16_t id = MessageId(m);
        if (id == 144)
            options.push_back(m);
        else if (id == 163)
            crates.push_back(m);
        else if (id == 182)
            details.push_back(m);
        else if (id == 213)
            labels.push_back(m);
    }
    // Three things were selected, but the unknown id 9999 got no answer.
    ASSERT_EQ(options.size(), 2u);
    const YMessageFields offered(options[0].data(), static_cast<uint32_t>(options[0].size()));
    EXPECT_EQ(offered.I(12), crateId);
    EXPECT_EQ(offered.I(16), static_cast<int32_t>(SampleCrateClass));
    EXPECT_EQ(offered.I(20), 3);
    EXPECT_EQ(offered.Position(32).x, crate->position.x);
    ASSERT_EQ(offered.I(60), 2);
    EXPECT_EQ(offered.I(64), 6) << "Open";
    EXPECT_EQ(offered.I(68), 9) << "Label";
    EXPECT_EQ(YMessageFields(options[1].data(), 108).I(60), 1) << "a rock is only labelled";

    // The crate came once when it opened and once after each of the two moves that were accepted.
    ASSERT_EQ(crates.size(), 3u);
    const struct {
        uint8_t refreshOnly;
        std::vector<std::pair<int32_t, int32_t>> items;  // id, place
    } expected[] = {{0, {{8101, 0}, {8102, 3}}}, {1, {{8102, 3}}}, {1, {{8002, 5}, {8102, 3}}}};
    // refreshOnly is 0 the first time and 1 after that, which tells the opening of the window from
    // an update of its contents. The third list has 8002 in place 5 ahead of 8102 in place 3, so
    // the entries do not follow the places.
    for (size_t k = 0; k < crates.size(); ++k) {
        ContainerOpenMessage open;
        ASSERT_TRUE(ReadContainerOpen(crates[k].data(), crates[k].size(), open)) << k;
        EXPECT_EQ(open.containerId, crateId) << k;
        EXPECT_EQ(open.kind, 5) << k;
        EXPECT_EQ(open.capacity, SampleCrateCapacity) << k;
        EXPECT_EQ(open.refreshOnly, expected[k].refreshOnly) << k;
        EXPECT_STREQ(open.title.c_str(), "Crate") << k;
        ASSERT_EQ(open.count, static_cast<int32_t>(expected[k].items.size())) << k;
        for (int32_t i = 0; i < open.count; ++i) {
            ItemMessage item;
            // The items lie one behind the other, ItemSize bytes each, so entry i starts at i x
            // ItemSize and the reader is given exactly one record.
            ASSERT_TRUE(item.Assign(open.items + i * ContainerOpenMessage::ItemSize, ContainerOpenMessage::ItemSize));
            EXPECT_EQ(item.itemId, expected[k].items[i].first) << k;
            EXPECT_EQ(item.slot, expected[k].items[i].second) << k;
        }
    }

    // Details were asked for twice, and only the request made with the crate open was answered.
    // The anchor is the one sent with that request, 300 and 40; the refused one had 1 and 2.
    ASSERT_EQ(details.size(), 1u);
    ItemDetails read;
    ASSERT_TRUE(ReadItemDetails(details[0].data(), details[0].size(), read));
    EXPECT_EQ(read.anchorX, 300.0f);
    EXPECT_EQ(read.anchorY, 40.0f);
    EXPECT_EQ(read.item.itemId, 8101);
    EXPECT_STREQ(read.item.name, "Rock");
    EXPECT_STREQ(read.item.description, "A rock someone left in the crate.");

    ASSERT_EQ(Ids(labels), std::vector<uint16_t>{213});
    EXPECT_EQ(YMessageFields(labels[0].data(), 16).I(12), crateId);
    // Both parts must stand in the same line: the label's text alone could also come from a line
    // that refuses it.
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) {
                               return line.find("\"Tools of the camp\"") != std::string::npos &&
                                      line.find("accepted") != std::string::npos;
                           }),
              log.end());
    // A label nobody asked for is refused; no label window opens unasked.
    EXPECT_TRUE(Answer(EntityLabel(crate->id, "again")).empty());
    // The one option chosen allowed one label, and the first label used it up.
    EXPECT_NE(log.back().find("refused"), std::string::npos) << log.back();
    // Three ticks, a ping step apart, so that a label window opened by the passing of time would
    // be noticed.
    for (int k = 1; k <= 3; ++k)
        for (const MessageBytes& m : session.Tick(ServerSession::PingStep * k))
            EXPECT_NE(MessageId(m), 213);
}

TEST_F(SampleServerSession, ACharacterSelectedOffersItsActionsAndAHeldItemItsDetails)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    Deliver(session.Tick(1.0));
    // The request names only the character's id, with zeros for the rest; the session has to find
    // out by itself that 6002 is a character.
    const std::vector<MessageBytes> offered = Deliver(Answer(Bytes(MakeUseRequest(6002, 0, 0))));
    ASSERT_EQ(Ids(offered), std::vector<uint16_t>{144});
    const YMessageFields f(offered[0].data(), static_cast<uint32_t>(offered[0].size()));
    EXPECT_EQ(f.I(12), 6002);
    EXPECT_EQ(f.I(16), 0) << "its class, below the interact frame's: the use menu shows them";
    EXPECT_EQ(f.I(20), 2) << "a character";
    EXPECT_EQ(f.Position(32).sector, SampleStartSector);
    ASSERT_EQ(f.I(60), 4);
    const int32_t codes[4] = {30, 31, 34, 35};  // Friend, Foe, Invite to Party, Trade
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(f.I(64 + 4 * k), codes[k]) << k;
    // The four codes fill +64 to +79, so the place for a fifth, at +80, must be empty.
    EXPECT_EQ(f.I(80), 0);
    // An option chosen is noted; none past the four.
    EXPECT_TRUE(Answer(Bytes(MakeItemActionRequest(6002, 3))).empty());
    // The request carries the position in the offered list and the log shows the code found there:
    // position 3 is code 35. Position 4 is past the end of the list and is refused.
    EXPECT_NE(log.back().find("use option 35 of 6002"), std::string::npos) << log.back();
    EXPECT_TRUE(Answer(Bytes(MakeItemActionRequest(6002, 4))).empty());
    EXPECT_NE(log.back().find("refused"), std::string::npos) << log.back();

    // The axe's details, lines and all, at the anchor the client sent.
    const std::vector<MessageBytes> details = Deliver(Answer(Bytes(MakeItemDetailsRequest(8001, 12.5f, 600.0f))));
    ASSERT_EQ(Ids(details), std::vector<uint16_t>{182});
    ItemDetails read;
    ASSERT_TRUE(ReadItemDetails(details[0].data(), details[0].size(), read));
    EXPECT_EQ(read.anchorX, 12.5f);
    EXPECT_EQ(read.anchorY, 600.0f);
    EXPECT_EQ(read.item.itemId, 8001);
    EXPECT_STREQ(read.item.name, "Axe");
    EXPECT_STREQ(read.item.description, "A felling axe.\nIt rides in the belt's logging place.");
    EXPECT_TRUE(Answer(Bytes(MakeItemDetailsRequest(9999, 0.0f, 0.0f))).empty()) << "an item not held";
}

// Each request here gets no answer, so the log is the only place where its effect shows. The words
// refused and accepted tell the two outcomes apart.
TEST_F(SampleServerSession, RefusedAndNotedRequestsAreLoggedAndNotAnswered)
{
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    CraftSelection craft;
    craft.schemeId = 44;
    struct Case {
        const char* what;
        MessageBytes request;
        const char* logged;  // "" when nothing is logged
    };
    // The two rows for thrown object 900 belong together: the second is silent only because the
    // first has already been logged.
    const Case cases[] = {
        {"a game-master command", Bytes(MakeGmRequest(GmHideCode)),
         "refused: game-master command 14, the sample player has no game-master rights"},
        {"a spawn", Bytes(MakeSpawnRequest()), "refused: spawn, the sample player has no game-master rights"},
        {"an ignore", Bytes(MakeIgnoreRequest("Bram", true)), "refused: ignore of \"Bram\""},
        {"an invitation", Bytes(MakeSocialInvite(31, "Wynn")), "refused: social invitation 31 of \"Wynn\""},
        {"an attack", Bytes(MakeAttackRequest(6001, 1, 0.0f, 1.0f, 2)), "accepted: attack on 6001 with hand 1"},
        {"a thrown object's end", Bytes(MakeThrownDoneRequest(900)), "accepted: thrown object 900 ended"},
        {"the same end again, every frame", Bytes(MakeThrownDoneRequest(900)), ""},
        {"a project placed", Bytes(MakePlaceProjectRequest(12, SampleEntryPosition())),
         "accepted: construction step 121"},
        {"a crafting step", Bytes(MakeCraftStepRequest(craft)), "accepted: crafting step of scheme 44"},
    };
    for (const Case& c : cases) {
        const size_t before = log.size();
        EXPECT_TRUE(Answer(c.request).empty()) << c.what;
        // An empty text stands for a request that must leave the log as it was.
        if (c.logged[0] == '\0') {
            EXPECT_EQ(log.size(), before) << c.what;
            continue;
        }
        // Exactly one new line for each request, so that the last line is sure to belong to it.
        ASSERT_EQ(log.size(), before + 1) << c.what;
        EXPECT_NE(log.back().find(c.logged), std::string::npos) << c.what << ": " << log.back();
    }
}

TEST(SampleServerStream, TakesWholeMessagesOffTheBytesAsTheyArrive)
{
    // A plain TEST has no fixture whose SetUp would set the key, so it is set here before anything
    // is framed.
    ASSERT_TRUE(SetScrambleKey(SampleServerSettings().scrambleKey.c_str()));
    // The trailing blanks give the line its length; the second message is a short one, so the
    // stream meets both kinds one after the other.
    const MessageBytes first = Bytes(MakeChatRequest(0, "", "a line long enough to be packed                 "));
    const MessageBytes second = Bytes(MakePlayerRequest(34, 5001));
    MessageBytes wire = WireBytes(first);
    const MessageBytes more = WireBytes(second);
    wire.insert(wire.end(), more.begin(), more.end());
    // Byte by byte, then everything at once.
    for (size_t chunk : {size_t(1), wire.size()}) {
        MessageStream stream;
        std::vector<MessageBytes> taken;
        MessageBytes m;
        for (size_t at = 0; at < wire.size(); at += chunk) {
            // min cuts the last piece to what is left. With chunks of 1 there are as many turns as
            // bytes, with the full size just one.
            stream.Append(wire.data() + at, std::min(chunk, wire.size() - at));
            MessageStream::Result result;
            // Has to go on until no whole message is left: with everything appended at once, both
            // messages come out after a single Append, and stopping at the first would leave the
            // second behind.
            while ((result = stream.Next(m)) == MessageStream::Result::Message)
                taken.push_back(m);
            // After each piece the stream must ask for more, whether it holds part of a message or
            // nothing; a header that has arrived only in part must not count as broken.
            ASSERT_EQ(result, MessageStream::Result::NeedMore);
        }
        ASSERT_EQ(taken.size(), 2u) << "chunks of " << chunk;
        EXPECT_EQ(taken[0], first);
        EXPECT_EQ(taken[1], second);
        // Nothing may stay behind once both messages are out, or the next message would be read
        // from the wrong place.
        EXPECT_EQ(stream.Buffered(), 0u);
    }
    // A header the frame refuses ends the connection.
    MessageStream stream;
    // The fields make 2 + 2 + 4 + 2 + 2 = 12 bytes, so the stream has a whole header to judge and
    // cannot just ask for more. They are scrambled first so that the stream reads these very
    // values.
    const MessageBytes bad = Scrambled(ByteWriter().U16(6).U16(0).U32(5).U16(0).U16(0).Release());
    stream.Append(bad.data(), bad.size());
    MessageBytes m;
    EXPECT_EQ(stream.Next(m), MessageStream::Result::Broken);
}

TEST(SampleServerSettingsFiles, AreReadByTheClientAndNeverReplaceAnotherFile)
{
    const fs::path folder = fs::current_path() / "sample_server_settings";
    // Clears what an earlier run that stopped halfway may have left: the foreign protocol.cfg
    // written at the end of this test would make the first write fail.
    fs::remove_all(folder);
    const ServerSettings settings = SampleServerSettings();
    std::string error;
    ASSERT_TRUE(WriteClientSettings(folder.string(), settings, error)) << error;
    // Writing twice must work, so the writer has to tell its own files from those of others and
    // cannot simply refuse every file that exists.
    ASSERT_TRUE(WriteClientSettings(folder.string(), settings, error)) << "its own files are written again";
    YProtocolConfig config;
    YTextLong why;
    ASSERT_TRUE(LoadProtocolConfig((folder / "protocol.cfg").string().c_str(), config, why)) << why.c_str();
    EXPECT_STREQ(config.scrambleKey.c_str(), settings.scrambleKey.c_str());
    EXPECT_STREQ(config.passwordSalt.c_str(), settings.passwordSalt.c_str());
    EXPECT_TRUE(config.serverAddresses[0].IsEmpty()) << "the built-in loopback address";
    // Only the address differs, so the second write also shows that a file of its own is replaced
    // with new contents.
    ServerSettings elsewhere = settings;
    elsewhere.address = "127.31.7.2";
    ASSERT_TRUE(WriteClientSettings(folder.string(), elsewhere, error)) << error;
    ASSERT_TRUE(LoadProtocolConfig((folder / "protocol.cfg").string().c_str(), config, why)) << why.c_str();
    for (const YTextShort& address : config.serverAddresses)
        EXPECT_STREQ(address.c_str(), "127.31.7.2") << "every server the login window offers";

    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before WriteClientSettings looks at the file.
    std::ofstream(folder / "protocol.cfg", std::ios::trunc) << "scramble_key=a real server's key\n";
    EXPECT_FALSE(WriteClientSettings(folder.string(), settings, error));
    // The error must name the file in the way, so that the user can tell which one to move.
    EXPECT_NE(error.find("protocol.cfg"), std::string::npos) << error;
    std::string kept;
    {
        // The block closes the file before the folder is removed; some systems do not delete a
        // file that is still open.
        std::ifstream in(folder / "protocol.cfg");
        std::getline(in, kept);
    }
    // A refusal alone is not enough: the file must also still have its own first line.
    EXPECT_EQ(kept, "scramble_key=a real server's key");
    fs::remove_all(folder);
}

}  // namespace
