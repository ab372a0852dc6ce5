/*
 * Reads from a block of bytes by moving a pointer between its start and its end. Only Read and
 * Seek move it, and both keep it in that range, so the position and the remaining count are plain
 * subtractions. Without data both refuse.
 */
#include "core/files/memory_file.h"

#include <cstring>

// When owns is false, the buffer must outlive this object.
YMemoryFile::YMemoryFile(const char* name, const uint8_t* data, int32_t size, bool owns)
    : m_start(data),
      m_position(data),
      m_size(data == nullptr || size < 0 ? 0 : size),
      m_owns(owns ? 1 : 0),
      m_name(name)
{
}

YMemoryFile::~YMemoryFile()
{
    if (m_owns != 0) {
        delete[] m_start;
    }
}

bool YMemoryFile::Read(void* buffer, int32_t count)
{
    if (m_start == nullptr || buffer == nullptr || count < 0) {
        return false;
    }
    const int32_t remaining = m_size - Tell();
    if (remaining <= 0) {
        return false;
    }
    // A read past the end copies what remains, as a file read would.
    const int32_t n = count < remaining ? count : remaining;
    std::memcpy(buffer, m_position, static_cast<size_t>(n));
    m_position += n;
    return true;
}

bool YMemoryFile::Seek(int32_t offset, int32_t origin)
{
    if (m_start == nullptr) {
        return false;
    }
    int64_t target = 0;
    switch (origin) {
    case SeekFromStart:
        // With a size of 10, offset 10 is refused here, while SeekFromEnd with offset 0 does reach
        // the end.
        if (offset < 0 || offset >= m_size) {
            return false;
        }
        target = offset;
        break;
    case SeekFromCurrent:
        // Added in 64 bits so that a large offset cannot overflow before the range check.
        target = static_cast<int64_t>(Tell()) + offset;
        if (target < 0 || target > m_size) {
            return false;
        }
        break;
    case SeekFromEnd:
        if (offset > 0 || offset < -m_size) {
            return false;
        }
        target = static_cast<int64_t>(m_size) + offset;
        break;
    default:
        return false;
    }
    m_position = m_start + target;
    return true;
}

void ResetMemoryFile(YMemoryFile*& file)
{
    delete file;
    file = nullptr;
}
