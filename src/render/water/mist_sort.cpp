/*
 * Sorts mist back to front by squared distance, which orders like the true distance without a
 * square root.
 */
#include "render/water/mist_sort.h"

#include <algorithm>

namespace {

float SquaredDistance(const YVector3& eye, const WaterParticle& p)
{
    const float dx = p.x - eye.x;
    const float dy = MistDisplayedHeight(p) - eye.y;
    const float dz = p.z - eye.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

float MistDisplayedHeight(const WaterParticle& particle)
{
    const float t = particle.age;
    const float rest = 1.0f - t;
    // Added to y, this gives -0.5 at age 0, 3.75 - 1.5 = 2.25 at age 0.5, and -0.5 again at age 1.
    return particle.y + 4.0f * (1.0f - rest * rest * rest * rest) - (8.0f * t * t + 1.0f) / 2.0f;
}

int CompareMistParticlesFarFirst(const YVector3& eye, const WaterParticle& a, const WaterParticle& b)
{
    const float da = SquaredDistance(eye, a);
    const float db = SquaredDistance(eye, b);
    if (db > da)
        return 1;
    if (da > db)
        return -1;
    return 0;
}

void SortMistFarFirst(const YVector3& eye, std::vector<WaterParticle>& particles)
{
    std::stable_sort(particles.begin(), particles.end(), [&eye](const WaterParticle& a, const WaterParticle& b) {
        // Less than zero makes equal distances compare false both ways, the strict ordering that
        // stable_sort requires.
        return CompareMistParticlesFarFirst(eye, a, b) < 0;
    });
}
