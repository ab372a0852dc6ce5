// Effects owned by one object outside the shared registry, opened through
// their own compiled cache ("Font_00000000_0_.fxc" beside "Font.fx").
// Device loss and reset of these effects are their owners' business.
#pragma once

#include "render/effects/effect_registry.h"

#include <cstdint>

constexpr int32_t CompiledEffectHandleCount = 256;

class DXCompiledEffect {
public:
    // Loads the effect; the owner then looks up its handles.
    DXCompiledEffect(IDirect3DDevice9* device, const char* fileName, uint32_t variant,
                     const DXShaderMacro* macros);
    // Releases the effect.
    ~DXCompiledEffect();
    DXCompiledEffect(const DXCompiledEffect&) = delete;
    DXCompiledEffect& operator=(const DXCompiledEffect&) = delete;

    ID3DXEffect* effect = nullptr; // null when loading failed
    DXEffectHandle handles[CompiledEffectHandleCount];
};

// False only for an empty file name; otherwise true with the effect set or
// left null. Cache file when strictly newer than the source, else the source
// compiled (the cache rewritten); without a source the "Scripts" pack's cache
// entry, else its source entry.
bool LoadCompiledEffect(IDirect3DDevice9* device, const char* fileName, const DXShaderMacro* macros,
                        ID3DXEffect** effect, uint32_t variant);
