// The Windows test programs' entry: the tests, then the process ends on the
// spot. Under Wine a normal exit tells the server the process has ended and
// only then runs the host libraries' teardown; the server kills a process
// still there half a second later, so on a busy machine a program whose tests
// had all passed could end killed. The results are written and flushed first;
// the teardown skipped (static objects, the libraries' detach) is no test's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
    return result;
}
