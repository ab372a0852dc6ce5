/*
 * Reads one registry value and counts it as on only when the read succeeds, yields exactly four
 * bytes and is nonzero; any failure means off.
 */
#include "render/shadows/pssm_shadow_map.h"

#include <windows.h>

bool ReadDebugRuntimeSwitch()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Direct3D", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    const LONG read = RegQueryValueExA(key, "LoadDebugRuntime", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && size == sizeof(value) && value != 0;
}
