#include "core/process_locks.h"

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
