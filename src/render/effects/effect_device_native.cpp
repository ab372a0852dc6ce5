// The native build has no device library: every effect creation fails.
#include "render/effects/effect_device.h"

ID3DXEffect* DXEffectFromCacheFile(const DXEffectLoad&, const char*) { return nullptr; }

ID3DXEffect* DXEffectFromSourceFile(const DXEffectLoad&, const char*, const char*, const DXMacroList&)
{
    return nullptr;
}

// The out parameters are written even though no effect comes back, so a caller reads an empty text
// and false, not whatever its variables held before; either pointer may be null.
ID3DXEffect* DXEffectFromMemory(const DXEffectLoad&, const uint8_t*, uint32_t, const DXMacroList*, bool,
                                YTextLong* errorText, bool* hadErrorText)
{
    if (errorText != nullptr)
        *errorText = "";
    if (hadErrorText != nullptr)
        *hadErrorText = false;
    return nullptr;
}

void DXReleaseEffectInterface(ID3DXEffect*) {}
// Null makes OpenLocked go on without a pool record, so g_pools stays empty in this build and the
// pool functions below have nothing to count.
ID3DXEffectPool* DXNewEffectPool() { return nullptr; }
uint32_t DXReleaseEffectPool(ID3DXEffectPool*) { return 0; }
uint32_t DXEffectPoolReferences(ID3DXEffectPool*) { return 0; }
ID3DXEffectPool* DXPoolOfEffect(ID3DXEffect*) { return nullptr; }
void DXEffectOnLostDevice(ID3DXEffect*) {}
void DXEffectOnResetDevice(ID3DXEffect*) {}
const char* DXCurrentTechnique(ID3DXEffect*) { return nullptr; }
void DXSetTechnique(ID3DXEffect*, const char*) {}
