/*
 * Steps out of a "bin" working folder by testing the last component of its path.
 */
#include "core/files/working_folder.h"

#include "core/text.h"

#include <cstring>
#ifdef _WIN32
#include <direct.h>
#define getcwd _getcwd
#define chdir _chdir
#else
#include <unistd.h>
#endif

bool IsBinFolder(const char* path)
{
    if (path == nullptr)
        return false;
    const char* last = path;
    // A trailing separator leaves nothing after it, so "Game\bin" matches but "Game\bin\" does
    // not.
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            last = p + 1;
    return TextEqualsNoCase(last, "bin");
}

bool LeaveBinFolder()
{
    char folder[513] = {};
    if (getcwd(folder, 512) == nullptr)
        return false;
    if (!IsBinFolder(folder))
        return false;
    return chdir("..") == 0;
}
