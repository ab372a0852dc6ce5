/*
 * Builds the section on a Win32 CRITICAL_SECTION kept in m_storage, which the owning thread may
 * re-enter and must leave once per entry.
 */
#include "core/critical_section.h"

#include <windows.h>

#include <new>

static_assert(sizeof(CRITICAL_SECTION) <= 64, "storage holds a critical section");

static CRITICAL_SECTION* Native(unsigned char* storage)
{
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

YCriticalSection::YCriticalSection(uint32_t spinCount)
{
    // The structure must stay at this address until DeleteCriticalSection; the deleted copy
    // operations keep it there.
    InitializeCriticalSectionAndSpinCount(Native(m_storage), spinCount);
}

YCriticalSection::~YCriticalSection() { DeleteCriticalSection(Native(m_storage)); }

void YCriticalSection::Enter() { EnterCriticalSection(Native(m_storage)); }

void YCriticalSection::Leave() { LeaveCriticalSection(Native(m_storage)); }

bool YCriticalSection::TryEnter() { return TryEnterCriticalSection(Native(m_storage)) != FALSE; }
