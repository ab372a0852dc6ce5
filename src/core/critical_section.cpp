/*
 * Scope holders that enter a section in the constructor and leave it in the destructor; a null
 * m_section means there is nothing to leave.
 */
#include "core/critical_section.h"

#include "core/error_reporter.h"

#include <chrono>
#include <thread>

YScopedLock::YScopedLock(YCriticalSection* section) : m_section(section)
{
    if (m_section == nullptr) {
        ReportError(nullptr, "Lock requires critical section");
        return;
    }
    m_section->Enter();
}

YScopedLock::~YScopedLock()
{
    if (m_section != nullptr)
        m_section->Leave();
}

YBoundedLock::YBoundedLock(YCriticalSection& section, uint32_t waitMilliseconds) : m_section(nullptr)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        if (section.TryEnter()) {
            m_section = &section;
            return;
        }
        // Checked after the attempt, so a wait of 0 still tries once; the 2 ms sleep can carry the
        // wait slightly past the deadline.
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

YBoundedLock::~YBoundedLock()
{
    if (m_section != nullptr)
        m_section->Leave();
}
