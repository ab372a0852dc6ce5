// Mutual exclusion: a re-entrant lock member and a scoped holder.
//
// YCriticalSection wraps the platform's critical section (spin count 300 by
// default); YScopedLock holds one for the length of a scope. Handed no
// section, the holder reports "Lock requires critical section" and holds
// nothing: callers check IsHeld() before touching what the lock guards.
#pragma once

#include <cstdint>

class YCriticalSection {
public:
    static constexpr uint32_t DefaultSpinCount = 300;

    explicit YCriticalSection(uint32_t spinCount = DefaultSpinCount);
    ~YCriticalSection();
    YCriticalSection(const YCriticalSection&) = delete;
    YCriticalSection& operator=(const YCriticalSection&) = delete;

    void Enter();
    void Leave();
    // Enters when no other thread holds the section; never waits.
    bool TryEnter();

private:
    // Large enough for the platform lock on every build (checked in the
    // platform files).
    alignas(8) unsigned char m_storage[64];
};

class YScopedLock {
public:
    explicit YScopedLock(YCriticalSection* section);
    explicit YScopedLock(YCriticalSection& section) : YScopedLock(&section) {}
    ~YScopedLock();
    YScopedLock(const YScopedLock&) = delete;
    YScopedLock& operator=(const YScopedLock&) = delete;

    // False when the holder was handed no section.
    bool IsHeld() const { return m_section != nullptr; }

private:
    YCriticalSection* m_section;
};

// Holds a critical section for a scope when it can be entered within a
// bound: for threads that must not wait for good on a lock another thread
// may keep across frames (the device lock during a device loss). Callers
// check IsHeld() and skip or retry their work when it is false.
class YBoundedLock {
public:
    YBoundedLock(YCriticalSection& section, uint32_t waitMilliseconds);
    ~YBoundedLock();
    YBoundedLock(const YBoundedLock&) = delete;
    YBoundedLock& operator=(const YBoundedLock&) = delete;

    bool IsHeld() const { return m_section != nullptr; }

private:
    YCriticalSection* m_section;
};
