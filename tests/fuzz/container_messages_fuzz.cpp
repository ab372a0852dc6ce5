// The container windows' messages as received, header included: the first
// byte picks the reader (158, 162, 163, 168), the rest is the message. A
// container opening is also applied to a player's records: it must stay
// inside the 64 places of a container and the 36 looted locations.
#include "core/alert_list.h"
#include "entities/inventory/container_window_messages.h"
#include "entities/player.h"
#include "world/world.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const uint8_t* message = data + 1;
    const size_t length = size - 1;
    switch (selector % 4) {
    case 0: {
        ContainerClosedMessage closed;
        ReadContainerClosed(message, length, closed);
        break;
    }
    case 1: {
        ContainerClosedMessage closed;
        ReadContainersClosed(message, length, closed);
        break;
    }
    case 2: {
        ContainerOpenMessage open;
        if (!ReadContainerOpen(message, length, open))
            break;
        const size_t itemBytes = static_cast<size_t>(open.count) * ContainerOpenMessage::ItemSize;
        if (open.count < 0 || open.count > 64 ||
            (open.count > 0 && ContainerOpenMessage::ItemsOffset + itemBytes > length))
            __builtin_trap();
        static YorvuPlayer player(7);
        static AlertList alerts(800, 600);
        YorvuWorld world;
        world.player = &player;
        world.alerts = &alerts;
        world.ServerContainerOpen(open.containerId, open.value, open.kind, open.capacity, open.parentId,
                                  open.parentKind, open.position, open.count, open.items, itemBytes,
                                  open.refreshOnly, open.title);
        world.player = nullptr;
        break;
    }
    default: {
        ObjectPanelMessage panel;
        ReadObjectPanel(message, length, panel);
        break;
    }
    }
    return 0;
}
