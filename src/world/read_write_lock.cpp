/*
 * Shares a resource among many readers or one writer by handing out units: a reader thread takes
 * one and a writer takes them all. Both pass through m_writerMutex first, so a writer that is
 * collecting units holds back new readers while the present ones finish. Nested reads change just
 * the thread's entry in m_readers, and its unit goes back with the last hold.
 */
#include "world/read_write_lock.h"

#include <algorithm>

YCountingSemaphore::YCountingSemaphore(int32_t initialCount, int32_t maxCount)
    : m_count(initialCount), m_maxCount(maxCount)
{
}

void YCountingSemaphore::Acquire()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    m_available.wait(hold, [this] { return m_count > 0; });
    --m_count;
}

bool YCountingSemaphore::Release(int32_t count)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        // Subtracting keeps a large count from overflowing a sum: with 3 of 4 units free, a count
        // of 2 is refused because 2 > 4 - 3.
        if (count <= 0 || count > m_maxCount - m_count)
            return false;
        m_count += count;
    }
    if (count == 1)
        m_available.notify_one();
    else
        m_available.notify_all();
    return true;
}

YReadWriteLock::YReadWriteLock(const char* name, int32_t maxReaders)
    : m_name(name), m_maxReaders(maxReaders), m_units(maxReaders, maxReaders)
{
}

void YReadWriteLock::ReadLock()
{
    const std::thread::id self = std::this_thread::get_id();
    {
        YScopedLock hold(m_readersCS);
        for (ReaderEntry& entry : m_readers) {
            if (entry.thread == self) {
                // A nested read must return before the turnstile: a writer in there may be waiting
                // for this very thread's unit.
                ++entry.holds;
                return;
            }
        }
        m_readers.push_back({self, 1});
    }
    // Behind a writer that is taking the units, and ahead of the next one.
    std::lock_guard<std::mutex> turnstile(m_writerMutex);
    m_units.Acquire();
}

void YReadWriteLock::ReadUnlock()
{
    const std::thread::id self = std::this_thread::get_id();
    YScopedLock hold(m_readersCS);
    auto entry = std::find_if(m_readers.begin(), m_readers.end(),
                              [self](const ReaderEntry& e) { return e.thread == self; });
    if (entry == m_readers.end())
        return;
    if (--entry->holds == 0) {
        m_units.Release(1);
        m_readers.erase(entry);
    }
}

void YReadWriteLock::WriteLock()
{
    std::lock_guard<std::mutex> turnstile(m_writerMutex);
    for (int32_t i = 0; i < m_maxReaders; ++i)
        m_units.Acquire();
}

void YReadWriteLock::WriteUnlock() { m_units.Release(m_maxReaders); }
