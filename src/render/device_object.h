// Objects that hold default-pool device resources: registered process-wide
// from construction to destruction, so that a device loss and reset reach
// each of them, in registration order.
//
// Platform-free: the world's post-process manager derives from it in
// portable code. The registry has a lock of its own, since objects are made
// and destroyed on the main thread and on the world loader thread. Lock
// order: the device lock, then the registry lock; the loss and reset calls
// run under both and must not take the device lock's predecessors.
#pragma once

#include <cstdint>

class DXDeviceObject {
public:
    DXDeviceObject();
    virtual ~DXDeviceObject();
    DXDeviceObject(const DXDeviceObject&) = delete;
    DXDeviceObject& operator=(const DXDeviceObject&) = delete;

    // Releases every default-pool resource; creates them again after a
    // reset. Called with the device lock held. The base bodies do nothing:
    // an object is registered while its constructor and destructor run, and
    // a loss handled on the main thread meanwhile must reach no lost part.
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    // Every registered object, index 0 upwards, under the registry lock.
    static void LoseAll();
    static void ResetAll();
    static bool IsRegistered(const DXDeviceObject* object);
    static int32_t RegisteredCount();
    // The object at a registry index; null past the end.
    static DXDeviceObject* RegisteredAt(int32_t index);
};
