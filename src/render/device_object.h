// Objects that hold device resources: registered process-wide while they
// live, so that a device loss and reset reach each of them.
//
// Header only and free of platform headers: the world's post-process
// manager derives from it in portable code.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

class DXDeviceObject {
public:
    DXDeviceObject() { Register(this); }
    virtual ~DXDeviceObject() { Unregister(this); }
    DXDeviceObject(const DXDeviceObject&) = delete;
    DXDeviceObject& operator=(const DXDeviceObject&) = delete;

    // Releases what the device loss invalidates; rebuilds it after a reset.
    // Called with the device lock held.
    virtual void OnLostDevice() {}
    virtual void OnResetDevice() {}

    // Every registered object, in registration order.
    static void LoseAll() { ForEach([](DXDeviceObject& o) { o.OnLostDevice(); }); }
    static void ResetAll() { ForEach([](DXDeviceObject& o) { o.OnResetDevice(); }); }
    static bool IsRegistered(const DXDeviceObject* object)
    {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        const std::vector<DXDeviceObject*>& list = Registry();
        return std::find(list.begin(), list.end(), object) != list.end();
    }

private:
    static std::vector<DXDeviceObject*>& Registry()
    {
        static std::vector<DXDeviceObject*> list;
        return list;
    }
    static std::recursive_mutex& Lock()
    {
        static std::recursive_mutex lock;
        return lock;
    }
    static void Register(DXDeviceObject* object)
    {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        Registry().push_back(object);
    }
    static void Unregister(DXDeviceObject* object)
    {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        std::vector<DXDeviceObject*>& list = Registry();
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
    }
    template <typename Visit>
    static void ForEach(Visit visit)
    {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        const std::vector<DXDeviceObject*> list = Registry();
        for (DXDeviceObject* object : list)
            visit(*object);
    }
};
