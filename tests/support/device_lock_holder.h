// The device lock kept by another thread, as the main thread keeps it
// through a device loss, with the bound of the other threads' waits
// shortened so a test runs past it quickly. Release() (or the destructor)
// hands the lock back and restores the bound.
#pragma once

#include "core/process_locks.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

class DeviceLockHolder {
public:
    explicit DeviceLockHolder(uint32_t boundMilliseconds = 50) : m_savedBound(DeviceLockWait())
    {
        SetDeviceLockWait(boundMilliseconds);
        m_thread = std::thread([this] {
            YScopedLock hold(DeviceLock());
            m_held = true;
            while (!m_release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        while (!m_held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DeviceLockHolder() { Release(); }
    DeviceLockHolder(const DeviceLockHolder&) = delete;
    DeviceLockHolder& operator=(const DeviceLockHolder&) = delete;

    void Release()
    {
        if (!m_thread.joinable())
            return;
        m_release = true;
        m_thread.join();
        SetDeviceLockWait(m_savedBound);
    }

private:
    uint32_t m_savedBound;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_release{false};
    std::thread m_thread;
};
