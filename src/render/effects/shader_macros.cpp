/*
 * Keeps the global macro table and turns macros into effect names. The table is a packed array:
 * used entries come first and the first empty name ends it, which lookup, counting and listing
 * rely on and removal preserves by shifting. ShaderMacroValue takes the lock itself; the other
 * table functions leave that to their caller.
 */
#include "render/effects/shader_macros.h"

#include "core/critical_section.h"
#include "core/error_reporter.h"

#include <cstdio>
#include <cstring>

namespace {

struct MacroEntry {
    char name[ShaderMacroTextSize];
    char value[ShaderMacroTextSize];
};

// Guarded by the effect registry's lock.
MacroEntry g_macros[ShaderMacroTableSize];

int32_t FindMacro(const char* name)
{
    for (int32_t i = 0; i < ShaderMacroTableSize && g_macros[i].name[0] != '\0'; ++i) {
        if (std::strcmp(g_macros[i].name, name) == 0)
            return i;
    }
    return -1;
}

int32_t MacroCount()
{
    int32_t n = 0;
    while (n < ShaderMacroTableSize && g_macros[n].name[0] != '\0')
        ++n;
    return n;
}

YTextLong BaseName(const char* fileName)
{
    YTextLong base(fileName);
    const char* dot = std::strrchr(base.c_str(), '.');
    if (dot != nullptr)
        base.Buffer()[dot - base.c_str()] = '\0';
    return base;
}

} // namespace

YCriticalSection& EffectRegistryLock()
{
    static YCriticalSection lock;
    return lock;
}

bool SetMacroTableEntry(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    int32_t found = FindMacro(name);
    if (found < 0) {
        if (value == nullptr)
            return false;
        int32_t count = MacroCount();
        // One slot stays empty, so the list keeps its end mark even with 63 macros set.
        if (count >= ShaderMacroTableSize - 1) {
            LogText("Shader macro table full");
            return false;
        }
        TextCopy(g_macros[count].name, name);
        TextCopy(g_macros[count].value, value);
        return true;
    }
    if (value == nullptr) {
        int32_t count = MacroCount();
        // Closes the gap: removing entry 1 of 4 moves entries 2 and 3 down, then slot 3 is
        // cleared, or its macro would be listed twice.
        for (int32_t i = found; i + 1 < count; ++i)
            g_macros[i] = g_macros[i + 1];
        g_macros[count - 1] = MacroEntry{};
        return true;
    }
    // The new value goes through a buffer of the entry's size first, so it is compared in the form
    // the table would hold.
    char stored[ShaderMacroTextSize];
    TextCopy(stored, value);
    if (std::strcmp(stored, g_macros[found].value) == 0)
        return false;
    TextCopy(g_macros[found].value, value);
    return true;
}

void ClearMacroTable()
{
    for (MacroEntry& e : g_macros)
        e = MacroEntry{};
}

YTextShort ShaderMacroValue(const char* name)
{
    // Held until the result is built, since another thread could change the entry meanwhile.
    YScopedLock hold(EffectRegistryLock());
    int32_t found = name != nullptr ? FindMacro(name) : -1;
    return found < 0 ? YTextShort() : YTextShort(g_macros[found].value);
}

DXMacroList CopyMacroList(const DXShaderMacro* macros)
{
    DXMacroList list;
    // A null value becomes an empty string, as std::string cannot be built from null.
    for (const DXShaderMacro* m = macros; m != nullptr && m->name != nullptr && m->name[0] != '\0'; ++m)
        list.emplace_back(m->name, m->value != nullptr ? m->value : "");
    return list;
}

DXMacroList CombinedMacroList(const DXMacroList& opener)
{
    DXMacroList list;
    for (int32_t i = 0; i < ShaderMacroTableSize && g_macros[i].name[0] != '\0'; ++i)
        list.emplace_back(g_macros[i].name, g_macros[i].value);
    // A macro set both globally and by the opener stays in the list twice, the opener's last.
    list.insert(list.end(), opener.begin(), opener.end());
    return list;
}

YTextLong CompiledEffectName(const char* fileName, const DXMacroList& combined)
{
    // Terrain.fx with the one macro AB=1 gives Terrain831.fxc: 65 + 66 is 131, hexadecimal 83,
    // followed by the value.
    YTextLong name = BaseName(fileName);
    for (const auto& macro : combined) {
        uint32_t sum = 0;
        for (unsigned char c : macro.first)
            sum += c;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(sum));
        name.Append(hex);
        name.Append(macro.second.c_str());
    }
    name.Append(".fxc");
    return name;
}

YTextLong CompiledCacheName(const char* fileName, uint32_t variant)
{
    YTextLong name = BaseName(fileName);
    // Variant 26 of Terrain.fx gives Terrain_0000001a_0_.fxc.
    char tail[32];
    std::snprintf(tail, sizeof tail, "_%8.8x_%d_.fxc", static_cast<unsigned>(variant), 0);
    name.Append(tail);
    return name;
}
