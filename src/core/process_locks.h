// The two process-wide locks, created before the entry routine runs.
//
// DeviceLock: held around every creation of Direct3D resources. The main
// thread keeps it from a device loss until a reset succeeds; other threads
// take it with YBoundedLock(DeviceLock(), DeviceLockWaitMs) and skip or
// retry their device work when it is not had in time.
// UiLock: held around the interface draw pass and every release or creation
// of an interface piece's vertex buffer. Re-entrant, so a piece may rebuild
// its buffer while the draw pass holds it.
#pragma once

#include "core/critical_section.h"

#include <cstdint>

YCriticalSection& DeviceLock();
YCriticalSection& UiLock();
constexpr uint32_t DeviceLockWaitMs = 5000;
