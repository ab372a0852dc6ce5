/*
 * Holds the device and interface locks as function-local statics, one object for all callers, and
 * an atomic wait time that threads may read while another sets it.
 */
#include "core/process_locks.h"

#include <atomic>

namespace {

std::atomic<uint32_t> g_deviceLockWait{DeviceLockWaitMs};

} // namespace

YCriticalSection& DeviceLock()
{
    static YCriticalSection lock;
    return lock;
}

YCriticalSection& UiLock()
{
    static YCriticalSection lock;
    return lock;
}

uint32_t DeviceLockWait() { return g_deviceLockWait.load(); }

void SetDeviceLockWait(uint32_t milliseconds) { g_deviceLockWait.store(milliseconds); }
