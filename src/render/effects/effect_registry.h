// Shader effects shared between all their users: one record per file and
// macro values, found by its compiled name; the effect pools; reloading when
// a global macro changes; device loss and reset of every effect.
//
// Threads: effects are opened and released on the main thread, by message
// handlers on the network threads and by the world loader. Every operation
// here (and the macro table of shader_macros.h) takes the one effect
// registry lock, which is the innermost lock of the client: nothing else is
// taken while it is held (the engine, frame, world, sector and device locks
// all come before it).
#pragma once

#include <vector>

#include "core/text.h"
#include "render/effects/effect_names.h"
#include "render/effects/shader_macros.h"

#include <cstdint>

struct IDirect3DDevice9;
struct ID3DXEffect;
struct ID3DXEffectPool;

// A technique or parameter handle of an effect (the device library's
// handle type).
using DXEffectHandle = const char*;

class DXShaderEffect {
public:
    DXShaderEffect();
    DXShaderEffect(const DXShaderEffect&) = delete;
    DXShaderEffect& operator=(const DXShaderEffect&) = delete;

    // Fills the handle table, the standard-semantic and light handles and
    // the light count from the effect (all null without one).
    void ResolveHandles();
    // Standard-semantic parameters from the device's current state.
    void SetMatrices(IDirect3DDevice9* device);
    void SetMaterialParameters(IDirect3DDevice9* device);
    void SetTransformParameters(IDirect3DDevice9* device);
    void SetLightParameters(IDirect3DDevice9* device);

    // Includes of effects compiled from the "Scripts" pack.
    class Include;

    YTextLong fileName;
    YTextLong compiledName; // the registry key, kept across reloads
    ID3DXEffect* effect = nullptr;
    DXEffectHandle handles[EffectNameCount];
    DXMacroList macros; // the opener's own macros
    ID3DXEffectPool* pool = nullptr; // no reference of its own
    int32_t referenceCount = 0;
    DXEffectHandle semanticHandles[EffectSemanticCount];
    DXEffectHandle lightHandles[EffectLightCount][EffectLightSemanticCount];
    uint32_t lightCount = 0;
    DXEffectHandle ambientHandle = nullptr;

private:
    void SetMaterialPart(IDirect3DDevice9* device);
    void SetTransformPart(IDirect3DDevice9* device);
    void SetFarPlanePart(IDirect3DDevice9* device);
    void SetAmbientPart(IDirect3DDevice9* device);
    void SetLightPart(IDirect3DDevice9* device);
};

constexpr int32_t EffectRegistrySize = 255;

// Opens or shares the effect of that file and macros; the handle receives the
// record with one reference taken, or null.
DXShaderEffect* OpenEffect(DXShaderEffect** handle, const char* fileName, IDirect3DDevice9* device,
                           const char* poolName, const DXShaderMacro* macros);
// Drops one reference; the record goes when only the registry's is left.
void ReleaseEffectRef(DXShaderEffect* handle);
// Unregisters and destroys the record; nothing for a null, effect-less or
// unregistered record.
void ReleaseEffect(DXShaderEffect* record);
// Stores record into handle: drops the old reference when it differs, takes
// one for the new record.
void StoreEffectRef(DXShaderEffect*& handle, DXShaderEffect* record);
// The pool's shared effect with a reference taken, or null.
DXShaderEffect* GetSharedEffect(DXShaderEffect** handle, const char* poolName);
// The effects of the pool that declare the name-table parameter, each with
// a reference taken (the shared effect first when it is one of them). A
// pool's parameter is seen by every effect of the pool but set only through
// one that declares it; it is set through each of them, so that none keeps
// a value it uploaded before. Filled into found, emptied first; its room is
// kept, so a list reused from call to call allocates nothing once grown.
void GetPoolEffectsFor(const char* poolName, int32_t nameIndex, std::vector<DXShaderEffect*>& found);
ID3DXEffect* GetEffectInterface(DXShaderEffect* handle);
// The record's handle table, or null.
DXEffectHandle* GetEffectHandles(DXShaderEffect* handle);

// Global macros; a change reloads every effect (once for a list).
void SetShaderMacro(IDirect3DDevice9* device, const char* name, const char* value);
void SetShaderMacros(IDirect3DDevice9* device, const DXShaderMacro* macros);
void ReloadEffects(IDirect3DDevice9* device);

void EffectsOnLostDevice();
void EffectsOnResetDevice();

// Switches every registered effect that has the technique at the name-table
// index to it; RestoreTechniques switches back and frees the list. The list
// covers the whole registry.
struct DXSavedTechniques;
DXSavedTechniques* SelectTechniqueForAll(int32_t nameIndex);
void RestoreTechniques(DXSavedTechniques* saved);
// The same into a list the caller keeps, for a pass that runs every frame
// without allocating: made once, emptied by each select, kept by the
// restore.
DXSavedTechniques* NewSavedTechniques();
void DeleteSavedTechniques(DXSavedTechniques* saved);
void SelectTechniqueForAll(int32_t nameIndex, DXSavedTechniques& into);
void RestoreTechniquesKeepingList(DXSavedTechniques& saved);

// Registered records, for tests and diagnostics.
int32_t EffectRegistryCount();
int32_t EffectPoolCount();
bool IsEffectRegistered(const DXShaderEffect* record);
