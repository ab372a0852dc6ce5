// A scripted stream of every id from 1 to 220 over the real socket: each id
// with a dispatcher case reaches it once, whichever thread it is routed to.
#include "net/dispatch_messages.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"

#include "net/message_frame.h"
#include "support/client/scripted_server_peer.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <set>

namespace {

TEST(DispatcherStreamTest, EveryIdFromTheServerIsRoutedAndDispatched)
{
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
    RecordingSessionHost host;
    YorvuSocket socket{host};
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    std::set<uint16_t> expected;
    for (uint16_t id = 1; id <= MaxMessageId; ++id) {
        // Id 220 gets a hand-made body of two zero 32-bit values, 20 bytes with the header, in
        // place of what ValidMessage would return.
        if (id == 220) {
            peer.Send(BuildMessage(220, ByteWriter().U32(0).U32(0)));
        } else {
            peer.Send(ValidMessage(id));
        }
        // The expectation comes from the dispatch table itself, so an id without a case is still
        // sent but must not turn up: the sets are compared for equality.
        if (DispatchRowOf(id).handled) {
            expected.insert(id);
        }
    }
    uint8_t ticket[1024] = {};
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40));
    ASSERT_TRUE(peer.Finish());
    std::set<uint16_t> dispatched;
    // Queues B and C are drained here, on the same thread as the pump, because a pump alone would
    // leave their ids waiting.
    WaitFor(
        [&] {
            socket.PumpMessages();
            socket.DrainWorkerQueue(YRouteTarget::QueueB);
            socket.DrainWorkerQueue(YRouteTarget::QueueC);
            const std::vector<uint16_t> ids = host.Dispatched();
            dispatched = std::set<uint16_t>(ids.begin(), ids.end());
            return dispatched == expected;
        },
        10000);
    EXPECT_EQ(expected, dispatched);
    // A set hides repeats. An id dispatched twice would leave the sets equal but make the recorded
    // list longer than the expected set.
    EXPECT_EQ(expected.size(), host.Dispatched().size());
    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    WSACleanup();
}

}  // namespace
