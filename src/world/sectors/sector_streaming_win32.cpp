// The sector-move thread on Windows.
#include "core/engine.h"
#include "world/world.h"

#include <windows.h>
#include <process.h>

namespace {

unsigned __stdcall SectorMoveEntry(void* world) { return SectorMoveThread(world); }

} // namespace

bool YorvuWorld::StartSectorMoveThread()
{
    void*& handle = SectorMoveThreadHandle();
    // _beginthreadex gives 0 on failure, which leaves the handle null, so DetectCrossing takes the
    // crossing back and a later move can start one.
    handle = reinterpret_cast<void*>(_beginthreadex(nullptr, 0, SectorMoveEntry, this, 0, nullptr));
    if (handle == nullptr)
        return false;
    SetThreadPriority(static_cast<HANDLE>(handle), THREAD_PRIORITY_LOWEST);
    return true;
}

void YorvuWorld::CloseSectorMoveThread()
{
    void*& handle = SectorMoveThreadHandle();
    if (handle == nullptr)
        return;
    // Closing the handle does not wait for the thread, which may still be returning after the
    // moving flag has dropped.
    CloseHandle(static_cast<HANDLE>(handle));
    handle = nullptr;
}
