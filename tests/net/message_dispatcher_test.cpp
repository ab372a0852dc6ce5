// The dispatcher's table, its length checks and the lock it holds per id.
#include "net/dispatch_messages.h"
#include "net/recording_session_host.h"

#include "core/byte_writer.h"
#include "net/dispatch/dispatch_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

// The lock of every id with a case: E held around the case, H taken by the
// handler, – neither.
const std::set<uint16_t> EngineIds = {
    42,  43,  47,  53,  54,  55,  56,  57,  58,  60,  62,  63,  64,  65,  67,  72,  82,  84,
    86,  88,  92,  93,  94,  101, 102, 104, 105, 106, 112, 113, 134, 135, 139, 140, 142, 144,
    151, 154, 156, 158, 159, 160, 162, 164, 168, 170, 192, 193, 194, 195, 206, 209, 210, 211, 212,
    213, 217, 219};
const std::set<uint16_t> HandlerIds = {26,  27,  45,  46,  49,  50,  51,  95,  96,  97,  98,  100, 120,
                                       123, 138, 173, 178, 185, 186, 187, 189, 196, 198, 200};
const std::set<uint16_t> UnlockedIds = {13,  16,  18,  19,  29,  31,  32,  38,  39,  40,  68,  70,  71,  110,
                                        114, 116, 118, 119, 122, 124, 125, 126, 137, 149, 163, 165, 166,
                                        182, 205};
// Unlocked cases that run under the engine lock all the same: they write the
// local player, the select slots or the chat input on a receiving thread, 16
// and 29 both delete the select-slot players, and 13 and 110 read the
// character list that other threads grow.
const std::set<uint16_t> LockedAnyway = {13, 16, 29, 110, 114, 116, 118, 119, 122, 137};

// The exceptions are looked up together with the engine ids, before the other sets. So 13, listed
// as unlocked, gives Engine, while 100 gives Handler and 18 gives None.
YRouteLock ExpectedLock(uint16_t id)
{
    if (EngineIds.count(id) != 0 || LockedAnyway.count(id) != 0) {
        return YRouteLock::Engine;
    }
    return HandlerIds.count(id) != 0 ? YRouteLock::Handler : YRouteLock::None;
}

bool HasCase(uint16_t id)
{
    return EngineIds.count(id) + HandlerIds.count(id) + UnlockedIds.count(id) != 0;
}

TEST(DispatchTableTest, EveryIdHasThePartsCaseAndLock)
{
    // 58 engine, 24 handler and 29 unlocked ids. A new case must be added to one of the sets and
    // to this sum.
    EXPECT_EQ(111u, EngineIds.size() + HandlerIds.size() + UnlockedIds.size());
    // Runs past 219, the highest id with a case, so that a row handled by mistake beyond it is
    // noticed too.
    for (uint16_t id = 0; id <= 230; ++id) {
        const YDispatchRow& row = DispatchRowOf(id);
        ASSERT_EQ(HasCase(id), row.handled) << "id " << id;
        if (!row.handled) {
            continue;
        }
        EXPECT_EQ(ExpectedLock(id), row.lock) << "id " << id;
        EXPECT_NE('\0', row.handler[0]) << "id " << id;
        // Every case is reached through the router, and under the same lock.
        EXPECT_EQ(YRouteHandler::Dispatcher, RouteOf(id).handler) << "id " << id;
        EXPECT_EQ(row.lock, RouteOf(id).lock) << "id " << id;
    }
}

class DispatcherTest : public ::testing::Test {
protected:
    // True does not mean that a case ran: unknown and malformed messages also return true. Whether
    // one ran is read from the host's record.
    bool Dispatch(const MessageBytes& m) { return socket.DispatchMessage(m.data(), static_cast<uint32_t>(m.size())); }

    RecordingSessionHost host;
    YorvuSocket socket{host};
};

