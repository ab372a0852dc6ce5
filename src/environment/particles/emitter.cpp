/*
 * Runs the generic emitter: ages and moves its particles, applies their SET and FADE modifiers and
 * spawns new ones. Update advances the emitter's clock, steps the living particles through
 * UpdateParticle, settles whether emission is running, paused or over, and then spawns.
 * UpdateParticle runs the modifiers, which read and write a particle through CurrentValue and
 * Apply, before it moves the particle. Records live in one vector and are reused after death, so
 * liveCount has to change together with the alive flags.
 */
#include "environment/particles/emitter.h"

#include "core/math/numeric.h"
#include "world/position.h"

#include <cmath>

namespace {

constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float RadiansToDegrees = 57.29578f;

// The unit direction of (pitch, yaw) in degrees: yaw 0 along +z turning
// toward +x, positive pitch downwards.
YVector3 Direction(float pitchDegrees, float yawDegrees)
{
    return DirectionFromAngles(YVector3(pitchDegrees * DegreesToRadians, yawDegrees * DegreesToRadians, 0.0f));
}

// Speed, yaw and pitch are not stored but worked out from the velocity, so they include what
// gravity has done so far. Angles come back in degrees, the unit Apply takes.
float CurrentValue(const EffectParticle& p, int32_t property)
{
    switch (property) {
    case ParticleProperty::Size: return p.size;
    case ParticleProperty::ColorR: return p.red;
    case ParticleProperty::ColorG: return p.green;
    case ParticleProperty::ColorB: return p.blue;
    case ParticleProperty::Alpha: return p.alpha;
    case ParticleProperty::Speed: return p.velocity.Length();
    case ParticleProperty::Yaw: return AnglesFromDirection(p.velocity).y * RadiansToDegrees;
    case ParticleProperty::Pitch: return AnglesFromDirection(p.velocity).x * RadiansToDegrees;
    case ParticleProperty::Gravity: return p.gravity;
    case ParticleProperty::Wind: return p.windFactor;
    default: return 0.0f;
    }
}

// Yaw and pitch keep the speed and the other angle.
void TurnVelocity(EffectParticle& p, int32_t property, float degrees)
{
    // Speed and angles are both taken before the velocity is overwritten in the last line, which
    // builds it anew from them.
    const float speed = p.velocity.Length();
    YVector3 angles = AnglesFromDirection(p.velocity);
    if (property == ParticleProperty::Yaw)
        angles.y = degrees * DegreesToRadians;
    else
        angles.x = degrees * DegreesToRadians;
    DirectionFromAngles(angles).Scale(p.velocity, speed);
}

// The counterpart of CurrentValue: a property added to one needs a case in the other, or a fade
// would start from 0 or change nothing.
void Apply(EffectParticle& p, int32_t property, float v)
{
    switch (property) {
    case ParticleProperty::Size: p.size = v; break;
    case ParticleProperty::ColorR: p.red = v; break;
    case ParticleProperty::ColorG: p.green = v; break;
    case ParticleProperty::ColorB: p.blue = v; break;
    case ParticleProperty::Alpha: p.alpha = v; break;
    case ParticleProperty::Speed: p.velocity.SetLength(v); break;
    case ParticleProperty::Yaw:
    case ParticleProperty::Pitch: TurnVelocity(p, property, v); break;
    case ParticleProperty::Gravity: p.gravity = v; break;
    case ParticleProperty::Wind: p.windFactor = v; break;
    default: break;
    }
}

void RunModifier(EffectParticle& p, ParticleModifier& m, float dt)
{
    m.elapsed += dt;
    if (m.kind == ParticleModifier::SetKind) {
        // A SET fires once, in the first step that reaches its time, and then switches itself off.
        // The value is drawn at that moment.
        if (m.elapsed >= m.time) {
            Apply(p, m.property, m.value.Random());
            m.active = 0;
        }
        return;
    }
    if (m.elapsed >= m.time) {
        // The starting value is taken when the fade begins, not at spawn, so changes made by
        // earlier modifiers or by gravity count.
        if (m.fadeStarted == 0) {
            m.duration = m.endTime - m.time;
            m.startValue = CurrentValue(p, m.property);
            m.targetValue = m.value.Random();
            m.difference = m.targetValue - m.startValue;
            m.fadeStarted = 1;
        }
        // With START 1, END 3, a start value of 10 and a target of 30, elapsed 2 gives t = 0.5 and
        // the value 20. A fade with equal times would divide by zero, so it jumps straight to the
        // target.
        float t = m.duration == 0.0f ? 1.0f : (m.elapsed - m.time) / m.duration;
        if (t > 1.0f)
            t = 1.0f;
        Apply(p, m.property, m.startValue + t * m.difference);
    }
    // Tested after the value is applied, so the step that passes the end still writes the target:
    // t is capped at 1 there.
    if (m.elapsed >= m.endTime) {
        m.active = 0;
        m.fadeStarted = 0;
        m.elapsed = 0.0f;
    }
}

} // namespace

YBaseEmitter::YBaseEmitter(YEffect* owner_) : owner(owner_) { bounds.Reset(); }

YEmitter::YEmitter(YEffect* owner_) : YBaseEmitter(owner_) {}

// Returns an index instead of a pointer, since adding a record may move the whole vector. The
// record is not marked alive here; until the caller does so, another call may return the same one.
int32_t YEmitter::AllocParticleFrom(size_t first)
{
    for (size_t i = first; i < particles.size(); ++i) {
        if (particles[i].alive == 0)
            return static_cast<int32_t>(i);
    }
    if (particles.size() >= static_cast<size_t>(MaxParticles))
        return -1;
    particles.emplace_back();
    return static_cast<int32_t>(particles.size()) - 1;
}

