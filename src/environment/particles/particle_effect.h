// Particle effects (fire, sparkles, smoke) built from effect scripts, and
// the scripts they are built from. The particle system that draws them
// belongs to the environment and effects layer, which this client does not
// have yet: an effect keeps what it was made to follow and lives as long as
// its owner keeps it.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>
#include <string>

struct YPosition;

// A parsed effect script.
class YEffectScript {
public:
    std::string text;
};

class YScript {
public:
    // Parses a zero-terminated effect script; false for no text.
    static bool Parse(const char* text, YEffectScript& script);
};

// A running particle effect; deleted by its owner.
class YEffect {
public:
    virtual ~YEffect() = default;
    // Advances the effect by dt seconds; false once it has ended.
    virtual bool Update(float dt);
};

// The graphics object's shared effect resources (the emitters' textures and
// buffers).
struct DXEffectResources;

class DXEffect : public YEffect {
public:
    // Builds the emitters from the script; the effect follows the position
    // (and the offset from it, when given) at the scale.
    bool Create(DXEffectResources* resources, const float environment[3], const YPosition* follow,
                const YVector3* offset, float scale, const YEffectScript& script);

    const YPosition* follow = nullptr;
    const YVector3* offset = nullptr;
    float scale = 1.0f;
    YEffectScript script;
};
