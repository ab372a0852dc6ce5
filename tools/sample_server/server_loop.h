// The sample server's connections: listens on a loopback address, reads
// each connection's messages into its own session and sends the answers,
// and ticks the sessions a few times a second. Native (POSIX) only.
//
//     std::atomic<bool> stop{false};
//     ServerLoop loop(settings, log);
//     if (loop.Listen("127.0.0.1", SampleServerPort, error)) loop.Run(stop);
#pragma once

#include "sample_server/server_session.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class ServerLoop {
public:
    ServerLoop(const ServerSettings& settings, ServerSession::Log log);
    ~ServerLoop();
    ServerLoop(const ServerLoop&) = delete;
    ServerLoop& operator=(const ServerLoop&) = delete;

    // Port 0: one the system picks. False, with error set, when the address
    // cannot be listened on.
    bool Listen(const char* address, uint16_t port, std::string& error);
    uint16_t Port() const;
    // Serves until stop is set (seen within a tenth of a second); with once,
    // also until a client has logged in and every connection has closed.
    void Run(const std::atomic<bool>& stop, bool once = false);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
