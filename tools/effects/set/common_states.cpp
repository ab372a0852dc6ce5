#include "effects/set/common_states.h"

#include "effects/effect_set.h"

std::vector<FxState> FilteredSamplerStates(const DXMacroList& macros, int32_t address)
{
    return {
        FxSetInt(FxOp::MinFilter, FilterFromMacro(macros, "DEF_MIN_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MagFilter, FilterFromMacro(macros, "DEF_MAG_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MipFilter, FilterFromMacro(macros, "DEF_MIP_FILTER", FxValue::FilterLinear)),
        FxSetInt(FxOp::MaxAnisotropy, IntFromMacro(macros, "DEF_ANISOTROPY", 1)),
        FxSetInt(FxOp::AddressU, address),
        FxSetInt(FxOp::AddressV, address),
    };
}
