// The global shader macro table that every registered effect is built with,
// the macro lists that openers pass, and the compiled names derived from
// them.
//
// The table is shared by every thread: reads and changes take the effect
// registry's lock (effect_registry.h); the table functions here expect it
// held.
#pragma once

#include "core/text.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A (name, value) pair; lists end with a pair whose name is null or empty.
struct DXShaderMacro {
    const char* name;
    const char* value;
};

class YCriticalSection;
// The one lock of the effect registry, its pools and this table.
YCriticalSection& EffectRegistryLock();

// Owned copies of a macro list, in order.
using DXMacroList = std::vector<std::pair<std::string, std::string>>;

constexpr int32_t ShaderMacroTableSize = 64; // the list ends at the first empty name
constexpr int32_t ShaderMacroTextSize = 128;

// Sets, changes or (value null) removes one entry; true when the table
// changed. A new macro on a full table (63 set) is refused with a log line.
bool SetMacroTableEntry(const char* name, const char* value);
// Empties the table.
void ClearMacroTable();
// The current value of a macro; empty when unset. Takes the lock.
YTextShort ShaderMacroValue(const char* name);

// The leading pairs of a list whose names are non-null and non-empty.
DXMacroList CopyMacroList(const DXShaderMacro* macros);
// The global macros in table order, then the opener's.
DXMacroList CombinedMacroList(const DXMacroList& opener);

// The registry key: the file name cut at its last dot, then for each macro
// the byte sum of its name in lower-case hexadecimal and its value, then
// ".fxc".
YTextLong CompiledEffectName(const char* fileName, const DXMacroList& combined);
// The compiled-cache name: the file name cut at its last dot, then
// "_%8.8x_%d_.fxc" with the variant number and 0.
YTextLong CompiledCacheName(const char* fileName, uint32_t variant);
