#include "platform/stack_walker.h"

#include <windows.h>
#include <dbghelp.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const size_t kLineSize = 1024;
// Hex digits of an address: the architecture's full width.
const int kAddressDigits = static_cast<int>(2 * sizeof(void*));

#if defined(_M_X64) || defined(__x86_64__)
const DWORD kMachine = IMAGE_FILE_MACHINE_AMD64;

// x64 frames unwind through the images' function tables, with or without
// symbols: the walk asks the loaded modules directly.
PVOID CALLBACK FunctionTableAccess(HANDLE, DWORD64 address)
{
    DWORD64 imageBase = 0;
    return RtlLookupFunctionEntry(address, &imageBase, nullptr);
}

DWORD64 CALLBACK ModuleBase(HANDLE, DWORD64 address)
{
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(address)), &module)) return 0;
    return reinterpret_cast<uintptr_t>(module);
}
#else
const DWORD kMachine = IMAGE_FILE_MACHINE_I386;
#endif
const DWORD kMaxSymbolName = 256;
const DWORD kFixedFileInfoSignature = 0xFEEF04BD;

// Last component of a path.
const char* FileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    return name;
}

// Folder of a module's file, without the trailing separator; empty on failure.
void ModuleFolder(HMODULE module, char* out, size_t outSize)
{
    out[0] = '\0';
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    char* name = const_cast<char*>(FileNamePart(path));
    if (name > path) name[-1] = '\0';
    else path[0] = '\0';
    std::snprintf(out, outSize, "%s", path);
}

// File name of the module that holds `address`; false outside every module.
bool ModuleNameAt(DWORD64 address, char* out, size_t outSize)
{
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(address)), &module)) {
        return false;
    }
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::snprintf(out, outSize, "%s", FileNamePart(path));
    return true;
}

// The fixed file version of a loaded module from its version resource.
bool ModuleFileVersion(HMODULE module, WORD version[4])
{
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */);
    if (!info) return false;
    HGLOBAL loaded = LoadResource(module, info);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = SizeofResource(module, info);
    if (!data || size < sizeof(VS_FIXEDFILEINFO)) return false;
    for (DWORD offset = 0; offset + sizeof(VS_FIXEDFILEINFO) <= size; offset += 4) {
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, data + offset, sizeof(fixed));
        if (fixed.dwSignature != kFixedFileInfoSignature) continue;
        version[0] = HIWORD(fixed.dwFileVersionMS);
        version[1] = LOWORD(fixed.dwFileVersionMS);
        version[2] = HIWORD(fixed.dwFileVersionLS);
        version[3] = LOWORD(fixed.dwFileVersionLS);
        return true;
    }
    return false;
}

// One output line built from pieces; cut at the buffer's end.
class LineBuilder {
public:
    __attribute__((format(printf, 2, 3))) void Add(const char* format, ...)
    {
        if (used_ >= sizeof(text_) - 1) return;
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(text_ + used_, sizeof(text_) - used_, format, args);
        va_end(args);
        if (n > 0) used_ = std::min(used_ + static_cast<size_t>(n), sizeof(text_) - 1);
    }
    const char* Text() const { return text_; }

private:
    char text_[kLineSize] = {};
    size_t used_ = 0;
};

}  // namespace

YStackWalker::YStackWalker(uint32_t options)
    : options_(options), symbolsTried_(false), symbolsLoaded_(false)
{
}

YStackWalker::~YStackWalker()
{
    if (symbolsLoaded_) SymCleanup(GetCurrentProcess());
}

void YStackWalker::LoadSymbols()
{
    if (symbolsTried_) return;
    symbolsTried_ = true;

    DWORD symOptions = SYMOPT_DEFERRED_LOADS | SYMOPT_UNDNAME | SYMOPT_FAIL_CRITICAL_ERRORS | SYMOPT_NO_PROMPTS;
    if (options_ & kSourceLines) symOptions |= SYMOPT_LOAD_LINES;
    SymSetOptions(symOptions);

    // An explicit path, so dbghelp takes nothing (such as a symbol server)
    // from _NT_SYMBOL_PATH.
    char programFolder[MAX_PATH];
    ModuleFolder(nullptr, programFolder, sizeof(programFolder));
    char workingFolder[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(MAX_PATH, workingFolder);
    if (length == 0 || length >= MAX_PATH) workingFolder[0] = '\0';
    char searchPath[2 * MAX_PATH + 4];
    std::snprintf(searchPath, sizeof(searchPath), "%s;%s", programFolder, workingFolder);

    symbolsLoaded_ = SymInitialize(GetCurrentProcess(), searchPath, TRUE) != FALSE;
}

void YStackWalker::ListModules(LineSink sink, void* user)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE) return;
    MODULEENTRY32 entry;
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
        LineBuilder line;
        line.Add("Module %s base 0x%0*llX size 0x%08lX", entry.szModule, kAddressDigits,
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(entry.modBaseAddr)),
                 static_cast<unsigned long>(entry.modBaseSize));
        WORD version[4];
        if ((options_ & kFileVersions) && ModuleFileVersion(entry.hModule, version)) {
            line.Add(" version %u.%u.%u.%u", version[0], version[1], version[2], version[3]);
        }
        sink(line.Text(), user);
    }
    CloseHandle(snapshot);
}

