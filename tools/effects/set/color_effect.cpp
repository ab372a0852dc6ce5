// "color.fx": the graphics object's sprites. The caller binds the texture to
// stage 0 and draws with fixed-function vertices; DrawSprite tints it by
// "color".
#include "effects/effect_set.h"

FxEffect BuildColorEffect(const DXMacroList&)
{
    FxEffect fx;
    fx.parameters = {FxVector("color", 4, {1, 1, 1, 1})};
    FxPass pass;
    pass.states = {FxShader(false, R"(
        ps_2_0
        dcl t0.xy
        dcl_2d s0
        texld r0, t0, s0
        mul oC0, r0, c0
    )", {{"color", 0}})};
    fx.techniques = {{"DrawSprite", {}, {pass}}};
    return fx;
}
