// Helpers of the world tests: reports caught through the reporter's history,
// and the graphics device the platform edges run on (none natively).
#pragma once

#include "support/recorders/report_capture.h"

#include "core/error_reporter.h"
#include "world/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "world/test_device_win32.h"
#endif

struct IDirect3DDevice9;

// The nine 512-cell grid sectors around centre, each in its slot; sectors
// already there are deleted.
inline void PlaceGridAround(YorvuWorld& world, int32_t centre)
{
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        delete world.sectors[k];
        world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, centre);
        world.sectors[k]->gridSlot = k;
    }
}

// One device for the whole program on Windows; null natively, where the
// edges need none.
inline IDirect3DDevice9* SharedTestDevice()
{
#ifdef _WIN32
    static WorldTestDevice* device = new WorldTestDevice();
    return device->Device();
#else
    return nullptr;
#endif
}

// Long enough for a thread that is not blocked to get through a lock.
inline void WaitForOtherThreads() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

// Waits until the condition holds, at most a minute of the clock: a busy
// machine slows the other threads, only a hang reaches it.
template <class Condition>
bool Eventually(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A thread that takes a lock, says so, and keeps it until released (at the
// latest on destruction).
class HoldingThread {
public:
    HoldingThread(std::function<void()> take, std::function<void()> give)
        : m_thread([this, take, give] {
              take();
              m_holding = true;
              m_release.get_future().wait();
              give();
              m_holding = false;
          })
    {
    }
    ~HoldingThread()
    {
        Release();
        m_thread.join();
    }
    HoldingThread(const HoldingThread&) = delete;
    HoldingThread& operator=(const HoldingThread&) = delete;

    bool Holding() const { return m_holding; }
    bool EventuallyHolding() const { return Eventually([this] { return Holding(); }); }
    void Release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    std::promise<void> m_release;
    bool m_released = false;
    std::atomic<bool> m_holding{false};
    std::thread m_thread;
};
