// The program entry.
#include "core/command_line.h"
#include "core/engine.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>

LONG WINAPI CrashHandler(EXCEPTION_POINTERS* exception);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    SetUnhandledExceptionFilter(CrashHandler);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    YorvuEngine& engine = Engine();
    engine.playOfflineAtStart = HasCommandSwitch(commandLine, OfflineSwitch);
    // A failed start-up has been reported; the process says so in its exit
    // code.
    if (!engine.Initialize(instance))
        return 1;
    bool ran = engine.MainLoop();
    engine.Shutdown();
    return ran ? 0 : 1;
}
