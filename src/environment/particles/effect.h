// A particle effect: its life, the position it follows and its emitters,
// built from an effect script (effect_build.cpp). Characters and objects own
// theirs; the world's per-frame update advances each once a frame and
// deletes it when Update answers false. DXEffect (dx_effect.h) is the form
// the client draws.
#pragma once

#include "core/text.h"
#include "core/math/vector3.h"
#include "environment/particles/emitter.h"

#include <cstdint>
#include <memory>
#include <vector>

class YScript;

class YEffectBase {
public:
    YEffectBase() = default;
    virtual ~YEffectBase() = default;
    YEffectBase(const YEffectBase&) = delete;
    YEffectBase& operator=(const YEffectBase&) = delete;
};

class YEffect : public YEffectBase {
public:
    // A life of this many seconds or more loops for ever.
    static constexpr float EndlessLife = 1800.0f;

    YEffect() = default;

    // The texture index of the script's next text, or of a name: -1 here,
    // where nothing loads textures.
    virtual int32_t LoadScriptTexture(YScript& script);
    virtual int32_t LoadTexture(const char* name);

    // EFFECT { NAME = "text" LIFE = n EMITTER ... }. False on a refused
    // token, a missing one or a failed emitter; the effect then keeps no
    // emitters.
    bool BuildFromScript(YScript& script);
    // One EMITTER block, the EMITTER token read: appended and started when
    // its "}" is reached; false, the emitter dropped, otherwise.
    bool BuildEmitter(YScript& script);

    // Advances the effect by dt; wind points to the world's wind (null:
    // none). False once the effect has ended (its owner deletes it); true
    // and nothing done while it was never started.
    bool Update(float dt, const YVector3* wind);

    float life = 0.0f;
    float elapsed = 0.0f;
    uint8_t loopsForever = 0;
    uint8_t active = 1;
    uint8_t started = 0;
    // Three floats, sector-local x, y, z, supplied by the owner; the
    // override, when set, is used in its place. No caller sets a velocity
    // source: the emitters receive a zero velocity.
    const float* positionSource = nullptr;
    const float* overridePositionSource = nullptr;
    const float* velocitySource = nullptr;
    float scale = 1.0f;
    std::vector<std::unique_ptr<YBaseEmitter>> emitters;
    YTextShort name;
};

// Reads the rest of a SET (kind 0) or FADE (kind 1) statement and appends
// an active modifier to the emitter's templates.
bool BuildModifier(YScript& script, YEmitter& emitter, int32_t kind);
