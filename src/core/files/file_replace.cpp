/*
 * Writes the bytes under a temporary name and renames only after a complete write; on a failed
 * write or rename the temporary file is removed.
 */
#include "core/files/file_replace.h"

#include "core/files/file.h"

#include <cstdio>
#include <string>

bool WriteFileReplacing(const char* path, const uint8_t* data, size_t size)
{
    if (!HasText(path) || size > 0x7fffffff)
        return false;
    const std::string temporary = std::string(path) + ".tmp";
    bool written = false;
    {
        // This block closes the file before the rename.
        YFile file(temporary.c_str(), YFile::WriteBinary);
        if (!file.IsOpen())
            return false;
        written = size == 0 || file.Write(data, static_cast<int32_t>(size));
        // Catches a partial write, which Write reports as success.
        written = written && file.Tell() == static_cast<int32_t>(size);
    }
    if (!written || !ReplaceFileWith(temporary.c_str(), path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
