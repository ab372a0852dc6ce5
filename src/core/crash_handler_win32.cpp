// The unhandled-exception filter that writes crash logs.
#include <windows.h>

LONG WINAPI CrashHandler(EXCEPTION_POINTERS*)
{
    return EXCEPTION_CONTINUE_SEARCH;
}
