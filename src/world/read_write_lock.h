// The world's reader/writer lock over its sector slots.
//
// Up to maxReaders threads hold it for reading at once; a thread's read
// holds nest (ReadLock counts per thread and never blocks a thread that
// already holds one). A writer holds every reader unit: WriteLock queues on
// the turnstile mutex, then takes the units one by one, and releases the
// turnstile so that the next reader can queue on it behind the writer.
// WriteLock does not nest, and a thread that holds a read hold must never
// ask for the write lock: it would wait for its own unit.
//
// Any thread. Take it through YReadHold and YWriteHold.
#pragma once

#include "core/critical_section.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A counting semaphore of at most maxCount units.
class YCountingSemaphore {
public:
    YCountingSemaphore(int32_t initialCount, int32_t maxCount);
    YCountingSemaphore(const YCountingSemaphore&) = delete;
    YCountingSemaphore& operator=(const YCountingSemaphore&) = delete;

    // Waits for one unit and takes it.
    void Acquire();
    // Returns count units; false, returning none, when that would exceed
    // maxCount or count is not positive.
    bool Release(int32_t count);

private:
    std::mutex m_mutex;
    std::condition_variable m_available;
    int32_t m_count;
    const int32_t m_maxCount;
};

class YReadWriteLock {
public:
    // name must outlive the lock.
    YReadWriteLock(const char* name, int32_t maxReaders);
    YReadWriteLock(const YReadWriteLock&) = delete;
    YReadWriteLock& operator=(const YReadWriteLock&) = delete;

    void ReadLock();
    // Nothing happens on a thread that holds no read hold.
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

    const char* Name() const { return m_name; }
    int32_t MaxReaders() const { return m_maxReaders; }

private:
    struct ReaderEntry {
        std::thread::id thread;
        int32_t holds;
    };

    const char* m_name;
    const int32_t m_maxReaders;
    YCountingSemaphore m_units;
    std::mutex m_writerMutex;            // the turnstile
    std::vector<ReaderEntry> m_readers;  // one per thread holding or waiting for a read
    YCriticalSection m_readersCS;        // guards m_readers
};

class YReadHold {
public:
    explicit YReadHold(YReadWriteLock& lock) : m_lock(lock) { m_lock.ReadLock(); }
    ~YReadHold() { m_lock.ReadUnlock(); }
    YReadHold(const YReadHold&) = delete;
    YReadHold& operator=(const YReadHold&) = delete;

private:
    YReadWriteLock& m_lock;
};

class YWriteHold {
public:
    explicit YWriteHold(YReadWriteLock& lock) : m_lock(lock) { m_lock.WriteLock(); }
    ~YWriteHold() { m_lock.WriteUnlock(); }
    YWriteHold(const YWriteHold&) = delete;
    YWriteHold& operator=(const YWriteHold&) = delete;

private:
    YReadWriteLock& m_lock;
};
