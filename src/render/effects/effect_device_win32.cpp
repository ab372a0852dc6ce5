/*
 * Wraps the D3DX effect library behind plain functions, so that the registry handles effects and
 * pools without calling D3DX itself. An effect is created from a compiled cache file, from a
 * source file that is compiled and then written to the cache, or from bytes in memory; each way
 * returns null on failure and passes error texts on as the load asks. The remaining functions
 * manage the COM references of effects and pools and forward device loss and technique calls.
 * Returned effects carry one reference, which the caller gives back through
 * DXReleaseEffectInterface.
 */
#include "render/effects/effect_device.h"

#include "core/error_reporter.h"
#include "core/files/file.h"
#include "core/files/packer.h"
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"

#include <d3dx9.h>

#include <cstring>
#include <memory>
#include <vector>

// Includes of effect sources come from the "Scripts" pack.
class DXShaderEffect::Include : public ID3DXInclude {
public:
    // On success the loaded buffer belongs to the library until it hands the same pointer back to
    // Close, so nothing is freed here.
    STDMETHOD(Open)(D3DXINCLUDE_TYPE, LPCSTR fileName, LPCVOID, LPCVOID* data, UINT* bytes) override
    {
        *data = nullptr;
        *bytes = 0;
        std::unique_ptr<YPacker> pack(OpenPack(EffectScriptsPack));
        uint8_t* loaded = nullptr;
        uint32_t size = 0;
        // A pack that could not be opened is turned into an error code, so both failures leave
        // through the one branch below.
        int32_t result = pack != nullptr ? pack->Load(fileName, loaded, size) : PackErrorNotOpen;
        if (result != PackErrorNone || loaded == nullptr) {
            delete[] loaded;
            return D3DXERR_INVALIDDATA;
        }
        *data = loaded;
        *bytes = size;
        return S_OK;
    }
    STDMETHOD(Close)(LPCVOID data) override
    {
        // The library passes a const void pointer; the cast restores the byte array type that
        // delete[] needs.
        delete[] static_cast<const uint8_t*>(data);
        return S_OK;
    }
};

namespace {

// The macros as the library takes them, ended by a null pair.
class LibraryMacros {
public:
    // The entries point into the strings of the given list and copy nothing, so that list must
    // outlive this object and stay unchanged while the library reads it.
    explicit LibraryMacros(const DXMacroList* macros)
    {
        if (macros == nullptr || macros->empty())
            return;
        for (const auto& m : *macros)
            m_list.push_back({m.first.c_str(), m.second.c_str()});
        // The library has no count and stops at the null pair: two macros make three entries.
        // Without any macros the list stays empty and Get returns null instead.
        m_list.push_back({nullptr, nullptr});
    }
    const D3DXMACRO* Get() const { return m_list.empty() ? nullptr : m_list.data(); }

private:
    std::vector<D3DXMACRO> m_list;
};

YTextLong BufferText(ID3DXBuffer* buffer)
{
    YTextLong text;
    if (buffer == nullptr)
        return text;
    size_t size = buffer->GetBufferSize();
    // One place is kept for the terminator, so a longer message is cut to Capacity - 1 characters.
    size_t n = size < static_cast<size_t>(YTextLong::Capacity - 1) ? size : YTextLong::Capacity - 1;
    std::memcpy(text.Buffer(), buffer->GetBufferPointer(), n);
    text.Buffer()[n] = '\0';
    return text;
}

// Logs an error text the way the load asks, and releases it.
void LogErrors(const DXEffectLoad& load, const char* step, ID3DXBuffer*& errors)
{
    // The pointer comes by reference and is nulled after the release, so DXEffectFromSourceFile
    // can use one variable for its three steps without logging or releasing a text twice.
    if (errors == nullptr)
        return;
    if (load.logging == DXEffectLogging::StepNames) {
        LogText(step);
        LogText(BufferText(errors));
    } else if (load.logging == DXEffectLogging::TextsOnly) {
        LogText(BufferText(errors));
    }
    errors->Release();
    errors = nullptr;
}

// A path that cannot be opened is passed over silently; the effect is still usable, only no cache
// is written.
void WriteCacheFile(const char* path, ID3DXBuffer* buffer)
{
    YFile file(path, YFile::WriteBinary);
    if (file.IsOpen())
        file.Write(buffer->GetBufferPointer(), static_cast<int32_t>(buffer->GetBufferSize()));
}

} // namespace

// No macros are passed, because they were already applied when the cache was compiled. The HRESULT
// is ignored: effect starts as null, and that is what tells the caller of a failure.
ID3DXEffect* DXEffectFromCacheFile(const DXEffectLoad& load, const char* cachePath)
{
    DWORD flags = D3DXFX_NOT_CLONEABLE | (load.largeAddressAware ? D3DXFX_LARGEADDRESSAWARE : 0);
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    D3DXCreateEffectFromFileA(load.device, cachePath, nullptr, nullptr, flags, load.pool, &effect,
                              &errors);
    // Unlike LogErrors, this logs only for StepNames; with TextsOnly a bad cache file leaves no
    // text.
    if (errors != nullptr && load.logging == DXEffectLogging::StepNames) {
        LogText("D3DXCreateEffectFromFile error");
        LogText(BufferText(errors));
    }
    if (errors != nullptr)
        errors->Release();
    return effect;
}

