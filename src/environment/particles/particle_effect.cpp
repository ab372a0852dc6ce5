/*
 * Copies script text into a script object and hands it to an effect together with what it follows;
 * the base Update reports the effect as still running.
 */
#include "environment/particles/particle_effect.h"

bool YScript::Parse(const char* text, YEffectScript& script)
{
    if (text == nullptr)
        return false;
    script.text = text;
    return true;
}

bool YEffect::Update(float) { return true; }

bool DXEffect::Create(DXEffectResources*, const float[3], const YPosition* follow_, const YVector3* offset_,
                      float scale_, const YEffectScript& script_)
{
    // Both are kept as pointers, so the position and offset must outlive their use through the
    // effect.
    follow = follow_;
    offset = offset_;
    scale = scale_;
    script = script_;
    return true;
}
