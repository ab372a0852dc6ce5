// The two process-wide locks, created before the entry routine runs.
//
// DeviceLock: held around every creation of Direct3D resources. The main
// thread keeps it from a device loss until a reset succeeds; other threads
// take it with YBoundedLock(DeviceLock(), DeviceLockWait()) and, when it is
// not had in time, leave their device work for a later frame of the main
// thread (each site says where it is done): nothing is dropped.
// UiLock: held around the interface draw pass and every release or creation
// of an interface piece's vertex buffer. Re-entrant, so a piece may rebuild
// its buffer while the draw pass holds it.
//
// Lock order: a text list's own lock comes before the UI lock (a scroll
// moves the list's row pieces, whose buffers are rebuilt under the UI lock).
// Only the main thread takes the UI lock under a list's lock; other threads
// take a list's lock only to change its rows and never wait for the UI lock
// while holding it. So the draw pass (main thread, UI lock held) may take
// each list's lock to read and draw its rows.
#pragma once

#include "core/critical_section.h"

#include <cstdint>

YCriticalSection& DeviceLock();
YCriticalSection& UiLock();
constexpr uint32_t DeviceLockWaitMs = 5000;
// The bound of those waits: DeviceLockWaitMs unless a test shortens it.
uint32_t DeviceLockWait();
void SetDeviceLockWait(uint32_t milliseconds);
