// The engine's operations that the world's object handlers call: the
// selections, the windows bound to an object and the draw lists. The engine
// implements every one (ConnectObjectServices); a test that needs them
// derives a recorder. Called on the handler's thread under the locks its
// caller holds (the engine lock and the frame/input lock; ClearSelections
// also inside a sector lock).
#pragma once

#include <cstdint>

class YObject;

class YObjectServices {
public:
    virtual ~YObjectServices() = default;

    // The selection marker lets go of the object (its object, or its
    // creature when it marks no object), with the local player's use target
    // and the use menu (window 117); so do the glow selections.
    virtual void ClearSelections(const YObject& object) = 0;
    // The container windows bound to the id close; the town window (64)
    // and its sub-windows when bound to the id (or the id is 0).
    virtual void CloseObjectPanels(uint32_t id) = 0;
    // The pets window (101), when open, refreshes at its next update.
    virtual void RefreshPetsWindow() = 0;
    // The sectors' object draw lists sorted again (a new object).
    virtual void SortSectorObjectLists() = 0;
};