// Holds the engine lock here and dispatches from a second thread. An engine case must wait for the
// release; the others must finish while the lock is still held. For handler ids this shows only
// that they do not wait for the engine lock.
TEST_F(DispatcherTest, EachCaseRunsUnderItsLock)
{
    for (uint16_t id = 1; id <= MaxMessageId; ++id) {
        if (!DispatchRowOf(id).handled) {
            continue;
        }
        host.dispatched.clear();
        const MessageBytes message = ValidMessage(id);
        host.engineLock.Enter();
        std::thread dispatcher([&] { Dispatch(message); });
        if (DispatchRowOf(id).lock == YRouteLock::Engine) {
            // Gives the thread time to reach the lock. The release has to come before the join, or
            // the join would wait forever.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(host.Dispatched().empty()) << "id " << id << " ran without the engine lock";
            host.engineLock.Leave();
            dispatcher.join();
        } else {
            // Joined before the release on purpose: a case that wrongly took the engine lock would
            // hang here.
            dispatcher.join();
            host.engineLock.Leave();
        }
        EXPECT_EQ(std::vector<uint16_t>{id}, host.Dispatched()) << "id " << id;
    }
}

TEST_F(DispatcherTest, IdsWithoutACaseAreIgnored)
{
    for (uint16_t id : {33, 109, 216, 0, 221}) {
        EXPECT_TRUE(Dispatch(BuildMessage(id, ByteWriter().Zeros(200)))) << id;
    }
    EXPECT_TRUE(host.Dispatched().empty());
}

TEST_F(DispatcherTest, WhileReloadingOnlyThePingPasses)
{
    host.state.reloading = true;
    // While reloading, the refusal shows in the return value, unlike the dropped messages of the
    // other tests, which return true.
    EXPECT_FALSE(Dispatch(ValidMessage(13)));
    EXPECT_FALSE(Dispatch(ValidMessage(31)));
    EXPECT_TRUE(host.Dispatched().empty());
}

TEST_F(DispatcherTest, ShortOverlongAndOvercountedMessagesAreDropped)
{
    // Builds a zeroed message of the given total length and writes the low 16 bits of the count at
    // its offset, low byte first. Count and length are independent, so they can contradict each
    // other.
    auto counted = [](uint16_t id, size_t countOffset, uint32_t count, size_t total) {
        MessageBytes m = BuildMessage(id, ByteWriter().Zeros(total - 12));
        m[countOffset] = static_cast<uint8_t>(count);
        m[countOffset + 1] = static_cast<uint8_t>(count >> 8);
        return m;
    };
    struct Case {
        const char* what;
        MessageBytes message;
        bool runs;
    };
    // Entries of 50 take 892 bytes from +16, so ten make 8936; eleven are dropped even with all
    // their bytes there. Entries of 193 take 532 from +20, so fifty make 26620, again the most
    // allowed. Trees of 40 take 24 from +20. The 4511 bytes for 16 make 4523 with the header, one
    // short of 4524.
    const Case cases[] = {
        {"16 whole", ValidMessage(16), true},
        {"16 one byte short", BuildMessage(16, ByteWriter().Zeros(4511)), false},
        {"29 overlong", BuildMessage(29, ByteWriter().Zeros(48)), false},
        {"header only", BuildMessage(101), false},
        {"50 ten entries", counted(50, 12, 10, 8936), true},
        {"50 eleven entries, bytes for them", counted(50, 12, 11, 16 + 892 * 11), false},
        {"50 a count past the bytes", counted(50, 12, 5, 16 + 892 * 4), false},
        {"193 fifty entries", counted(193, 16, 50, 26620), true},
        {"193 fifty-one entries", counted(193, 16, 51, 20 + 532 * 51), false},
        {"165 count 0", counted(165, 12, 0, 16), true},
        {"165 a count past the bytes", counted(165, 12, 2, 16 + 220), false},
        {"40 two trees", counted(40, 12, 2, 20 + 48), true},
        {"40 a tree missing", counted(40, 12, 2, 20 + 24), false},
        {"163 a huge count", counted(163, 68, 0xffff, 136 + 840), false},
    };
    for (const Case& c : cases) {
        // The host's record is emptied for each case, or an earlier run would count for a later
        // message.
        host.dispatched.clear();
        EXPECT_TRUE(Dispatch(c.message)) << c.what;
        EXPECT_EQ(c.runs, !host.Dispatched().empty()) << c.what;
    }
}

// The same rule as in the engine's case 31, checked on a fresh state without an engine: with
// nothing pending the request must stay at 0.
TEST(ClientStateTest, WorldReadyWithoutAPendingRequestLeavesItAtZero)
{
    YClientState state;
    state.SetWorldReadyAgain();
    EXPECT_EQ(0, state.GetWorldLoadRequest());
}

}  // namespace
