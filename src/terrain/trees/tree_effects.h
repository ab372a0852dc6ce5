// The five tree effects and the macros they are opened with.
#pragma once

#include "render/effects/shader_macros.h"

#include <cstdint>

enum TreeEffect { TreeBranchEffect, TreeFrondEffect, TreeLeafCardEffect, TreeLeafMeshEffect, TreeBillboardEffect,
                  TreeEffectCount };

extern const char* const TreeEffectFiles[TreeEffectCount];
// The thirteen macros, ending with an empty pair.
extern const DXShaderMacro TreeEffectMacros[14];
// The same as an owned list.
DXMacroList TreeEffectMacroList();

// Pass kinds of the forest manager.
enum TreePass { TreeColourPass = 0, TreeDepthPass = 1, TreeShadowPass = 2 };
// The technique of a geometry effect in a pass ("Branches", "Depth",
// "Branches_Depth", ...); null for the billboard effect.
const char* TreeTechnique(TreeEffect effect, int32_t pass);
