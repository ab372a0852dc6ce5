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
