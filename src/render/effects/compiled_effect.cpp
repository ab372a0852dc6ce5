/*
 * Opens an effect from the first source that serves: a cache file, a script file compiled on the
 * spot, or an entry of the scripts pack. ChooseEffectSource decides between them from the two
 * paths, and the load settings differ for each. DXCompiledEffect wraps the result and releases it
 * when destroyed.
 */
#include "render/effects/compiled_effect.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "render/effects/effect_device.h"
#include "render/effects/effect_files.h"

#include <memory>

DXCompiledEffect::DXCompiledEffect(IDirect3DDevice9* device, const char* fileName, uint32_t variant,
                                   const DXShaderMacro* macros)
{
    // The array has no initialiser of its own; clearing it leaves null handles when the load fails
    // and nobody looks them up.
    for (DXEffectHandle& h : handles)
        h = nullptr;
    // The result is not kept: a failed load shows as a null effect, which owners must test before
    // use.
    LoadCompiledEffect(device, fileName, macros, &effect, variant);
}

DXCompiledEffect::~DXCompiledEffect()
{
    if (effect != nullptr)
        DXReleaseEffectInterface(effect);
}

bool LoadCompiledEffect(IDirect3DDevice9* device, const char* fileName, const DXShaderMacro* macros,
                        ID3DXEffect** effect, uint32_t variant)
{
    // Returns without writing to the effect pointer, as does a pack without the entry, so callers
    // should start it at null.
    if (fileName == nullptr || fileName[0] == '\0' || effect == nullptr)
        return false;
    // The variant is part of the cache name, so variants of one source do not overwrite each
    // other's compiled file.
    YTextLong cacheName = CompiledCacheName(fileName, variant);
    YTextLong sourcePath = EffectScriptPath(fileName);
    YTextLong cachePath = EffectScriptPath(cacheName);
    DXEffectLoad load;
    load.device = device;
    load.logging = DXEffectLogging::TextsOnly;
    switch (ChooseEffectSource(sourcePath, cachePath)) {
    case DXEffectSource::CacheFile:
        load.largeAddressAware = true;
        *effect = DXEffectFromCacheFile(load, cachePath);
        return true;
    case DXEffectSource::SourceFile:
        load.legacyCompiler = true;
        *effect = DXEffectFromSourceFile(load, sourcePath, cachePath, CopyMacroList(macros));
        return true;
    case DXEffectSource::Pack:
        break;
    }
    std::unique_ptr<YPacker> pack(OpenPack(EffectScriptsPack));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // Tracks which entry name was tried last, so that the log shows the source name once the
    // compiled entry was not found.
    const char* asked = cacheName;
    if (pack != nullptr) {
        pack->Load(cacheName, data, size);
        if (data == nullptr) {
            asked = fileName;
            pack->Load(fileName, data, size);
        }
    }
    LogText(asked);
    if (data != nullptr) {
        load.largeAddressAware = true;
        load.logging = DXEffectLogging::Silent;
        *effect = DXEffectFromMemory(load, data, size, nullptr, false, nullptr, nullptr);
    }
    // The bytes are the caller's to free, and only after the effect has been created from them;
    // deleting null does nothing.
    delete[] data;
    return true;
}
