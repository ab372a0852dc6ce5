// Our own effects, one small definition each (set/<name>_effect.cpp), and the
// compiled files made from them under the names the client asks for.
#pragma once

#include "effects/effect_definition.h"
#include "render/effects/shader_macros.h"

#include <string>
#include <vector>

// Builds an effect for the macros it is compiled with (the global macros
// then the opener's), so filters and options can shape it.
using FxEffectBuilder = FxEffect (*)(const DXMacroList& macros);

struct FxEffectSource {
    const char* fileName; // as the client opens it, e.g. "Textured.fx"
    FxEffectBuilder build;
};

// Every effect we have.
const std::vector<FxEffectSource>& EffectSet();
// The one of that file name (compared ignoring case), or null.
const FxEffectSource* FindEffectSource(const char* fileName);

struct FxCompiledFile {
    std::string name; // e.g. "Sky428Linear437Linear439Linear4461.fxc"
    std::vector<uint8_t> bytes;
};

// The registry's compiled file for these combined macros.
bool MakeRegistryEffectFile(const char* fileName, const DXMacroList& combined, FxCompiledFile& out,
                            std::string& error);
// The compiled-cache file of that variant.
bool MakeCacheEffectFile(const char* fileName, uint32_t variant, const DXMacroList& macros,
                         FxCompiledFile& out, std::string& error);

// The global macro lists the client runs with: the four texture-filter
// macros for each filter setting (anisotropic with the given maximum), each
// without and with the scene depth target's macro.
std::vector<DXMacroList> ClientGlobalMacroSets(uint32_t maxAnisotropy);

// Every compiled file of an effect for those global macro lists and the
// opener's own macros: registry names for each list, and the cache name of
// variant 0.
bool MakeAllEffectFiles(const char* fileName, const std::vector<DXMacroList>& globalSets,
                        const DXMacroList& openerMacros, std::vector<FxCompiledFile>& out,
                        std::string& error);

// Helpers for definitions: a sampler filter from a filter macro ("Point",
// "Linear", "Anisotropic"), the fallback when the macro is absent.
int32_t FilterFromMacro(const DXMacroList& macros, const char* name, int32_t fallback);
int32_t IntFromMacro(const DXMacroList& macros, const char* name, int32_t fallback);
// Whether the macro is in the list, whatever its value.
bool MacroDefined(const DXMacroList& macros, const char* name);
