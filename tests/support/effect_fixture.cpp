/*
 * Makes compiled effect files for tests, either written into the effect scripts folder or returned
 * as pack entries. The registry's file is built from the macros after combining, the cache file
 * from the opener's own. A failed build gives false from the writer and an empty list from the
 * functions that build entries directly.
 */
#include "support/effect_fixture.h"

#include "effects/effect_set.h"
#include "core/critical_section.h"
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"
#include "render/effects/shader_macros.h"
#include "support/writers/pack_writer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

bool WriteCompiledEffect(const char* fileName, const DXMacroList& openerMacros)
{
    namespace fs = std::filesystem;
    const DXMacroList combined = CombinedMacroList(openerMacros);
    FxCompiledFile compiled;
    std::string error;
    if (!MakeRegistryEffectFile(fileName, combined, compiled, error))
        return false;
    const std::string source = std::string(EffectScriptsFolder) + fileName;
    // The name is made from the same combined macros as the bytes, so the two must change
    // together.
    const std::string cache = std::string(EffectScriptsFolder) + CompiledEffectName(fileName, combined).c_str();
    if (!WriteFixtureFile(source, {'/', '/', '\n'}) || !WriteFixtureFile(cache, compiled.bytes))
        return false;
    // Both times are set by hand, as files written back to back could carry equal ones: at 12:00
    // the source gets 11:00 and the compiled file 11:01.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(source, then);
    fs::last_write_time(cache, then + std::chrono::seconds(60));
    return true;
}

std::vector<PackFixtureFile> CompiledEffectPackFiles(const char* fileName, const DXMacroList& macros)
{
    DXMacroList combined;
    {
        // The registry's lock covers only the combining; the building below works on the copy.
        YScopedLock hold(EffectRegistryLock());
        combined = CombinedMacroList(macros);
    }
    FxCompiledFile registry;
    FxCompiledFile cache;
    std::string error;
    if (!MakeRegistryEffectFile(fileName, combined, registry, error) ||
        !MakeCacheEffectFile(fileName, 0, macros, cache, error))
        return {};
    std::remove((std::string(EffectScriptsFolder) + fileName).c_str());
    return {{registry.name, registry.bytes}, {cache.name, cache.bytes}};
}

std::vector<PackFixtureFile> InterfaceEffectPackFiles()
{
    std::vector<PackFixtureFile> files;
    for (const char* name : {"color.fx", "Font.fx"}) {
        std::remove((std::string(EffectScriptsFolder) + name).c_str());
        FxCompiledFile cache;
        std::string error;
        // One failure drops the files already gathered, so the caller gets both effects or none.
        if (!MakeCacheEffectFile(name, 0, {}, cache, error))
            return {};
        files.push_back({cache.name, cache.bytes});
    }
    return files;
}

std::vector<PackFixtureFile> SkinEffectPackFiles()
{
    std::vector<PackFixtureFile> files = CompiledEffectPackFiles("Skin.fx", {{"BONE_NUMBER", "1"}});
    // Each effect that builds adds two files, four in all; one that fails adds nothing and leaves
    // the other's in the list.
    for (PackFixtureFile& file : CompiledEffectPackFiles("SkinTween.fx", {{"BONE_NUMBER", "1"}, {"TEXTURE_BLEND", "1"}}))
        files.push_back(file);
    return files;
}