__attribute__((noinline)) int YStackWalker::ShowCallstack(const _CONTEXT* context, LineSink sink, void* user)
{
    if (!sink) return 0;
    CONTEXT walk;
    // Frames of the walk that belong to this function, not shown.
    int ownFrames = 0;
    if (context) {
        std::memcpy(&walk, context, sizeof(walk));
    } else {
#if defined(_M_X64) || defined(__x86_64__)
        // Unwinding starts here; the first frame is this function's own.
        std::memset(&walk, 0, sizeof(walk));
        RtlCaptureContext(&walk);
        ownFrames = 1;
#else
        // Start at the caller, from this function's own frame (asking for the
        // frame address gives this function a frame pointer): the saved frame
        // pointer and the return address above it.
        const DWORD* ownFrame = static_cast<const DWORD*>(__builtin_frame_address(0));
        std::memset(&walk, 0, sizeof(walk));
        walk.ContextFlags = CONTEXT_CONTROL;
        walk.Ebp = ownFrame[0];
        walk.Eip = ownFrame[1];
        walk.Esp = static_cast<DWORD>(reinterpret_cast<uintptr_t>(ownFrame + 2));
#endif
    }

    if (options_ & (kSymbols | kSourceLines)) LoadSymbols();
    if (options_ & kModules) ListModules(sink, user);

    HANDLE process = GetCurrentProcess();
    HANDLE thread = GetCurrentThread();
    STACKFRAME64 frame;
    std::memset(&frame, 0, sizeof(frame));
#if defined(_M_X64) || defined(__x86_64__)
    frame.AddrPC.Offset = walk.Rip;
    frame.AddrFrame.Offset = walk.Rbp;
    frame.AddrStack.Offset = walk.Rsp;
    PFUNCTION_TABLE_ACCESS_ROUTINE64 tableAccess = FunctionTableAccess;
    PGET_MODULE_BASE_ROUTINE64 moduleBase = ModuleBase;
#else
    frame.AddrPC.Offset = walk.Eip;
    frame.AddrFrame.Offset = walk.Ebp;
    frame.AddrStack.Offset = walk.Esp;
    PFUNCTION_TABLE_ACCESS_ROUTINE64 tableAccess = symbolsLoaded_ ? SymFunctionTableAccess64 : nullptr;
    PGET_MODULE_BASE_ROUTINE64 moduleBase = symbolsLoaded_ ? SymGetModuleBase64 : nullptr;
#endif
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Mode = AddrModeFlat;

    int written = 0;
    DWORD64 lastPc = 0, lastStack = 0;
    for (int n = 0; n < kMaxFrames + ownFrames; ++n) {
        if (!StackWalk64(kMachine, process, thread, &frame, &walk, nullptr, tableAccess, moduleBase, nullptr)) {
            break;
        }
        const DWORD64 pc = frame.AddrPC.Offset;
        if (pc == 0) break;
        if (n > 0 && pc == lastPc && frame.AddrStack.Offset == lastStack) break;  // no progress
        lastPc = pc;
        lastStack = frame.AddrStack.Offset;
        if (n < ownFrames) continue;

        // Every address but an exception's own is a return address; look up
        // the call instruction before it.
        const DWORD64 lookup = (n > 0 || !context) ? pc - 1 : pc;

        LineBuilder line;
        line.Add("0x%0*llX", kAddressDigits, static_cast<unsigned long long>(pc));
        char moduleName[MAX_PATH];
        if (ModuleNameAt(pc, moduleName, sizeof(moduleName))) line.Add(" %s", moduleName);
        else line.Add(" (unknown module)");

        if (symbolsLoaded_ && (options_ & kSymbols)) {
            alignas(SYMBOL_INFO) char symbolBuffer[sizeof(SYMBOL_INFO) + kMaxSymbolName];
            SYMBOL_INFO* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBuffer);
            std::memset(symbolBuffer, 0, sizeof(symbolBuffer));
            symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
            symbol->MaxNameLen = kMaxSymbolName;
            DWORD64 displacement = 0;
            if (SymFromAddr(process, lookup, &displacement, symbol) && symbol->Name[0] != '\0') {
                symbol->Name[kMaxSymbolName - 1] = '\0';
                line.Add("!%s+0x%llX", symbol->Name, static_cast<unsigned long long>(pc - symbol->Address));
            }
        }
        if (symbolsLoaded_ && (options_ & kSourceLines)) {
            IMAGEHLP_LINE64 source;
            std::memset(&source, 0, sizeof(source));
            source.SizeOfStruct = sizeof(source);
            DWORD lineDisplacement = 0;
            if (SymGetLineFromAddr64(process, lookup, &lineDisplacement, &source) && source.FileName) {
                line.Add(" (%s:%lu)", source.FileName, static_cast<unsigned long>(source.LineNumber));
            }
        }
        sink(line.Text(), user);
        ++written;
    }
    return written;
}
