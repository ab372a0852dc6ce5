/*
 * Keeps one process-wide list of live device objects and passes device loss and reset to them.
 * DXRegistered adds and removes entries, and each access to the list takes the registry's own
 * lock. The walks hold that lock throughout, so another thread cannot remove an object while its
 * handler runs.
 */
#include "render/device_object.h"

#include "core/critical_section.h"

#include <cstddef>
#include <vector>

namespace {

// Grows past the 1024 entries the program needs rather than refusing one.
struct Registry {
    YCriticalSection lock;
    std::vector<DXDeviceObject*> objects;  // under lock
};

// Built on first use, so it is ready even for an object registered during static initialisation.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The size is read again on every step, so an object registered by a handler is visited in the
// same walk.
template <typename Visit>
void VisitAll(Visit visit)
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    // By index: a handler that makes or drops an object on this thread
    // changes the list under the same (re-entrant) lock.
    for (size_t i = 0; i < r.objects.size(); ++i)
        visit(*r.objects[i]);
}

} // namespace

void DXDeviceObject::Register(DXDeviceObject* object)
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    r.objects.push_back(object);
}

void DXDeviceObject::Unregister(DXDeviceObject* object)
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    for (size_t i = 0; i < r.objects.size(); ++i) {
        if (r.objects[i] == object) {
            // Erasing, rather than swapping in the last entry, keeps the others in registration
            // order, which the walks follow.
            r.objects.erase(r.objects.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void DXDeviceObject::LoseAll()
{
    VisitAll([](DXDeviceObject& o) { o.OnLostDevice(); });
}

void DXDeviceObject::ResetAll()
{
    VisitAll([](DXDeviceObject& o) { o.OnResetDevice(); });
}

// Compares addresses and never follows the pointer, so it may be asked about an object already
// destroyed.
bool DXDeviceObject::IsRegistered(const DXDeviceObject* object)
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    for (const DXDeviceObject* o : r.objects) {
        if (o == object)
            return true;
    }
    return false;
}

int32_t DXDeviceObject::RegisteredCount()
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    return static_cast<int32_t>(r.objects.size());
}

// The count may have changed since RegisteredCount released the lock, so the index is checked
// again here. The lock ends on return and does not keep the object alive.
DXDeviceObject* DXDeviceObject::RegisteredAt(int32_t index)
{
    Registry& r = TheRegistry();
    YScopedLock hold(r.lock);
    if (index < 0 || static_cast<size_t>(index) >= r.objects.size())
        return nullptr;
    return r.objects[static_cast<size_t>(index)];
}
