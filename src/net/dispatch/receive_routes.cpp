#include "net/dispatch/receive_routes.h"

#include <array>
#include <initializer_list>

namespace {

using RouteTable = std::array<YRoute, MaxMessageId + 1>;

constexpr YRoute DropRoute = {YRouteTarget::Drop, YRouteHandler::None, YRouteLock::None};

void Put(RouteTable& table, YRoute route, std::initializer_list<uint16_t> ids)
{
    for (uint16_t id : ids) {
        table[id] = route;
    }
}

RouteTable BuildTable()
{
    RouteTable table;
    table.fill(DropRoute);
    const YRouteHandler router = YRouteHandler::Router;
    const YRouteHandler dispatcher = YRouteHandler::Dispatcher;

    // The router's own, on the receiving thread: ping, disconnect notices,
    // bundle. The crafting notices take the engine lock.
    // The weather (37) only records its values in the world, which the
    // main thread applies, so it arrives even while the world loads and the
    // main queue is not drained.
    Put(table, {YRouteTarget::Receiver, router, YRouteLock::None}, {1, 3, 4, 37, 220});
    Put(table, {YRouteTarget::Receiver, router, YRouteLock::Engine}, {77, 80, 81});
    // The router's own that change the interface, the character slots or
    // the player: handed to the main thread.
    Put(table, {YRouteTarget::MainQueue, router, YRouteLock::None}, {9, 10, 11, 14, 15, 44, 59, 207});

    // Dispatched at once on the receiving thread. Every handler that changes
    // shared state runs under the engine lock.
    Put(table, {YRouteTarget::Receiver, dispatcher, YRouteLock::Engine},
        {13,  16,  47,  55,  101, 102, 104, 105, 106, 114, 116, 118, 119, 122, 134,
         135, 137, 139, 140, 142, 159, 160, 164, 209, 210, 211, 212, 213, 219});
    Put(table, {YRouteTarget::Receiver, dispatcher, YRouteLock::Handler}, {49, 51, 120, 123});
    Put(table, {YRouteTarget::Receiver, dispatcher, YRouteLock::None}, {109});

    // Worker B. Id 29 deletes the character-select players as id 16 does, so
    // both hold the engine lock.
    Put(table, {YRouteTarget::QueueB, dispatcher, YRouteLock::Engine}, {29, 53, 54});
    Put(table, {YRouteTarget::QueueB, dispatcher, YRouteLock::Handler}, {45, 46, 50});
    Put(table, {YRouteTarget::QueueB, dispatcher, YRouteLock::None}, {31, 32, 33});

    // Worker C: terrain.
    Put(table, {YRouteTarget::QueueC, dispatcher, YRouteLock::Engine}, {42, 43});
    Put(table, {YRouteTarget::QueueC, dispatcher, YRouteLock::None}, {38, 39, 40});

    // The main thread. The container windows' closing (158, 162) and
    // opening (163) change the player's container records and the windows
    // that the frame reads: they run on the main thread, under the engine
    // lock, as the other item messages do.
    Put(table, {YRouteTarget::MainQueue, dispatcher, YRouteLock::Engine},
        {56, 57, 58, 60, 62, 63, 64, 65, 67, 72, 82, 84, 86, 88, 92, 93, 94,
         110, 112, 113, 144, 151, 154, 156, 158, 162, 168, 170, 192, 193, 194, 195, 206, 217});
    Put(table, {YRouteTarget::MainQueue, dispatcher, YRouteLock::Handler},
        {26, 27, 95, 96, 97, 98, 100, 138, 173, 178, 185, 186, 187, 189, 196, 198, 200});
    Put(table, {YRouteTarget::MainQueue, dispatcher, YRouteLock::None},
        {18, 19, 68, 70, 71, 124, 125, 126, 149, 163, 165, 166, 182, 205, 216});
    return table;
}

}  // namespace

const YRoute& RouteOf(uint16_t id)
{
    static const RouteTable table = BuildTable();
    if (id == 0 || id > MaxMessageId) {
        return table[0];
    }
    return table[id];
}
