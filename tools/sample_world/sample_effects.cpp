// Our compiled effects in the "Scripts" pack, under every name the client
// asks for: the registry's name for each global macro set it can run with
// (each filter setting, anisotropy maxima of common devices, with and
// without the scene depth macro), the compiled cache's name, and the plain
// file name, which the registry falls back to for any other macro set.
// The skinned effects also under the names of the sample character's
// macros, the tree effects under those of the tree macros, the clouds under
// those of their pixel-shader macro; every one of them also under the
// global sets with the shadow macros added; and the particle effect scripts.
#include "sample_world/sample_world.h"

#include "effects/effect_set.h"
#include "effects/effect_writer.h"
#include "terrain/trees/tree_effects.h"

#include <set>

bool SampleScriptsPack(SamplePack& out, std::string& error)
{
    out = SamplePack();
    out.name = "Scripts";
    std::vector<DXMacroList> globalSets;
    for (uint32_t anisotropy : {1u, 2u, 4u, 8u, 16u}) {
        for (const DXMacroList& macros : ClientGlobalMacroSets(anisotropy))
            globalSets.push_back(macros);
    }
    // With the sun's shadows on, start-up adds the shadow macros after the
    // global ones (any hardware mode, with and without soft shadows), and
    // every effect opened from then on is opened under them.
    const size_t plainSets = globalSets.size();
    for (size_t i = 0; i < plainSets; ++i) {
        for (const char* hardware : {"SHADOW_HARDWARE_NVIDIA", "SHADOW_HARDWARE_ATI", "SHADOW_HARDWARE_GENERIC"}) {
            DXMacroList shadowed = globalSets[i];
            shadowed.emplace_back("USE_PSSM_SHADOWS", "1");
            shadowed.emplace_back(hardware, "1");
            globalSets.push_back(shadowed);
            shadowed.emplace_back("USE_SOFT_SHADOWS", "1");
            globalSets.push_back(shadowed);
        }
    }
    std::set<std::string> names;
    for (const FxEffectSource& source : EffectSet()) {
        std::vector<FxCompiledFile> files;
        if (!MakeAllEffectFiles(source.fileName, globalSets, {}, files, error))
            return false;
        // The skinned meshes open theirs with one bone a vertex.
        const std::string name = source.fileName;
        if ((name == "Skin.fx" || name == "SkinTween.fx") &&
            !MakeAllEffectFiles(source.fileName, globalSets, {{"BONE_NUMBER", "1"}}, files, error))
            return false;
        // The forest manager opens the tree effects with the tree macros.
        if (name.rfind("AR_", 0) == 0 &&
            !MakeAllEffectFiles(source.fileName, globalSets, TreeEffectMacroList(), files, error))
            return false;
        // The terrain opens one variant per surface count, with and without
        // the detail texture.
        if (name == "TerrainNew.fx") {
            for (int32_t i = 0; i < 18; ++i) {
                const DXMacroList variant = {{"TERRAIN_SURFACE_COUNT", std::to_string(i / 2 + 1)},
                                             {"TERRAIN_USE_DETAIL_TEXTURE", i % 2 == 0 ? "true" : "false"}};
                if (!MakeAllEffectFiles(source.fileName, globalSets, variant, files, error))
                    return false;
            }
        }
        // The clouds open theirs for pixel shaders 2.b.
        if (name == "Clouds.fx" && !MakeAllEffectFiles(source.fileName, globalSets, {{"PS_2_B", "1"}}, files, error))
            return false;
        // Tween meshes (the heads) blend their shapes' textures.
        if (name == "SkinTween.fx" &&
            !MakeAllEffectFiles(source.fileName, globalSets, {{"BONE_NUMBER", "1"}, {"TEXTURE_BLEND", "1"}}, files,
                                error))
            return false;
        FxCompiledFile plain;
        plain.name = source.fileName;
        if (!WriteEffectFile(source.build(globalSets.front()), plain.bytes, error)) {
            error = std::string(source.fileName) + ": " + error;
            return false;
        }
        files.push_back(std::move(plain));
        for (FxCompiledFile& file : files) {
            // The trilinear sets are the same for every maximum.
            if (names.insert(file.name).second)
                out.files.push_back({file.name, std::move(file.bytes)});
        }
    }
    for (PackFixtureFile& script : SampleEffectScripts())
        out.files.push_back(std::move(script));
    return true;
}
