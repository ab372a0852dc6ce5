// The engine's operations that the world's item-backed object handlers
// call: windows, selections and the draw lists. Each empty member does
// nothing, so a world without an engine (tests, tools) runs the handlers'
// own steps alone. Set by the engine before the world is used; called on
// the handler's thread under the locks its caller holds (the engine lock
// and the frame/input lock; the selection hook also inside a sector lock).
#pragma once

#include <cstdint>
#include <functional>

class YObject;

struct YObjectServices {
    // The selection marker lets go of the object, with the local player's
    // use target and the use menu (window 117); so does the second
    // selection record.
    std::function<void(const YObject& object)> clearSelections;
    // The container windows bound to the id close; the town window (64)
    // and its sub-windows when bound to the id (or the id is 0).
    std::function<void(uint32_t id)> closeObjectPanels;
    // The pets window (101), when open, refreshes at its next update.
    std::function<void()> refreshPetsWindow;
    // The sectors' object draw lists sorted again (a new object).
    std::function<void()> sortSectorObjectLists;
};
