#include "core/critical_section.h"

#include "core/error_reporter.h"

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
