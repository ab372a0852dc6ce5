/*
 * Turns an effect's file name and a macro list into a named, compiled effect file in memory. The
 * name is looked up in a fixed table, the builder found there makes the definition for the macros,
 * and the effect writer turns that into bytes. Registry files and cache files share this path and
 * differ only in how their names are formed. The macro helpers at the end let the builders read
 * filters, numbers and switches from the same list.
 */
#include "effects/effect_set.h"

#include "effects/effect_writer.h"
#include "core/text.h"

#include <cstdlib>
#include <cstring>

// A new effect needs its builder declared here and a row in the table of EffectSet; without the
// row FindEffectSource cannot find it.
FxEffect BuildColorEffect(const DXMacroList& macros);
FxEffect BuildTexturedEffect(const DXMacroList& macros);
FxEffect BuildFontEffect(const DXMacroList& macros);
FxEffect BuildTerrainEffect(const DXMacroList& macros);
FxEffect BuildTerrainNewEffect(const DXMacroList& macros);
FxEffect BuildSnowEffect(const DXMacroList& macros);
FxEffect BuildSkinEffect(const DXMacroList& macros);
FxEffect BuildSkinTweenEffect(const DXMacroList& macros);
FxEffect BuildWaterEffect(const DXMacroList& macros);
FxEffect BuildWaterfallEffect(const DXMacroList& macros);
FxEffect BuildMistEffect(const DXMacroList& macros);
FxEffect BuildTreeBranchEffect(const DXMacroList& macros);
FxEffect BuildTreeFrondEffect(const DXMacroList& macros);
FxEffect BuildTreeLeafCardEffect(const DXMacroList& macros);
FxEffect BuildTreeLeafMeshEffect(const DXMacroList& macros);
FxEffect BuildTreeBillboardEffect(const DXMacroList& macros);
FxEffect BuildSkyEffect(const DXMacroList& macros);
FxEffect BuildSunEffect(const DXMacroList& macros);
FxEffect BuildCloudsEffect(const DXMacroList& macros);
FxEffect BuildParticlesEffect(const DXMacroList& macros);
FxEffect BuildFlameEffect(const DXMacroList& macros);
FxEffect BuildSelectionEffect(const DXMacroList& macros);
FxEffect BuildGlowEffect(const DXMacroList& macros);
FxEffect BuildTransitionsEffect(const DXMacroList& macros);
FxEffect BuildSimpleShadowEffect(const DXMacroList& macros);
FxEffect BuildClearTargetEffect(const DXMacroList& macros);
FxEffect BuildRenderShadowsEffect(const DXMacroList& macros);
FxEffect BuildShadowBlurEffect(const DXMacroList& macros);
FxEffect BuildPrecipitationEffect(const DXMacroList& macros);
FxEffect BuildGrassEffect(const DXMacroList& macros);
FxEffect BuildLowResTerrainEffect(const DXMacroList& macros);
FxEffect BuildLowResWaterEffect(const DXMacroList& macros);
FxEffect BuildNightVisionEffect(const DXMacroList& macros);
FxEffect BuildDownFilterEffect(const DXMacroList& macros);
FxEffect BuildUpFilterEffect(const DXMacroList& macros);
FxEffect BuildBrightPassEffect(const DXMacroList& macros);
FxEffect BuildBloomHEffect(const DXMacroList& macros);
FxEffect BuildBloomVEffect(const DXMacroList& macros);
FxEffect BuildGaussBlurHEffect(const DXMacroList& macros);
FxEffect BuildGaussBlurVEffect(const DXMacroList& macros);
FxEffect BuildCombineEffect(const DXMacroList& macros);
FxEffect BuildDofCombineEffect(const DXMacroList& macros);
FxEffect BuildAccumulateEffect(const DXMacroList& macros);
FxEffect BuildColorTransformEffect(const DXMacroList& macros);
FxEffect BuildHdrEffect(const DXMacroList& macros);

