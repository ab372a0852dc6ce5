// An effect's handle of a name of the effect name table, looked up by the
// name's text; null without the effect or when it lacks the name.
#pragma once

#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"

#include <cstring>

inline DXEffectHandle EffectHandleOf(DXShaderEffect* record, const char* name)
{
    if (record == nullptr || record->effect == nullptr)
        return nullptr;
    for (int32_t i = 0; i < EffectNameCount; ++i) {
        if (std::strcmp(EffectNameTable[i].name, name) == 0)
            return record->handles[i];
    }
    return nullptr;
}
