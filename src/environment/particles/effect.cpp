/*
 * Advances an effect's clock and passes the followed position, velocity, scale and wind on to its
 * emitters.
 */
#include "environment/particles/effect.h"

int32_t YEffect::LoadScriptTexture(YScript&) { return -1; }

int32_t YEffect::LoadTexture(const char*) { return -1; }

bool YEffect::Update(float dt, const YVector3* wind)
{
    if (active == 0)
        return false;
    if (started == 0)
        return true;
    if (loopsForever == 0) {
        elapsed += dt;
        // With life 2 and dt 0.5, the fourth call reaches 2.0 and returns false without updating
        // the emitters.
        if (elapsed >= life) {
            active = 0;
            return false;
        }
    }
    // Read anew each call, so the owner's floats must outlive the effect.
    const float* source = overridePositionSource != nullptr ? overridePositionSource : positionSource;
    const YVector3 position = source != nullptr ? YVector3(source[0], source[1], source[2]) : YVector3();
    const YVector3 velocity =
        velocitySource != nullptr ? YVector3(velocitySource[0], velocitySource[1], velocitySource[2]) : YVector3();
    for (const std::unique_ptr<YBaseEmitter>& emitter : emitters)
        emitter->Update(dt, position, velocity, scale, wind);
    return true;
}
