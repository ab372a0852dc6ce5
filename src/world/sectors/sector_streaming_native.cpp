// The sector-move thread natively: a std::thread kept behind the handle.
#include "world/world.h"

#include <thread>

bool YorvuWorld::StartSectorMoveThread()
{
    void*& handle = SectorMoveThreadHandle();
    handle = new std::thread([this] { MoveSectors(); });
    return true;
}

void YorvuWorld::CloseSectorMoveThread()
{
    void*& handle = SectorMoveThreadHandle();
    if (handle == nullptr)
        return;
    // The flag drops before the thread has returned; joining waits for that
    // last step only.
    std::thread* thread = static_cast<std::thread*>(handle);
    thread->join();
    delete thread;
    handle = nullptr;
}
