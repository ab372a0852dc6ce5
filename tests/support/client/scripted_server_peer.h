// A scripted game server for tests: listens on a loopback port chosen by the
// system, accepts the client's connections and plays a script of steps on
// its own thread, using the real message frame (packing and scrambling with
// the process's scrambling key, which the test sets first).
//
// The client opens both of its connections to the same address and port;
// the peer numbers them in the order it accepts them: 1, then 2 (a second
// login's connections are 3 and 4). A step on a connection that is not yet
// accepted accepts connections until it is.
//
//     ScriptedServerPeer peer;
//     peer.Expect(6)
//         .Send(BuildMessage(5, reply))
//         .Accept(2)
//         .SendBundle({BuildMessage(15, character), BuildMessage(9)}, 2);
//     ASSERT_TRUE(peer.Start());
//     ... run the client against 127.0.0.1:peer.Port() ...
//     EXPECT_TRUE(peer.Finish());
//     peer.Received();  // every message the peer read, decoded
//
// Every wait is bounded by the step timeout (DefaultStepTimeoutMs unless a
// Timeout step changed it); the first failing step ends the script and is
// reported by Finish. Connections stay open after the script ends until a
// Close step or the peer's destruction. Windows only (WinSock).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/client/engine_frames.h"
#include "support/writers/message_builder.h"

// One message the peer read from the client.
struct PeerMessage {
    int connection = 0;  // 1, 2, ... in the order accepted
    MessageBytes wire;     // as it came, unscrambled, still packed
    MessageBytes message;  // unpacked, packed length cleared: the record as built

    uint16_t Id() const { return MessageId(message); }
};

class ScriptedServerPeer {
public:
    // Sees the unpacked message, header included.
    using Predicate = std::function<bool(const MessageBytes& message)>;

    static constexpr int DefaultStepTimeoutMs = HangGuardMs;

    ScriptedServerPeer();
    // Ends the script (at its next wait slice), closes every socket.
    ~ScriptedServerPeer();
    ScriptedServerPeer(const ScriptedServerPeer&) = delete;
    ScriptedServerPeer& operator=(const ScriptedServerPeer&) = delete;

    // Script steps, added before Start.

    // Bounds every later wait of the script.
    ScriptedServerPeer& Timeout(int milliseconds);
    // Waits for the client to open the connection.
    ScriptedServerPeer& Accept(int connection);
    // Messages of this id that arrive while an Expect waits for another are
    // passed over (periodic reports whose timing the script cannot know).
    ScriptedServerPeer& Ignore(uint16_t id);
    // Reads one message; fails on another id, on a predicate that says no,
    // on bytes that are not a valid message, on a close or a time-out.
    ScriptedServerPeer& Expect(uint16_t id, Predicate predicate = {}, int connection = 1);
    ScriptedServerPeer& Expect(uint16_t id, int connection) { return Expect(id, {}, connection); }
    // Waits for the client to close the connection; a message arriving first
    // is recorded and fails the step.
    ScriptedServerPeer& ExpectClosed(int connection);
    // Packs, scrambles and sends one message record.
    ScriptedServerPeer& Send(MessageBytes message, int connection = 1);
    // Sends a bundle (id 220) of the given records (BuildBundle).
    ScriptedServerPeer& SendBundle(std::vector<MessageBytes> parts, int connection = 1);
    // Sends bytes exactly as given: nothing packed or scrambled (see
    // Scrambled and WireBytes).
    ScriptedServerPeer& SendRaw(MessageBytes bytes, int connection = 1);
    // Closes the peer's side of the connection.
    ScriptedServerPeer& Close(int connection);
    ScriptedServerPeer& Wait(int milliseconds);
    // Waits until the condition (called on the peer's thread) holds: a step
    // that follows the client's own progress, such as a frame step.
    ScriptedServerPeer& WaitUntil(std::function<bool()> condition);

    // A predicate true for exactly these bytes; the first mismatch seen
    // (the id and the first differing byte, or the length) is written to
    // mismatch when it is still empty.
    static Predicate Exactly(MessageBytes expected, std::string* mismatch);

    // Listens on the address (a loopback address of 127.0.0.0/8) and port
    // (0: one the system picks) and starts the script. False when the port
    // cannot be opened (Finish then reports why).
    bool Start(const char* address = "127.0.0.1", uint16_t port = 0);
    // The listening port; 0 before Start.
    uint16_t Port() const;
    // Waits up to timeoutMs for the script to end, stopping it when it has
    // not; the result names the first failing step.
    ::testing::AssertionResult Finish(int timeoutMs = 20000);
    // Messages read so far, in order; any thread.
    std::vector<PeerMessage> Received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
