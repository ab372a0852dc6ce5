// A program that dies of an access violation with the crash handler as its
// unhandled-exception filter, as in the client.
//
// The system's handling after the filter (a crash debugger) is not wanted
// in a test run, and Wine may start one whatever the error mode says: the
// program's own filter calls the crash handler and then ends the process
// with the exception code, or with 1 when the handler did not ask to
// continue the search.
#include <windows.h>

LONG WINAPI CrashHandler(EXCEPTION_POINTERS* exception);

namespace {

int* volatile nowhere = nullptr;

LONG WINAPI EndAfterCrashHandler(EXCEPTION_POINTERS* exception)
{
    const LONG result = CrashHandler(exception);
    const UINT code = result == EXCEPTION_CONTINUE_SEARCH ? exception->ExceptionRecord->ExceptionCode : 1;
    TerminateProcess(GetCurrentProcess(), code);
    return result;
}

__attribute__((noinline)) void WriteThroughNull()
{
    *nowhere = 1;
}

// Built without a frame pointer, with a frame of its own: the walk must pass
// through it to reach main.
__attribute__((noinline, optimize("omit-frame-pointer"))) void CallWithoutFramePointer()
{
    volatile char pad[64];
    pad[0] = 1;
    WriteThroughNull();
    pad[1] = pad[0];
}

} // namespace

int main()
{
    SetUnhandledExceptionFilter(EndAfterCrashHandler);
    CallWithoutFramePointer();
    return 0;
}