const std::vector<FxEffectSource>& EffectSet()
{
    // Built on the first call and never changed afterwards, so the pointers that FindEffectSource
    // returns stay valid until the program ends.
    static const std::vector<FxEffectSource> set = {
        {"color.fx", BuildColorEffect},
        {"Textured.fx", BuildTexturedEffect},
        {"Font.fx", BuildFontEffect},
        {"Terrain.fx", BuildTerrainEffect},
        {"TerrainNew.fx", BuildTerrainNewEffect},
        {"snow.fx", BuildSnowEffect},
        {"Skin.fx", BuildSkinEffect},
        {"SkinTween.fx", BuildSkinTweenEffect},
        {"Water.fx", BuildWaterEffect},
        {"Waterfall.fx", BuildWaterfallEffect},
        {"waterfallMyst.fx", BuildMistEffect},
        {"AR_Branch.fx", BuildTreeBranchEffect},
        {"AR_Frond.fx", BuildTreeFrondEffect},
        {"AR_Leaf.fx", BuildTreeLeafCardEffect},
        {"AR_LeafMesh.fx", BuildTreeLeafMeshEffect},
        {"AR_Billboard.fx", BuildTreeBillboardEffect},
        {"Sky.fx", BuildSkyEffect},
        {"Sun.fx", BuildSunEffect},
        {"Clouds.fx", BuildCloudsEffect},
        {"Particles.fx", BuildParticlesEffect},
        {"Effectflame.fx", BuildFlameEffect},
        {"selection.fx", BuildSelectionEffect},
        {"glow.fx", BuildGlowEffect},
        {"Transitions.fx", BuildTransitionsEffect},
        {"SimpleShadow.fx", BuildSimpleShadowEffect},
        {"ClearTarget.fx", BuildClearTargetEffect},
        {"RenderShadows.fx", BuildRenderShadowsEffect},
        {"ShadowBlur.fx", BuildShadowBlurEffect},
        {"precipitation.fx", BuildPrecipitationEffect},
        {"ArborGrass.fx", BuildGrassEffect},
        {"lowResTerrain.fx", BuildLowResTerrainEffect},
        {"lowResWater.fx", BuildLowResWaterEffect},
        {"PP_NightVision.fx", BuildNightVisionEffect},
        {"PP_ColorDownFilter4.fx", BuildDownFilterEffect},
        {"PP_ColorUpFilter4.fx", BuildUpFilterEffect},
        {"PP_ColorBrightPass.fx", BuildBrightPassEffect},
        {"PP_ColorBloomH.fx", BuildBloomHEffect},
        {"PP_ColorBloomV.fx", BuildBloomVEffect},
        {"PP_ColorGBlurH.fx", BuildGaussBlurHEffect},
        {"PP_ColorGBlurV.fx", BuildGaussBlurVEffect},
        {"PP_ColorCombine4.fx", BuildCombineEffect},
        {"PP_DofCombine4.fx", BuildDofCombineEffect},
        {"PP_ColorAccumulate.fx", BuildAccumulateEffect},
        {"PP_ColorTransform.fx", BuildColorTransformEffect},
        {"hdr.fx", BuildHdrEffect},
    };
    return set;
}

const FxEffectSource* FindEffectSource(const char* fileName)
{
    for (const FxEffectSource& source : EffectSet()) {
        // The whole name has to match apart from case: "TERRAIN.FX" finds "Terrain.fx" but not
        // "TerrainNew.fx".
        if (TextEqualsNoCase(source.fileName, fileName))
            return &source;
    }
    return nullptr;
}

namespace {

// Common path of registry and cache files. The caller forms the output name; fileName serves only
// for the lookup and the error texts. When it returns false, out may already carry the name and
// must not be used.
bool MakeFile(const char* fileName, const DXMacroList& macros, const char* name, FxCompiledFile& out,
              std::string& error)
{
    const FxEffectSource* source = FindEffectSource(fileName);
    if (source == nullptr) {
        error = std::string("no effect \"") + fileName + "\"";
        return false;
    }
    out.name = name;
    if (!WriteEffectFile(source->build(macros), out.bytes, error)) {
        // Puts the effect's file name in front of the writer's message, so a run over many effects
        // shows which one failed.
        error = std::string(fileName) + ": " + error;
        return false;
    }
    return true;
}

} // namespace