// Compiles in two steps, source to compiler object and then to byte code, so that the byte code
// can be both turned into an effect and saved at cachePath.
ID3DXEffect* DXEffectFromSourceFile(const DXEffectLoad& load, const char* sourcePath,
                                    const char* cachePath, const DXMacroList& macros)
{
    LibraryMacros libraryMacros(&macros);
    DWORD compileFlags = load.legacyCompiler ? D3DXSHADER_USE_LEGACY_D3DX9_31_DLL
                                             : (D3DXSHADER_SKIPVALIDATION | D3DXSHADER_OPTIMIZATION_LEVEL3);
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    D3DXCreateEffectCompilerFromFileA(sourcePath, libraryMacros.Get(), nullptr, compileFlags,
                                      &compiler, &errors);
    LogErrors(load, "D3DXCreateEffectCompilerFromFile error", errors);
    if (compiler == nullptr)
        return nullptr;
    ID3DXBuffer* compiled = nullptr;
    // LogErrors has left errors null, so a text found after this call belongs to this step.
    compiler->CompileEffect(0, &compiled, &errors);
    LogErrors(load, "CompileEffect error", errors);
    ID3DXEffect* effect = nullptr;
    if (compiled != nullptr) {
        D3DXCreateEffect(load.device, compiled->GetBufferPointer(),
                         static_cast<UINT>(compiled->GetBufferSize()), nullptr, nullptr,
                         D3DXFX_NOT_CLONEABLE, load.pool, &effect, &errors);
        LogErrors(load, "D3DXCreateEffect error", errors);
        // Written after the source was last changed, this file normally has the later time, so
        // ChooseEffectSource takes it at the next load and the compile is skipped.
        WriteCacheFile(cachePath, compiled);
        compiled->Release();
    }
    compiler->Release();
    return effect;
}

// Serves both kinds of pack data: LoadEffect passes compiled bytes with no macros and no includes,
// and source text with both.
ID3DXEffect* DXEffectFromMemory(const DXEffectLoad& load, const uint8_t* data, uint32_t size,
                                const DXMacroList* macros, bool packIncludes, YTextLong* errorText,
                                bool* hadErrorText)
{
    LibraryMacros libraryMacros(macros);
    // Lives on the stack because the library calls it only while D3DXCreateEffect runs.
    DXShaderEffect::Include include;
    DWORD flags = D3DXFX_NOT_CLONEABLE;
    if (load.largeAddressAware)
        flags |= D3DXFX_LARGEADDRESSAWARE;
    if (packIncludes)
        flags |= D3DXSHADER_SKIPVALIDATION;
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    D3DXCreateEffect(load.device, data, size, libraryMacros.Get(), packIncludes ? &include : nullptr,
                     flags, load.pool, &effect, &errors);
    // Tells whether the library gave a text at all, which an empty errorText could not show.
    if (hadErrorText != nullptr)
        *hadErrorText = errors != nullptr;
    if (errorText != nullptr)
        *errorText = BufferText(errors);
    if (errors != nullptr)
        errors->Release();
    return effect;
}

void DXReleaseEffectInterface(ID3DXEffect* effect)
{
    if (effect != nullptr)
        effect->Release();
}

ID3DXEffectPool* DXNewEffectPool()
{
    ID3DXEffectPool* pool = nullptr;
    if (FAILED(D3DXCreateEffectPool(&pool)))
        return nullptr;
    return pool;
}

// Returns the references that remain; OpenLocked drops its pool record when this is zero.
uint32_t DXReleaseEffectPool(ID3DXEffectPool* pool)
{
    return pool != nullptr ? pool->Release() : 0;
}

uint32_t DXEffectPoolReferences(ID3DXEffectPool* pool)
{
    if (pool == nullptr)
        return 0;
    // COM has no call that reads a count, so one reference is added and dropped again; Release
    // then returns the unchanged count.
    pool->AddRef();
    return pool->Release();
}

ID3DXEffectPool* DXPoolOfEffect(ID3DXEffect* effect)
{
    ID3DXEffectPool* pool = nullptr;
    if (effect == nullptr || FAILED(effect->GetPool(&pool)) || pool == nullptr)
        return nullptr;
    // GetPool added a reference. It is dropped at once, so the result is borrowed and lasts only
    // while the effect or a pool record holds the pool.
    pool->Release();
    return pool;
}

// This and the three functions below use the effect unchecked; callers must pass a non-null one,
// as the registry does.
void DXEffectOnLostDevice(ID3DXEffect* effect) { effect->OnLostDevice(); }

void DXEffectOnResetDevice(ID3DXEffect* effect) { effect->OnResetDevice(); }

const char* DXCurrentTechnique(ID3DXEffect* effect) { return effect->GetCurrentTechnique(); }

void DXSetTechnique(ID3DXEffect* effect, const char* technique) { effect->SetTechnique(technique); }
