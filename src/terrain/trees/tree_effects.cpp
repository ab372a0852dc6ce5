/*
 * Fixed tables that tie each tree effect to its file, its compile macros and its technique per
 * pass.
 */
#include "terrain/trees/tree_effects.h"

// Indexed by TreeEffect, so the order must follow that enum.
const char* const TreeEffectFiles[TreeEffectCount] = {"AR_Branch.fx", "AR_Frond.fx", "AR_Leaf.fx",
                                                      "AR_LeafMesh.fx", "AR_Billboard.fx"};

// The null pair ends the list, so new macros go before it. A macro whose value is "false" is still
// defined, and an #ifdef would see it.
const DXShaderMacro TreeEffectMacros[14] = {
    {"ARBOR_DIRECTX9", "TRUE"},
    {"ARBOR_LHCS", "TRUE"},
    {"ARBOR_Y_UP", "TRUE"},
    {"ARBOR_MAX_BILLBOARD_IMAGES", "20"},
    {"ARBOR_DIRECTIONAL_WIND", "TRUE"},
    {"ARBOR_FROND_RIPPLING", "TRUE"},
    {"ARBOR_SPECULAR_LIGHTING", "false"},
    {"ARBOR_TRANSMISSION_LIGHTING", "false"},
    {"ARBOR_AMBIENT_CONTRAST", "false"},
    {"ARBOR_DETAIL_TEXTURE", "false"},
    {"ARBOR_DETAIL_NORMAL_MAPPING", "false"},
    {"ARBOR_LOWSPEC_SHADERS", "TRUE"},
    {"ARBOR_ALPHA_TESTING", "TRUE"},
    {nullptr, nullptr},
};

DXMacroList TreeEffectMacroList() { return CopyMacroList(TreeEffectMacros); }

const char* TreeTechnique(TreeEffect effect, int32_t pass)
{
    static const char* const kColour[4] = {"Branches", "Fronds", "LeafCards", "LeafMeshes"};
    static const char* const kShadow[4] = {"Branches_Depth", "Fronds_Depth", "LeafCards_Depth", "LeafMeshes_Depth"};
    // Keeps the index within the four-entry tables.
    if (effect < TreeBranchEffect || effect > TreeLeafMeshEffect)
        return nullptr;
    if (pass == TreeDepthPass)
        return "Depth";
    // Any pass value other than depth or shadow selects the colour technique.
    return pass == TreeShadowPass ? kShadow[effect] : kColour[effect];
}
