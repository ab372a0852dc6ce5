// Call stacks as text lines, for crash logs, over dbghelp.
//
// Symbols come only from local files: the program's folder and the working
// folder. No symbol server is used and the symbol path of the environment is
// ignored, so a walk never reaches the network.
//
// Lines, in order:
//   with kModules, one per loaded module:
//     "Module platform_tests.exe base 0x00400000 size 0x00155000"
//     (with kFileVersions and a version resource: " version 1.2.3.4")
//   one per frame, from the innermost:
//     "0x00401A2B platform_tests.exe!WalkHere+0x1B (C:\src\walk.cpp:42)"
//   where the function part needs kSymbols and a symbol for the address, and
//   the file part kSourceLines and line information; an address outside every
//   module shows "(unknown module)".
// Addresses have the architecture's full width: 8 hex digits on 32-bit
// Windows, 16 on 64-bit.
//
// dbghelp is single-threaded: use one walker at a time in the process.
#pragma once

#include <cstdint>

struct _CONTEXT;

class YStackWalker {
public:
    enum Option : uint32_t {
        kSymbols = 1,       // function names
        kSourceLines = 2,   // file and line of each frame
        kModules = 4,       // the loaded modules before the frames
        kFileVersions = 8,  // file versions on the module lines
        kAllOptions = 15,
    };
    static const int kMaxFrames = 128;

    // Receives each line, without a line break.
    typedef void (*LineSink)(const char* line, void* user);

    explicit YStackWalker(uint32_t options = kAllOptions);
    ~YStackWalker();
    YStackWalker(const YStackWalker&) = delete;
    YStackWalker& operator=(const YStackWalker&) = delete;

    // Walks the calling thread's stack from `context` (for example an
    // exception's context record; it is copied, not changed) or, when null,
    // from the caller of this function. Returns the number of frame lines.
    int ShowCallstack(const _CONTEXT* context, LineSink sink, void* user);

private:
    void LoadSymbols();
    void ListModules(LineSink sink, void* user);

    uint32_t options_;
    bool symbolsTried_;
    bool symbolsLoaded_;
};
