// The process's own memory counters, for benchmarks that report them.
#pragma once

#include <cstdint>

struct ProcessMemory {
    // Resident bytes (the working set).
    uint64_t workingSet = 0;
    // Bytes private to the process: committed private memory on Windows,
    // resident anonymous memory natively.
    uint64_t privateBytes = 0;
};

// False when the counters cannot be read.
bool SampleProcessMemory(ProcessMemory& out);
