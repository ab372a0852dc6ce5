/*
 * Keeps the table of loaded effects and the pools through which they share parameters. OpenEffect
 * returns an existing record when the compiled name matches; otherwise it loads the effect,
 * resolves its handles and registers it. Records are counted: one reference belongs to the
 * registry and one to each holder, and when only the registry's is left the record is destroyed.
 * Macro changes and reloads replace the effect inside a record, so holders keep their pointer.
 * Both tables are used under EffectRegistryLock(), which the public functions take and the
 * functions ending in Locked expect to be held.
 */
#include "render/effects/effect_registry.h"

#include "core/critical_section.h"
#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "render/effects/effect_device.h"
#include "render/effects/effect_files.h"

#include <memory>
#include <vector>

namespace {

// Ties a pool name to a library pool and to one effect that stands for it. Since sharedEffect is
// not counted, ReleaseLocked must repoint it before that effect's record is deleted.
struct PoolRecord {
    YTextLong name;
    ID3DXEffectPool* pool = nullptr;         // one reference
    DXShaderEffect* sharedEffect = nullptr;  // not counted
};

// Once this many pools exist, an open with a new pool name still goes on, but its effect is loaded
// without a pool.
constexpr int32_t PoolTableSize = 256;

// Guarded by EffectRegistryLock().
std::vector<DXShaderEffect*> g_registry;
std::vector<PoolRecord*> g_pools;

// Compares addresses and never reads through the pointer, so it also answers for a record that has
// been deleted.
int32_t FindRecord(const DXShaderEffect* record)
{
    for (size_t i = 0; i < g_registry.size(); ++i) {
        if (g_registry[i] == record)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The compiled name, compared without regard to case, is what makes two opens the same effect.
DXShaderEffect* FindByCompiledName(const char* compiledName)
{
    for (DXShaderEffect* record : g_registry) {
        if (TextEqualsNoCase(record->compiledName, compiledName))
            return record;
    }
    return nullptr;
}

PoolRecord* FindPoolByName(const char* name)
{
    for (PoolRecord* pool : g_pools) {
        if (TextEqualsNoCase(pool->name, name))
            return pool;
    }
    return nullptr;
}

// Frees only the record; the caller has to release the library pool first.
void RemovePoolRecord(PoolRecord* pool)
{
    for (size_t i = 0; i < g_pools.size(); ++i) {
        if (g_pools[i] == pool) {
            g_pools.erase(g_pools.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    delete pool;
}

bool PoolHasEffects(const PoolRecord* pool)
{
    for (DXShaderEffect* record : g_registry) {
        if (record->pool == pool->pool)
            return true;
    }
    return false;
}

// Takes the effect from the cache file, the source or the pack. A report for
// the user, when one is due, goes to report (made after the lock is left).
ID3DXEffect* LoadEffect(const DXEffectLoad& load, const char* fileName, const YTextLong& compiledName,
                        const DXMacroList& combined, YTextLong* report)
{
    YTextLong sourcePath = EffectScriptPath(fileName);
    YTextLong cachePath = EffectScriptPath(compiledName);
    bool logging = load.logging != DXEffectLogging::Silent;
    // Loose files come before the pack, so a source in the scripts folder overrides the packed
    // effect.
    switch (ChooseEffectSource(sourcePath, cachePath)) {
    case DXEffectSource::CacheFile:
        return DXEffectFromCacheFile(load, cachePath);
    case DXEffectSource::SourceFile:
        if (logging)
            LogText("compile shader");
        return DXEffectFromSourceFile(load, sourcePath, cachePath, combined);
    case DXEffectSource::Pack:
        break;
    }
    std::unique_ptr<YPacker> pack(OpenPack(EffectScriptsPack));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ID3DXEffect* effect = nullptr;
    YTextLong errorText;
    bool hadErrorText = false;
    // The compiled form is tried first; the source under fileName is loaded only when that yields
    // no data.
    if (pack != nullptr)
        pack->Load(compiledName, data, size);
    if (data != nullptr) {
        // Already compiled, so neither macros nor includes are passed; the source case below needs
        // both.
        effect = DXEffectFromMemory(load, data, size, nullptr, false, &errorText, &hadErrorText);
    } else if (pack != nullptr) {
        pack->Load(fileName, data, size);
        if (data != nullptr)
            effect = DXEffectFromMemory(load, data, size, &combined, true, &errorText, &hadErrorText);
    }
    // Taken before the buffer is freed, because the report below must tell an effect that failed
    // from one that was not found.
    bool attempted = data != nullptr;
    delete[] data;
    // An effect the pack does not hold is only logged (by the caller): the
    // user is told when one that is there fails.
    if (effect == nullptr && attempted && logging && report != nullptr) {
        if (hadErrorText) {
            *report = "Error compiling effect ";
            report->Append(fileName);
            report->Append(": ");
            report->Append(errorText);
        } else {
            *report = "Unknown error compiling effect";
            report->Append(fileName);
        }
    }
    return effect;
}

// Finds or creates the record and returns it with one reference for the caller, or null. The
// caller must hold the lock, and shows the report after leaving it.
DXShaderEffect* OpenLocked(const char* fileName, IDirect3DDevice9* device,
                           const char* poolName, const DXShaderMacro* macros, YTextLong* report)
{
    // The effect's own macros are kept apart from the combined list, since only they are stored; a
    // reload combines them afresh.
    DXMacroList own = CopyMacroList(macros);
    DXMacroList combined = CombinedMacroList(own);
    YTextLong compiledName = CompiledEffectName(fileName, combined);

    if (DXShaderEffect* found = FindByCompiledName(compiledName)) {
        ++found->referenceCount;
        return found;
    }
    // The limit also keeps the arrays of DXSavedTechniques in range, as they have one slot for
    // each registry position.
    if (static_cast<int32_t>(g_registry.size()) >= EffectRegistrySize) {
        LogText("effectCount == 255");
        return nullptr;
    }

    PoolRecord* pool = nullptr;
    // Remembers that the pool exists only because of this open, so that a failed load can undo it.
    bool newPool = false;
    if (poolName != nullptr) {
        pool = FindPoolByName(poolName);
        if (pool == nullptr && static_cast<int32_t>(g_pools.size()) < PoolTableSize) {
            ID3DXEffectPool* created = DXNewEffectPool();
            if (created != nullptr) {
                pool = new PoolRecord;
                pool->name = poolName;
                pool->pool = created;
                g_pools.push_back(pool);
                newPool = true;
            }
        }
    }

    DXEffectLoad load;
    load.device = device;
    load.pool = pool != nullptr ? pool->pool : nullptr;
    ID3DXEffect* effect = LoadEffect(load, fileName, compiledName, combined, report);
    if (effect == nullptr) {
        // A pool made for this open and used by no effect goes again.
        if (pool != nullptr && (newPool || !PoolHasEffects(pool))) {
            // The record goes only when no reference is left on the pool; otherwise it stays
            // findable by name.
            if (DXReleaseEffectPool(pool->pool) == 0)
                RemovePoolRecord(pool);
        }
        LogText("Loading shader error");
        return nullptr;
    }

    DXShaderEffect* record = new DXShaderEffect;
    // This reference is the registry's and the increment before the return is the caller's, so a
    // new record leaves with 2. A second open makes it 3, and two calls of ReleaseEffectRef bring
    // it to 1, which destroys it.
    record->referenceCount = 1;
    record->effect = effect;
    record->fileName = fileName;
    record->compiledName = compiledName;
    record->pool = load.pool;
    record->macros = own;
    // Must follow the assignment of effect, from which the handles are looked up.
    record->ResolveHandles();
    g_registry.push_back(record);
    // The first effect loaded into a pool becomes its shared one.
    if (pool != nullptr && pool->sharedEffect == nullptr)
        pool->sharedEffect = record;
    ++record->referenceCount;
    return record;
}

// Destroys the record whatever its count says; the lock must be held. A pointer that is not in the
// registry is ignored.
void ReleaseLocked(DXShaderEffect* record)
{
    if (record == nullptr || record->effect == nullptr)
        return;
    int32_t position = FindRecord(record);
    if (position < 0)
        return;
    ID3DXEffectPool* effectPool = DXPoolOfEffect(record->effect);
    if (effectPool != nullptr) {
        PoolRecord* pool = nullptr;
        for (PoolRecord* p : g_pools) {
            if (p->pool == effectPool)
                pool = p;
        }
        if (pool != nullptr) {
            // One reference is the pool record's and one is this effect's, so a count of 2 means
            // that this is the last effect in the pool. With three or more, others still use it
            // and the record stays.
            if (DXEffectPoolReferences(effectPool) <= 2) {
                DXReleaseEffectPool(pool->pool);
                RemovePoolRecord(pool);
            } else if (pool->sharedEffect == record) {
                // Another effect of the same pool takes over; if none is found it stays null and
                // GetSharedEffect returns null for this pool.
                pool->sharedEffect = nullptr;
                for (DXShaderEffect* other : g_registry) {
                    if (other != record && other->effect != nullptr &&
                        DXPoolOfEffect(other->effect) == effectPool) {
                        pool->sharedEffect = other;
                        break;
                    }
                }
            }
        }
    }
    // Comes after the pool work, which asks this effect for its pool.
    DXReleaseEffectInterface(record->effect);
    record->effect = nullptr;
    g_registry.erase(g_registry.begin() + position);
    delete record;
}

// Loads every effect again in place. Records and their handle arrays keep their addresses, but
// interfaces and handle values change, so callers must not keep either across a reload.
void ReloadLocked(IDirect3DDevice9* device)
{
    for (DXShaderEffect* record : g_registry) {
        DXMacroList combined = CombinedMacroList(record->macros);
        if (record->effect != nullptr) {
            DXReleaseEffectInterface(record->effect);
            record->effect = nullptr;
        }
        YTextLong compiledName = CompiledEffectName(record->fileName, combined);
        DXEffectLoad load;
        load.device = device;
        // The effect goes back into the pool it was opened with and so keeps sharing its
        // parameters.
        load.pool = record->pool;
        load.logging = DXEffectLogging::Silent;
        record->effect = LoadEffect(load, record->fileName, compiledName, combined, nullptr);
        // Runs after a failed load too, because the old handles belonged to the released effect.
        record->ResolveHandles();
        if (record->effect == nullptr)
            LogText("load shader error");
    }
}

} // namespace

// Remembers what SelectTechniqueForAll switched. Slots of effects left unswitched stay null, and
// the record pointers hold no reference.
struct DXSavedTechniques {
    // Per registry position: the record switched and its previous technique.
    DXShaderEffect* records[EffectRegistrySize] = {};
    DXEffectHandle techniques[EffectRegistrySize] = {};
};

DXShaderEffect::DXShaderEffect()
{
    for (DXEffectHandle& h : handles)
        h = nullptr;
    for (DXEffectHandle& h : semanticHandles)
        h = nullptr;
    for (auto& light : lightHandles) {
        for (DXEffectHandle& h : light)
            h = nullptr;
    }
}

// The returned pointer and *handle are the same single reference. Whatever *handle held is
// overwritten without a release, and a null file name gives null.
DXShaderEffect* OpenEffect(DXShaderEffect** handle, const char* fileName, IDirect3DDevice9* device,
                           const char* poolName, const DXShaderMacro* macros)
{
    DXShaderEffect* record = nullptr;
    YTextLong report;
    if (fileName != nullptr) {
        YScopedLock hold(EffectRegistryLock());
        record = OpenLocked(fileName, device, poolName, macros, &report);
    }
    if (!report.IsEmpty())
        ReportError(nullptr, report);
    if (handle != nullptr)
        *handle = record;
    return record;
}

void ReleaseEffectRef(DXShaderEffect* handle)
{
    if (handle == nullptr)
        return;
    YScopedLock hold(EffectRegistryLock());
    --handle->referenceCount;
    // Only the registry's reference is left, so no holder remains.
    if (handle->referenceCount == 1)
        ReleaseLocked(handle);
}

// Ignores the count, so no other holder may use its pointer afterwards; ReleaseEffectRef is the
// counted way.
void ReleaseEffect(DXShaderEffect* record)
{
    YScopedLock hold(EffectRegistryLock());
    ReleaseLocked(record);
}

// Replaces a held reference and adds one for the new record. The caller must have that record kept
// alive by another reference during the call; storing the same record again changes no count.
void StoreEffectRef(DXShaderEffect*& handle, DXShaderEffect* record)
{
    if (handle == record)
        return;
    if (handle != nullptr)
        ReleaseEffectRef(handle);
    handle = record;
    if (record != nullptr) {
        YScopedLock hold(EffectRegistryLock());
        ++record->referenceCount;
    }
}

DXShaderEffect* GetSharedEffect(DXShaderEffect** handle, const char* poolName)
{
    DXShaderEffect* shared = nullptr;
    if (poolName != nullptr) {
        YScopedLock hold(EffectRegistryLock());
        PoolRecord* pool = FindPoolByName(poolName);
        if (pool != nullptr && pool->sharedEffect != nullptr) {
            shared = pool->sharedEffect;
            // Counted for the caller, who gives it back with ReleaseEffectRef.
            ++shared->referenceCount;
        }
    }
    if (handle != nullptr)
        *handle = shared;
    return shared;
}

// Lists the pool's effects that have a handle at nameIndex, the shared one first and the others in
// registry order. Each is given a reference that the caller must release.
void GetPoolEffectsFor(const char* poolName, int32_t nameIndex, std::vector<DXShaderEffect*>& found)
{
    found.clear();
    if (poolName == nullptr || nameIndex < 0 || nameIndex >= EffectNameCount)
        return;
    YScopedLock hold(EffectRegistryLock());
    PoolRecord* pool = FindPoolByName(poolName);
    if (pool == nullptr)
        return;
    auto declares = [&](const DXShaderEffect* record) {
        return record->pool == pool->pool && record->effect != nullptr && record->handles[nameIndex] != nullptr;
    };
    if (pool->sharedEffect != nullptr && declares(pool->sharedEffect))
        found.push_back(pool->sharedEffect);
    for (DXShaderEffect* record : g_registry) {
        // The shared effect was dealt with above, and leaving it out here prevents a second entry
        // and a second reference.
        if (record != pool->sharedEffect && declares(record))
            found.push_back(record);
    }
    for (DXShaderEffect* record : found)
        ++record->referenceCount;
}

// The interface is borrowed, with no reference added; a reload or the record's release ends its
// use.
ID3DXEffect* GetEffectInterface(DXShaderEffect* handle)
{
    return handle != nullptr ? handle->effect : nullptr;
}

DXEffectHandle* GetEffectHandles(DXShaderEffect* handle)
{
    return handle != nullptr ? handle->handles : nullptr;
}

void SetShaderMacro(IDirect3DDevice9* device, const char* name, const char* value)
{
    YScopedLock hold(EffectRegistryLock());
    if (SetMacroTableEntry(name, value))
        ReloadLocked(device);
}

void SetShaderMacros(IDirect3DDevice9* device, const DXShaderMacro* macros)
{
    YScopedLock hold(EffectRegistryLock());
    bool changed = false;
    for (const DXShaderMacro* m = macros; m != nullptr && m->name != nullptr; ++m) {
        if (SetMacroTableEntry(m->name, m->value))
            changed = true;
    }
    // One reload covers the whole list, so three changed macros load each effect once, not three
    // times.
    if (changed)
        ReloadLocked(device);
}

void ReloadEffects(IDirect3DDevice9* device)
{
    YScopedLock hold(EffectRegistryLock());
    ReloadLocked(device);
}

// Direct3D 9 needs this before the device is reset, and EffectsOnResetDevice after a successful
// reset; effects that failed to load are passed over.
void EffectsOnLostDevice()
{
    YScopedLock hold(EffectRegistryLock());
    for (DXShaderEffect* record : g_registry) {
        if (record->effect != nullptr)
            DXEffectOnLostDevice(record->effect);
    }
}

void EffectsOnResetDevice()
{
    YScopedLock hold(EffectRegistryLock());
    for (DXShaderEffect* record : g_registry) {
        if (record->effect != nullptr)
            DXEffectOnResetDevice(record->effect);
    }
}

// The caller owns the result and hands it to RestoreTechniques, which also deletes it.
DXSavedTechniques* SelectTechniqueForAll(int32_t nameIndex)
{
    DXSavedTechniques* saved = new DXSavedTechniques;
    SelectTechniqueForAll(nameIndex, *saved);
    return saved;
}

DXSavedTechniques* NewSavedTechniques() { return new DXSavedTechniques; }

void DeleteSavedTechniques(DXSavedTechniques* saved) { delete saved; }

void SelectTechniqueForAll(int32_t nameIndex, DXSavedTechniques& into)
{
    // Clears an earlier selection first, so that even a refused index leaves an empty list and a
    // later restore does nothing.
    into = DXSavedTechniques();
    DXSavedTechniques* saved = &into;
    if (nameIndex < 0 || nameIndex >= EffectTechniqueCount)
        return;
    YScopedLock hold(EffectRegistryLock());
    for (size_t i = 0; i < g_registry.size(); ++i) {
        DXShaderEffect* record = g_registry[i];
        if (record->effect == nullptr)
            continue;
        DXEffectHandle wanted = record->handles[nameIndex];
        DXEffectHandle current = DXCurrentTechnique(record->effect);
        // Effects that lack the technique or already use it are not recorded, so the restore
        // leaves them alone.
        if (wanted != nullptr && wanted != current) {
            DXSetTechnique(record->effect, wanted);
            saved->records[i] = record;
            saved->techniques[i] = current;
        }
    }
}

void RestoreTechniques(DXSavedTechniques* saved)
{
    if (saved == nullptr)
        return;
    RestoreTechniquesKeepingList(*saved);
    delete saved;
}

// Puts the saved techniques back and leaves the list to its owner for another
// SelectTechniqueForAll. Positions shift when a record is erased, hence the check of both slot and
// record.
void RestoreTechniquesKeepingList(DXSavedTechniques& list)
{
    DXSavedTechniques* saved = &list;
    {
        YScopedLock hold(EffectRegistryLock());
        for (size_t i = 0; i < g_registry.size(); ++i) {
            DXShaderEffect* record = g_registry[i];
            // Only the record that was switched at this position.
            if (saved->records[i] != record || saved->techniques[i] == nullptr ||
                record->effect == nullptr)
                continue;
            DXSetTechnique(record->effect, saved->techniques[i]);
        }
    }
}

int32_t EffectRegistryCount()
{
    YScopedLock hold(EffectRegistryLock());
    return static_cast<int32_t>(g_registry.size());
}

int32_t EffectPoolCount()
{
    YScopedLock hold(EffectRegistryLock());
    return static_cast<int32_t>(g_pools.size());
}

bool IsEffectRegistered(const DXShaderEffect* record)
{
    YScopedLock hold(EffectRegistryLock());
    return FindRecord(record) >= 0;
}
