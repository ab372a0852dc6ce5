/*
 * Replaces the target, returning only once the move has reached the disk.
 */
#include "core/files/file_replace.h"

#include <windows.h>

bool ReplaceFileWith(const char* temporary, const char* target)
{
    return MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
