// The emitters of a particle effect: the generic emitter, which spawns,
// moves, recolours and kills particles as its script settings and SET/FADE
// modifiers ask, and the flame emitter, a fixed ring of flame sprites that
// the shader animates by age. Random draws use the C library's rand. Main
// thread, inside the frame's update.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "core/text.h"
#include "environment/particles/effect_script.h"

#include <cstdint>
#include <vector>

class YEffect;

class YBaseEmitter {
public:
    virtual ~YBaseEmitter() = default;
    YBaseEmitter(const YBaseEmitter&) = delete;
    YBaseEmitter& operator=(const YBaseEmitter&) = delete;

    // Called once when the script's emitter block closes.
    virtual void Start() {}
    // position and velocity are the owner's; wind the world's wind (null:
    // none).
    virtual void Update(float dt, const YVector3& position, const YVector3& velocity, float scale,
                        const YVector3* wind) = 0;
    // Orders the particles by distance from the eye (flames only).
    virtual void Sort(const YVector3& eye) {}

    bool IsFlame() const { return TextEqualsNoCase(name.c_str(), "flame"); }

    YEffect* owner = nullptr; // not owned
    // Empty for generic emitters, "flame" for flame emitters; the particle
    // geometry is shared by name and kind.
    YTextShort name;
    YTextShort shaderName;
    float emissionElapsed = 0.0f;
    float emissionLife = 5.0f;
    FloatRange originYaw;
    FloatRange originPitch;
    FloatRange originRadius;
    FloatRange originHeight;
    FloatRange emitRate;
    FloatRange emitSize;
    float sortValue = 0.0f;
    // Reset at construction, rebuilt from the particles by the updates.
    YBoundingVolume bounds;
    // 1 billboard quads, 0 point sprites.
    int32_t billboards = 0;

protected:
    explicit YBaseEmitter(YEffect* owner_);
};

// One particle of a generic emitter.
struct EffectParticle {
    std::vector<ParticleModifier> modifiers;
    YVector3 position;
    YVector3 velocity;
    float gravity = 0.0f;
    float windFactor = 0.0f;
    float life = 0.0f;
    float age = 0.0f;
    uint8_t alive = 0;
    float size = 0.0f;
    // 0 to 255.
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

class YEmitter : public YBaseEmitter {
public:
    static constexpr int32_t MaxParticles = 5000;

    explicit YEmitter(YEffect* owner_);

    void Update(float dt, const YVector3& position, const YVector3& velocity, float scale,
                const YVector3* wind) override;
    // The first dead record; else a new record while there are fewer than
    // 5000; else -1.
    int32_t AllocParticle() { return AllocParticleFrom(0); }
    // The same, searching from record first on: every record before it is
    // known to be alive.
    int32_t AllocParticleFrom(size_t first);

    // Dead records stay and are reused.
    std::vector<EffectParticle> particles;
    int32_t liveCount = 0;
    uint8_t inPause = 0;
    uint8_t inherit = 0;
    uint8_t loops = 0;
    float windFactor = 0.0f;
    float pauseTimer = 0.0f;
    float loopPause = 0.0f;
    int32_t textureIndex = -1;
    // 0 for a model emitter (MODEL), which draws nothing.
    int32_t modelIndex = -1;
    // The device's blend codes, 6 (inverse source alpha) by default.
    int32_t destBlend = 6;
    int32_t sourceBlend = 6;
    FloatRange gravity;
    FloatRange emitYaw;
    FloatRange emitPitch;
    FloatRange emitSpeed;
    FloatRange emitColorR{255.0f, 255.0f};
    FloatRange emitColorG{255.0f, 255.0f};
    FloatRange emitColorB{255.0f, 255.0f};
    FloatRange emitAlpha{255.0f, 255.0f};
    FloatRange emitLife;
    float spawnRemainder = 0.0f;
    std::vector<ParticleModifier> modifierTemplates;
};

// Advances one particle by dt: age, modifiers, then motion; false when it
// died in this step (its record then waits for reuse).
bool UpdateParticle(EffectParticle& particle, float dt, const YVector3* wind);

// One flame: its offset from the origin, where it is drawn, its age (the
// shader animates by it) and its size.
struct FlameParticle {
    YVector3 offset;
    YVector3 position;
    float age = 0.0f;
    float size = 0.0f;
};

class YFlameEmitter : public YBaseEmitter {
public:
    static constexpr uint32_t MaxFlames = 5000;

    explicit YFlameEmitter(YEffect* owner_);

    // The flames from one draw of EMITRATE (at most 5000; a negative draw
    // also gives 5000) around the origin, and the three flame textures.
    void Start() override;
    void Update(float dt, const YVector3& position, const YVector3& velocity, float scale,
                const YVector3* wind) override;
    // With a sort value: farthest first above 0, nearest first below.
    void Sort(const YVector3& eye) override;

    std::vector<FlameParticle> flames; // MaxFlames records
    uint32_t count = 0;
    YVector3 eye;
    int32_t flameTexture = -1;
    int32_t baseTexture = -1;
    int32_t noiseTexture = -1;
};
