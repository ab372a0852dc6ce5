/*
 * Places up to MaxFlames flames at random points around an origin and keeps them there while their
 * ages run on. Start must come first: it fixes how many slots are in use, and each flame's offset,
 * starting age and size. Update derives positions and bounds from those offsets, and Sort then
 * orders the same slots by the positions Update left.
 */
#include "environment/particles/effect.h"
#include "environment/particles/emitter.h"

#include "core/math/angles.h"
#include "core/math/matrix4.h"
#include "core/math/numeric.h"

#include <algorithm>

namespace {

float DistanceSquared(const YVector3& a, const YVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

YFlameEmitter::YFlameEmitter(YEffect* owner_) : YBaseEmitter(owner_), flames(MaxFlames)
{
    name = "flame";
    billboards = 1;
}

void YFlameEmitter::Start()
{
    // The range is tested before the cast because converting an out-of-range float to an integer
    // is undefined. The fraction is cut off: a draw of 12.7 gives 12 flames, and 0.5 gives none.
    const float drawn = emitRate.Random();
    // A negative draw also gives the full ring (as does an undefined one).
    count = drawn >= 0.0f && drawn < static_cast<float>(MaxFlames) ? static_cast<uint32_t>(drawn) : MaxFlames;
    for (uint32_t i = 0; i < count; ++i) {
        FlameParticle& flame = flames[i];
        YMatrix4 turn;
        turn.SetRotationY(RandomFloat(0.0f, 1.0f) * TwoPi);
        turn.TransformPoint(flame.offset, YVector3(originRadius.Random(), 0.0f, 0.0f));
        // Starting ages are spread between -1000 and 0, so the flames do not all reach the same
        // age together.
        flame.age = -1000.0f * RandomFloat(0.0f, 1.0f);
        flame.size = emitSize.Random();
    }
    if (owner != nullptr) {
        flameTexture = owner->LoadTexture("flame");
        baseTexture = owner->LoadTexture("flameBase");
        noiseTexture = owner->LoadTexture("flameNoise");
    }
}

void YFlameEmitter::Update(float dt, const YVector3& position, const YVector3&, float scale, const YVector3*)
{
    YVector3 origin = position;
    // The height is drawn once per update, before the loop, so all flames shift together.
    origin.z += originHeight.Random() * scale;
    bounds.Reset();
    for (uint32_t i = 0; i < count; ++i) {
        FlameParticle& flame = flames[i];
        origin.Add(flame.position, flame.offset);
        flame.age += dt;
        const float s = flame.size;
        const YVector3& p = flame.position;
        // Each flame adds a cube reaching its size to either side of its centre, so the bounds
        // cover the drawn extent and not just the centres. With no flames they stay as Reset left
        // them.
        bounds.AddPoint(YVector3(p.x - s, p.y - s, p.z - s));
        bounds.AddPoint(YVector3(p.x + s, p.y + s, p.z + s));
    }
}

void YFlameEmitter::Sort(const YVector3& eyePosition)
{
    if (sortValue == 0.0f)
        return;
    eye = eyePosition;
    const bool farFirst = sortValue > 0.0f;
    // Only the slots in use are sorted, and whole particles are swapped, so offset, age and size
    // stay with their position. Squared distances give the same order as distances without a
    // square root.
    std::sort(flames.begin(), flames.begin() + count, [&](const FlameParticle& a, const FlameParticle& b) {
        const float da = DistanceSquared(a.position, eye), db = DistanceSquared(b.position, eye);
        return farFirst ? da > db : da < db;
    });
}
