/*
 * Moves the water's clocks on by one frame: surface scrolling by wind, waterfall time and mist
 * age. It also stores the frame time that the ripple step adds to its idle time, so it belongs
 * before Render.
 */
#include "render/water/water.h"

#include "world/sectors/sector.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

float WrappedAboveOne(float value)
{
    // 1.25 becomes 0.25, while exactly 1 and values below it stay as they are.
    return value > 1.0f ? value - std::floor(value) : value;
}

} // namespace

void YorvuWater::Update(YorvuWorld& world, float elapsed, float wind)
{
    frameSeconds = elapsed;
    const float step = wind * 0.02f * elapsed;
    for (float& offset : textureOffset)
        offset = WrappedAboveOne(offset + step);
    waterfallTime = WrappedAboveOne(waterfallTime + 0.015f * elapsed);
    for (YorvuSector* sector : world.sectors) {
        if (sector == nullptr)
            continue;
        for (WaterChunk& chunk : sector->waterChunks) {
            // A particle starting at age 0 lasts about two seconds.
            for (WaterParticle& particle : chunk.particles)
                particle.age += 0.5f * elapsed;
            chunk.particles.erase(std::remove_if(chunk.particles.begin(), chunk.particles.end(),
                                                 [](const WaterParticle& p) { return p.age > 1.0f; }),
                                  chunk.particles.end());
        }
    }
}