bool UpdateParticle(EffectParticle& p, float dt, const YVector3* wind)
{
    p.age += dt;
    if (p.age >= p.life) {
        p.alive = 0;
        p.age = 0.0f;
        // Spawning appends the templates to this list, so a reused record must come back with it
        // empty.
        p.modifiers.clear();
        return false;
    }
    // Modifiers run before the motion, so a SPEED or YAW change already affects this step's
    // movement.
    for (ParticleModifier& m : p.modifiers) {
        if (m.active != 0)
            RunModifier(p, m, dt);
    }
    p.velocity.y += p.gravity * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
    p.position.z += p.velocity.z * dt;
    // Wind shifts the position directly and leaves the velocity alone, so it does not affect
    // SPEED, YAW or PITCH modifiers. A factor of 0 or less turns it off.
    if (p.windFactor > 0.0f && wind != nullptr) {
        const float f = p.windFactor * dt;
        p.position.x += wind->x * f;
        p.position.y += wind->y * f;
        p.position.z += wind->z * f;
    }
    return true;
}

void YEmitter::Update(float dt, const YVector3& position, const YVector3&, float scale, const YVector3* wind)
{
    // Only one of the two clocks runs at a time; the emission time stands still during a pause.
    if (inPause != 0)
        pauseTimer += dt;
    else
        emissionElapsed += dt;
    if (emissionElapsed > emissionLife && liveCount == 0 && loops == 0)
        return;

    // Living particles are stepped before the emission tests, so they go on moving and dying
    // during a pause or after emission has ended.
    for (EffectParticle& p : particles) {
        if (p.alive != 0 && !UpdateParticle(p, dt, wind))
            --liveCount;
    }

    // With emissionLife 5 and loopPause 2, emission runs until its clock passes 5, pauses until
    // the other passes 2, and then starts again in that same step. With loopPause 0 the clock just
    // restarts and spawning goes on without a gap.
    if (loops != 0 && inPause != 0) {
        if (pauseTimer > loopPause) {
            inPause = 0;
            emissionElapsed = 0.0f;
            pauseTimer = 0.0f;
        }
    } else if (loops != 0 && emissionElapsed > emissionLife) {
        if (loopPause != 0.0f)
            inPause = 1;
        emissionElapsed = 0.0f;
        pauseTimer = 0.0f;
    } else if (loops == 0 && emissionElapsed > emissionLife) {
        return;
    }
    if (inPause != 0)
        return;

    float exact = emitRate.Random() * dt;
    // More than a full array is never spawned; a script's huge or undefined
    // rate must not overflow the count.
    const float limit = static_cast<float>(MaxParticles);
    // The test is written in the negative because an undefined number fails both comparisons and
    // so lands here too; it then becomes the upper limit.
    if (!(exact >= -limit && exact <= limit))
        exact = exact < 0.0f ? -limit : limit;
    int32_t count = static_cast<int32_t>(exact);
    // The fraction is carried over so that low rates still spawn. At 25 per second and dt 0.1,
    // exact is 2.5: the first update spawns 2 and keeps 0.5, the second reaches 1.0 and spawns 3.
    spawnRemainder += exact - static_cast<float>(count);
    if (spawnRemainder >= 1.0f) {
        const int32_t whole = static_cast<int32_t>(spawnRemainder);
        count += whole;
        spawnRemainder -= static_cast<float>(whole);
    }

    YVector3 origin = position;
    origin.y += originHeight.Random() * scale;
    // Records before searchFrom are alive: a burst does not rescan them.
    size_t searchFrom = 0;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t index = AllocParticleFrom(searchFrom);
        // When all records are in use, the rest of this burst is dropped, not carried to the next
        // update.
        if (index < 0)
            break;
        EffectParticle& p = particles[static_cast<size_t>(index)];
        const float yaw = originYaw.Random();
        const float pitch = originPitch.Random();
        const float radius = originRadius.Random();
        // Places the particle on a sphere around the origin: pitch 0, yaw 90 and radius 2 put it 2
        // units along +x.
        const YVector3 away = Direction(pitch, yaw);
        p.position = YVector3(origin.x + away.x * radius, origin.y + away.y * radius, origin.z + away.z * radius);
        const float moveYaw = emitYaw.Random();
        const float movePitch = emitPitch.Random();
        const float speed = emitSpeed.Random();
        Direction(movePitch, moveYaw).Scale(p.velocity, speed);
        p.alpha = emitAlpha.Random();
        p.red = emitColorR.Random();
        p.green = emitColorG.Random();
        p.blue = emitColorB.Random();
        p.size = emitSize.Random();
        p.gravity = gravity.Random();
        p.life = emitLife.Random();
        p.age = 0.0f;
        for (const ParticleModifier& m : modifierTemplates) {
            p.modifiers.push_back(m);
            p.modifiers.back().active = 1;
        }
        p.alive = 1;
        p.windFactor = windFactor;
        ++liveCount;
        // Each new particle is advanced by a random part of the step, which spreads a burst along
        // its path instead of stacking it at the origin. A short-lived one may die right here;
        // searchFrom then stays, and its record can be taken again.
        if (UpdateParticle(p, dt * RandomFloat(0.0f, 1.0f), wind))
            searchFrom = static_cast<size_t>(index) + 1;
        else
            --liveCount;
    }

    bounds.Reset();
    for (const EffectParticle& p : particles) {
        if (p.alive == 0)
            continue;
        // Two opposite corners, each a full size away from the centre, so the box covers the
        // particle and not just its position.
        bounds.AddPoint(YVector3(p.position.x - p.size, p.position.y - p.size, p.position.z - p.size));
        bounds.AddPoint(YVector3(p.position.x + p.size, p.position.y + p.size, p.position.z + p.size));
    }
}
