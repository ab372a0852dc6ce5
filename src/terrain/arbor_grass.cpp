#include "terrain/arbor_grass.h"

float& GrassViewDistance()
{
    static float distance = 0.0f;
    return distance;
}

float& GrassFadeDistance()
{
    static float distance = 0.0f;
    return distance;
}

YorvuArborGrass::YorvuArborGrass(YorvuWorld* owner_) : owner(owner_)
{
    GrassViewDistance() = viewDistance;
    GrassFadeDistance() = fadeDistance;
}

// The grass geometry and its texture belong to the vegetation draw.
bool YorvuArborGrass::Create(IDirect3DDevice9*, const char*, int32_t, float)
{
    return true;
}
