// Where each server message goes when it arrives, and under which lock it is
// handled: one row per id, so the whole routing reads in one place.
//
// Threads: the table is built once and then only read; any thread.
#pragma once

#include <cstdint>

// The server's ids run from 1 to this; 0 and anything above are dropped.
constexpr uint16_t MaxMessageId = 220;

enum class YRouteTarget : uint8_t {
    Drop,       // not routed
    Receiver,   // handled at once on the thread that read it (reader or bundle thread)
    MainQueue,  // copied and queued for the main thread's drain, once a frame
    QueueB,     // copied and queued for worker B
    QueueC,     // copied and queued for worker C
};

enum class YRouteHandler : uint8_t {
    None,        // dropped ids
    Router,      // the router's own handling (ping, disconnect notices, bundle, session)
    Dispatcher,  // YorvuSocket::DispatchMessage
};

enum class YRouteLock : uint8_t {
    None,     // nothing shared with the frame, or run on the main thread itself
    Engine,   // the engine lock is held around the whole handling
    Handler,  // the handler takes the engine lock itself
};

struct YRoute {
    YRouteTarget target;
    YRouteHandler handler;
    YRouteLock lock;
};

// The route of an id; ids 0 and above MaxMessageId give the drop route.
const YRoute& RouteOf(uint16_t id);
