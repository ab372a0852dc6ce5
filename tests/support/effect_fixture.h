// Our compiled effects where the client opens them: a stand-in source in the
// effect scripts folder with the compiled file for the macros the registry
// combines now, a minute newer, so the registry takes the compiled one.
#pragma once

#include "render/effects/shader_macros.h"
#include "support/writers/pack_writer.h"

#include <vector>

// False when the effect set has no such effect or a file cannot be written.
// openerMacros are the macros the client opens the file with.
bool WriteCompiledEffect(const char* fileName, const DXMacroList& openerMacros = {});

// The "Scripts" pack files of an effect opened with its own macros: the
// registry's compiled file for the macros combined now and the cache file
// of the opener's macros. The stand-in source the writer leaves in the
// scripts folder is removed.
std::vector<PackFixtureFile> CompiledEffectPackFiles(const char* fileName, const DXMacroList& macros);

// The interface's sprite and font effects ("color.fx", "Font.fx") as cache
// files of no macros, without loose sources beside them; empty when one
// cannot be made.
std::vector<PackFixtureFile> InterfaceEffectPackFiles();

// The skinned effects the character draw opens, for one bone per vertex:
// Skin.fx, and SkinTween.fx with texture blending.
std::vector<PackFixtureFile> SkinEffectPackFiles();
