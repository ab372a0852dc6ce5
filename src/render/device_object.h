// Objects that hold default-pool device resources: registered process-wide
// while they are whole, so that a device loss and reset reach each of them,
// in registration order.
//
// An object is made as DXRegistered<T>: it joins the registry once T's
// constructor has finished and leaves it before T's destructor starts, so
// a loss or reset handled on another thread never calls into a part still
// being built or already torn down. Device-object classes stay abstract
// until wrapped, so one made without the wrapper does not compile.
//
// Platform-free: the world's post-process manager derives from it in
// portable code. The registry has a lock of its own, since objects are made
// and destroyed on the main thread, the world loader thread, the sector-move
// thread and the message threads (a tree batch's billboard buffers). Lock
// order: the device lock, then the registry lock; the loss and reset calls
// run under both and must not take the device lock's predecessors.
#pragma once

#include <cstdint>
#include <utility>

class DXDeviceObject {
public:
    virtual ~DXDeviceObject() = default;
    DXDeviceObject(const DXDeviceObject&) = delete;
    DXDeviceObject& operator=(const DXDeviceObject&) = delete;

    // Releases every default-pool resource; creates them again after a
    // reset. Called with the device lock held, only while the object is
    // whole.
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    // Every registered object, index 0 upwards, under the registry lock.
    static void LoseAll();
    static void ResetAll();
    static bool IsRegistered(const DXDeviceObject* object);
    static int32_t RegisteredCount();
    // The object at a registry index; null past the end.
    static DXDeviceObject* RegisteredAt(int32_t index);

protected:
    DXDeviceObject() = default;

private:
    template <typename T>
    friend class DXRegistered;

    // Overridden by DXRegistered alone.
    virtual void MadeWhole() = 0;
    static void Register(DXDeviceObject* object);
    static void Unregister(DXDeviceObject* object);
};

// A device object of class T, registered from the end of its construction
// to the start of its destruction.
template <typename T>
class DXRegistered final : public T {
public:
    template <typename... Args>
    explicit DXRegistered(Args&&... args) : T(std::forward<Args>(args)...)
    {
        DXDeviceObject::Register(this);
    }
    ~DXRegistered() override { DXDeviceObject::Unregister(this); }

private:
    void MadeWhole() override {}
};
