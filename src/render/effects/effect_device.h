// The device-library calls behind the effect registry and the compiled
// effect cache (effect_device_win32.cpp; the native build has none and every
// creation fails). Private to render/effects.
#pragma once

#include "core/text.h"
#include "render/effects/shader_macros.h"

#include <cstdint>

struct IDirect3DDevice9;
struct ID3DXEffect;
struct ID3DXEffectPool;

// How a load step behaves: the registry logs its error texts under the
// step's name, the compiled cache logs the texts alone, reloads log nothing.
enum class DXEffectLogging { StepNames, TextsOnly, Silent };

struct DXEffectLoad {
    IDirect3DDevice9* device = nullptr;
    ID3DXEffectPool* pool = nullptr;
    DXEffectLogging logging = DXEffectLogging::StepNames;
    bool largeAddressAware = false; // the compiled cache's flag
    bool legacyCompiler = false;    // the compiled cache compiles with the legacy compiler flag
};

// From a compiled cache file.
ID3DXEffect* DXEffectFromCacheFile(const DXEffectLoad& load, const char* cachePath);
// Compiles the source with the macros, creates the effect from the compiled
// buffer and writes that buffer to the cache path.
ID3DXEffect* DXEffectFromSourceFile(const DXEffectLoad& load, const char* sourcePath,
                                    const char* cachePath, const DXMacroList& macros);
// From bytes in memory: compiled effects (no macros), or sources with the
// macros and includes from the "Scripts" pack. errorText receives the
// library's error text, if any.
ID3DXEffect* DXEffectFromMemory(const DXEffectLoad& load, const uint8_t* data, uint32_t size,
                                const DXMacroList* macros, bool packIncludes, YTextLong* errorText,
                                bool* hadErrorText);

void DXReleaseEffectInterface(ID3DXEffect* effect);
ID3DXEffectPool* DXNewEffectPool();
// One reference less; the references left.
uint32_t DXReleaseEffectPool(ID3DXEffectPool* pool);
uint32_t DXEffectPoolReferences(ID3DXEffectPool* pool);
// The pool the effect was created with (no reference kept), or null.
ID3DXEffectPool* DXPoolOfEffect(ID3DXEffect* effect);
void DXEffectOnLostDevice(ID3DXEffect* effect);
void DXEffectOnResetDevice(ID3DXEffect* effect);
// Technique switching.
const char* DXCurrentTechnique(ID3DXEffect* effect);
void DXSetTechnique(ID3DXEffect* effect, const char* technique);
