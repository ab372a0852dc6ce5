#include "support/process_memory.h"

#include <windows.h>
#include <psapi.h>

bool SampleProcessMemory(ProcessMemory& out)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof counters))
        return false;
    out.workingSet = counters.WorkingSetSize;
    // Wine leaves PrivateUsage at 0; the commit charge it does fill is the
    // same figure on Windows.
    out.privateBytes = counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    return true;
}
