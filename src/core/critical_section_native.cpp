/*
 * Builds the section on a std::recursive_mutex placed in m_storage, so the owning thread may enter
 * again and must leave once per entry.
 */
#include "core/critical_section.h"

#include <mutex>
#include <new>

static_assert(sizeof(std::recursive_mutex) <= 64, "storage holds a recursive mutex");

static std::recursive_mutex* Native(unsigned char* storage)
{
    return std::launder(reinterpret_cast<std::recursive_mutex*>(storage));
}

YCriticalSection::YCriticalSection(uint32_t) { new (m_storage) std::recursive_mutex(); }

// Placement new made the mutex, so its destructor has to be called by hand.
YCriticalSection::~YCriticalSection() { Native(m_storage)->~recursive_mutex(); }

void YCriticalSection::Enter() { Native(m_storage)->lock(); }

void YCriticalSection::Leave() { Native(m_storage)->unlock(); }

bool YCriticalSection::TryEnter() { return Native(m_storage)->try_lock(); }
