#include "net/dispatch/receive_routes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

struct Expected {
    YRouteTarget target;
    YRouteHandler handler;
    std::vector<uint16_t> ids;
};

// The protocol's routing, written out list by list: every id from 1 to 220
// is in exactly one list.
const std::vector<Expected>& ExpectedRoutes()
{
    static const std::vector<Expected> lists = {
        // The router's own, at once.
        {YRouteTarget::Receiver, YRouteHandler::Router, {1, 3, 4, 37, 77, 80, 81, 220}},
        // The router's own that touch the interface, the slots or the player:
        // on the main thread.
        {YRouteTarget::MainQueue, YRouteHandler::Router, {9, 10, 11, 14, 15, 44, 59, 207}},
        // The 34 dispatched at once.
        {YRouteTarget::Receiver, YRouteHandler::Dispatcher,
         {13, 16, 47, 49, 51, 55, 101, 102, 104, 105, 106, 109, 114, 116, 118, 119, 120, 122,
          123, 134, 135, 137, 139, 140, 142, 159, 160, 164, 209, 210, 211, 212, 213, 219}},
        {YRouteTarget::QueueB, YRouteHandler::Dispatcher, {29, 31, 32, 33, 45, 46, 50, 53, 54}},
        {YRouteTarget::QueueC, YRouteHandler::Dispatcher, {38, 39, 40, 42, 43}},
        // The 66 for the main thread.
        {YRouteTarget::MainQueue, YRouteHandler::Dispatcher,
         {18,  19,  26,  27,  56,  57,  58,  60,  62,  63,  64,  65,  67,  68,  70,  71,  72,
          82,  84,  86,  88,  92,  93,  94,  95,  96,  97,  98,  100, 110, 112, 113, 124, 125,
          126, 138, 144, 149, 151, 154, 156, 158, 162, 163, 165, 166, 168, 170, 173, 178, 182, 185,
          186, 187, 189, 192, 193, 194, 195, 196, 198, 200, 205, 206, 216, 217}},
    };
    return lists;
}

TEST(ReceiveRoutes, EveryIdGoesWhereTheProtocolSends)
{
    std::set<uint16_t> listed;
    for (const Expected& list : ExpectedRoutes()) {
        for (uint16_t id : list.ids) {
            ASSERT_TRUE(listed.insert(id).second) << "id " << id << " listed twice";
            const YRoute& route = RouteOf(id);
            EXPECT_EQ(list.target, route.target) << "id " << id;
            EXPECT_EQ(list.handler, route.handler) << "id " << id;
        }
    }
    EXPECT_EQ(34u + 9u + 5u + 66u + 16u, listed.size());
    int dropped = 0;
    for (uint16_t id = 1; id <= MaxMessageId; ++id) {
        if (listed.count(id) == 0) {
            EXPECT_EQ(YRouteTarget::Drop, RouteOf(id).target) << "id " << id;
            EXPECT_EQ(YRouteHandler::None, RouteOf(id).handler) << "id " << id;
            ++dropped;
        }
    }
    EXPECT_EQ(90, dropped);
    for (uint16_t id : {0, 221, 222, 1000, 65535}) {
        EXPECT_EQ(YRouteTarget::Drop, RouteOf(static_cast<uint16_t>(id)).target) << "id " << id;
    }
    // The login messages never reach the router.
    for (uint16_t id : {2, 5, 6, 7}) {
        EXPECT_EQ(YRouteTarget::Drop, RouteOf(id).target) << "id " << id;
    }
}

TEST(ReceiveRoutes, LockColumn)
{
    // The ids whose handling holds the engine lock around it, and those whose
    // handlers take it themselves; every other routed id takes none.
    const std::set<uint16_t> engine = {
        // the crafting notices, taken by the router itself
        77, 80, 81,
        // dispatched at once: all that change shared state
        13, 16, 47, 55, 101, 102, 104, 105, 106, 114, 116, 118, 119, 122, 134, 135, 137, 139, 140,
        142, 159, 160, 164, 209, 210, 211, 212, 213, 219,
        // workers
        29, 42, 43, 53, 54,
        // main thread
        56, 57, 58, 60, 62, 63, 64, 65, 67, 72, 82, 84, 86, 88, 92, 93, 94, 110, 112, 113, 144, 151,
        154, 156, 158, 162, 168, 170, 192, 193, 194, 195, 206, 217};
    const std::set<uint16_t> handler = {26,  27,  45,  46,  49,  50,  51,  95,  96,  97,  98,  100, 120, 123,
                                        138, 173, 178, 185, 186, 187, 189, 196, 198, 200};
    for (uint16_t id = 0; id <= MaxMessageId; ++id) {
        const YRouteLock lock = RouteOf(id).lock;
        if (engine.count(id) != 0) {
            EXPECT_EQ(YRouteLock::Engine, lock) << "id " << id;
        } else if (handler.count(id) != 0) {
            EXPECT_EQ(YRouteLock::Handler, lock) << "id " << id;
        } else {
            EXPECT_EQ(YRouteLock::None, lock) << "id " << id;
        }
        // Every id handled on a reader thread that changes shared state is
        // locked one way or the other.
        if (RouteOf(id).target == YRouteTarget::Receiver && RouteOf(id).handler == YRouteHandler::Dispatcher &&
            id != 109) {
            EXPECT_NE(YRouteLock::None, lock) << "id " << id;
        }
    }
}

}  // namespace