bool MakeRegistryEffectFile(const char* fileName, const DXMacroList& combined, FxCompiledFile& out,
                            std::string& error)
{
    // The name is formed from the same macro list the effect is built with, so each name belongs
    // to the contents made for those macros.
    return MakeFile(fileName, combined, CompiledEffectName(fileName, combined), out, error);
}

bool MakeCacheEffectFile(const char* fileName, uint32_t variant, const DXMacroList& macros,
                         FxCompiledFile& out, std::string& error)
{
    // The cache name depends on the file and the variant alone. Two different macro lists under
    // one variant number therefore get the same name, and the caller has to keep them apart.
    return MakeFile(fileName, macros, CompiledCacheName(fileName, variant), out, error);
}

// Returns four lists in a fixed order: linear, linear with scene depth, anisotropic, anisotropic
// with scene depth. For a maximum of 8 their DEF_ANISOTROPY values are "1", "1", "8" and "8". The
// maximum is passed on as given, without a range check.
std::vector<DXMacroList> ClientGlobalMacroSets(uint32_t maxAnisotropy)
{
    std::vector<DXMacroList> sets;
    for (bool anisotropic : {false, true}) {
        const char* filter = anisotropic ? "Anisotropic" : "Linear";
        std::string anisotropy = anisotropic ? std::to_string(maxAnisotropy) : "1";
        // Only magnification and minification change with the setting; the mip filter is linear in
        // both.
        DXMacroList filters = {{"DEF_MAG_FILTER", filter},
                               {"DEF_MIN_FILTER", filter},
                               {"DEF_MIP_FILTER", "Linear"},
                               {"DEF_ANISOTROPY", anisotropy}};
        // push_back stores a copy, so adding the depth macro afterwards affects only the second
        // list of the pair.
        sets.push_back(filters);
        filters.emplace_back("HAS_SCENEDEPTH", "1");
        sets.push_back(filters);
    }
    return sets;
}

// Appends to out without clearing it: four global lists give five files, and an empty list of them
// gives just the cache file. It stops at the first error, and files made before that stay in out.
bool MakeAllEffectFiles(const char* fileName, const std::vector<DXMacroList>& globalSets,
                        const DXMacroList& openerMacros, std::vector<FxCompiledFile>& out,
                        std::string& error)
{
    for (const DXMacroList& global : globalSets) {
        DXMacroList combined = global;
        // The order counts twice: the registry name is formed from the combined list, and the
        // lookups below take the first match. If the opener repeats a global macro, IntFromMacro
        // returns the global value.
        combined.insert(combined.end(), openerMacros.begin(), openerMacros.end());
        FxCompiledFile file;
        if (!MakeRegistryEffectFile(fileName, combined, file, error))
            return false;
        out.push_back(std::move(file));
    }
    FxCompiledFile cache;
    // The cache file is built from the opener's macros alone. Unless the opener defines the filter
    // macros itself, the builders get their fallback values for them.
    if (!MakeCacheEffectFile(fileName, 0, openerMacros, cache, error))
        return false;
    out.push_back(std::move(cache));
    return true;
}

// The results are the Direct 3D 9 filter numbers: 1 for point, 2 for linear, 3 for anisotropic.
// Values are compared with case, so "linear" is not recognised; the search then goes on to later
// entries of the same name and ends at the fallback.
int32_t FilterFromMacro(const DXMacroList& macros, const char* name, int32_t fallback)
{
    for (const auto& m : macros) {
        if (m.first != name)
            continue;
        if (m.second == "Point")
            return 1;
        if (m.second == "Linear")
            return 2;
        if (m.second == "Anisotropic")
            return 3;
    }
    return fallback;
}

// The fallback covers only a missing macro. A value that does not start with a number gives 0
// through atoi, and "8x" gives 8.
int32_t IntFromMacro(const DXMacroList& macros, const char* name, int32_t fallback)
{
    for (const auto& m : macros) {
        if (m.first == name)
            return std::atoi(m.second.c_str());
    }
    return fallback;
}

// A macro set to "0" counts as defined, so an option tested this way is switched off by leaving it
// out of the list.
bool MacroDefined(const DXMacroList& macros, const char* name)
{
    for (const auto& m : macros) {
        if (m.first == name)
            return true;
    }
    return false;
}
