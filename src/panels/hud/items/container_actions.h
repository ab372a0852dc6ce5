// The commands of the container and loot windows: the close hook of the
// loot and external windows (request 162) and the permits button of the
// carried containers.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

// The close hook of windows 46 to 50: argument 1 the window id, argument 2
// its class (46 loot, 47 external). Tells the server, with the looted
// character (46) or the container (47, which the player then forgets);
// nothing without a socket, before the player has entered the world, or
// without the window.
class YorvuAction_PanelCloseContainer : public YAction {
public:
    YorvuAction_PanelCloseContainer(YorvuEngine& engine, int32_t windowId, int32_t windowClass) : m_engine(engine)
    {
        argument1 = windowId;
        argument2 = windowClass;
    }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Asks for the permissions of the object bound to the window in argument 1.
class YorvuAction_OpenPermits : public YAction {
public:
    YorvuAction_OpenPermits(YorvuEngine& engine, int32_t windowId) : m_engine(engine) { argument1 = windowId; }
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
