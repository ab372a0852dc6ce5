/*
 * Implements disk files on C runtime descriptors. Small wrappers hide the differences between the
 * Windows and POSIX calls, so the YFile methods are written once. The constructor turns the mode
 * into open flags and keeps the descriptor; -1 means not open, and Read, Write, Seek and Tell test
 * for it before touching the file. The position is the one the system keeps for the descriptor, so
 * reads, writes and seeks all move it.
 */
#include "core/files/file.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int OpenDescriptor(const char* name, int flags)
{
    return _sopen(name, flags, _SH_DENYNO, _S_IREAD | _S_IWRITE);
}
int ReadDescriptor(int fd, void* buffer, unsigned count) { return _read(fd, buffer, count); }
int WriteDescriptor(int fd, const void* buffer, unsigned count) { return _write(fd, buffer, count); }
long SeekDescriptor(int fd, long offset, int origin) { return _lseek(fd, offset, origin); }
void CloseDescriptor(int fd) { _close(fd); }
constexpr int BinaryFlag = _O_BINARY;
constexpr int TextFlag = _O_TEXT;
#else
// The process's umask takes bits away from 0666 when a file is created.
int OpenDescriptor(const char* name, int flags) { return open(name, flags, 0666); }
int ReadDescriptor(int fd, void* buffer, unsigned count)
{
    return static_cast<int>(read(fd, buffer, count));
}
int WriteDescriptor(int fd, const void* buffer, unsigned count)
{
    return static_cast<int>(write(fd, buffer, count));
}
long SeekDescriptor(int fd, long offset, int origin)
{
    const off_t at = lseek(fd, static_cast<off_t>(offset), origin);
    // A position that does not fit in 31 bits counts as a failure, because Tell would otherwise
    // narrow it to a wrong value.
    return at > 0x7fffffff ? -1 : static_cast<long>(at);
}
void CloseDescriptor(int fd) { close(fd); }
constexpr int BinaryFlag = 0;
constexpr int TextFlag = 0;
#endif

bool IsWriteMode(int32_t mode) { return mode == YFile::WriteBinary || mode == YFile::WriteText; }

} // namespace

YFile::YFile(const char* name, int32_t mode)
    : m_name(name), m_mode(mode)
{
    int flags = 0;
    switch (mode) {
    case ReadBinary:
        flags = O_RDONLY | BinaryFlag;
        break;
    case WriteBinary:
        flags = O_WRONLY | O_CREAT | O_TRUNC | BinaryFlag;
        break;
    case ReadText:
        flags = O_RDONLY | TextFlag;
        break;
    case WriteText:
        flags = O_WRONLY | O_CREAT | O_TRUNC | TextFlag;
        break;
    default:
        // An unknown mode leaves the descriptor at its initial -1, so the object behaves as after
        // a failed open.
        return;
    }
    if (!HasText(name)) {
        return;
    }
    const int fd = OpenDescriptor(name, flags);
    m_descriptor = fd < 0 ? -1 : fd;
}

YFile::~YFile()
{
    if (m_descriptor != -1) {
        CloseDescriptor(m_descriptor);
        m_descriptor = -1;
    }
}

bool YFile::Read(void* buffer, int32_t count)
{
    if (m_descriptor == -1 || buffer == nullptr || count <= 0) {
        return false;
    }
    // Loop over partial reads so that a short result means the end of the file.
    char* out = static_cast<char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        const int n = ReadDescriptor(m_descriptor, out + total, static_cast<unsigned>(count - total));
        // Zero is the end of the file and a negative result an error. Both end the loop, and bytes
        // already copied still make the call succeed: with 30 bytes left, a request for 100 copies
        // 30 and returns true. ReadExactly is for callers that need them all.
        if (n <= 0) {
            break;
        }
        total += n;
    }
    return total > 0;
}

bool YFile::Seek(int32_t offset, int32_t origin)
{
    if (m_descriptor == -1) {
        return false;
    }
    // Translating the origin, instead of passing it on, also rejects unknown values.
    int whence = 0;
    switch (origin) {
    case SeekFromStart:
        whence = SEEK_SET;
        break;
    case SeekFromCurrent:
        whence = SEEK_CUR;
        break;
    case SeekFromEnd:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    return SeekDescriptor(m_descriptor, offset, whence) != -1;
}

bool YFile::Skip(int32_t count)
{
    return Seek(count, SeekFromCurrent);
}

int32_t YFile::Tell()
{
    if (m_descriptor == -1) {
        return -1;
    }
    return static_cast<int32_t>(SeekDescriptor(m_descriptor, 0, SEEK_CUR));
}

bool YFile::Write(const void* buffer, int32_t count)
{
    if (m_descriptor == -1 || !IsWriteMode(m_mode) || buffer == nullptr || count <= 0) {
        return false;
    }
    const char* in = static_cast<const char*>(buffer);
    int32_t total = 0;
    while (total < count) {
        const int n = WriteDescriptor(m_descriptor, in + total, static_cast<unsigned>(count - total));
        if (n <= 0) {
            break;
        }
        total += n;
    }
    // A partial write gives true as well. A caller that needs the whole block must check the
    // position afterwards, as WriteFileReplacing does with Tell.
    return total > 0;
}

bool YFile::WriteLine(const char* text)
{
    if (m_mode != WriteText) {
        return false;
    }
    // The line break is always written, even after a text at full length.
    char line[YTextLong::Capacity + 1];
    // The copy does the cutting. Its length leaves room in the array for the line feed, and no
    // terminator is needed because Write takes a count.
    const YTextLong cut(text);
    const int32_t length = cut.Length();
    std::memcpy(line, cut.c_str(), static_cast<size_t>(length));
    line[length] = '\n';
    return Write(line, length + 1);
}
