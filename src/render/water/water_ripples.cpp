/*
 * Decides where the ripples sit and what disturbs them, with the state held in the caller's anchor
 * and in the two maps of RippleMovers. In a step the anchor moves first, because character drops
 * are measured from it; then each character is asked about once, and EndStep closes the step.
 */
#include "render/water/water_ripples.h"

#include "render/scene/sector_culling.h"

#include <cmath>
#include <cstdlib>

namespace {

// Whole texels towards the target, truncated towards zero.
float SnapAxis(float& anchor, float target)
{
    // The remainder under one texel waits for a later step. A target 0.1 ahead is 2.56 texels
    // away, so the anchor moves 2 texels (0.078125) and the shift returned is 2 / 512.
    const float texels = std::trunc((target - anchor) / Ripples::TexelUnits);
    anchor += texels * Ripples::TexelUnits;
    return texels / static_cast<float>(Ripples::TargetSize);
}

float Wrapped(float value)
{
    // Rounding down also brings negative sums into range: -0.25 becomes 0.75.
    return value - std::floor(value);
}

} // namespace

void StepRippleAnchor(RippleAnchor& anchor, int32_t playerSector, float playerX, float playerZ,
                      int32_t worldWidth, float extent)
{
    if (!anchor.placed) {
        anchor.x = playerX;
        anchor.z = playerZ;
        anchor.sector = playerSector;
        anchor.placed = true;
    }
    if (anchor.sector != playerSector) {
        // Changing frame before the snap keeps a border crossing from counting as a sector's
        // length of travel.
        const YVector3 offset = SectorOffset(anchor.sector, playerSector, worldWidth, extent);
        anchor.x += offset.x;
        anchor.z += offset.z;
        anchor.sector = playerSector;
    }
    anchor.shift[0] = SnapAxis(anchor.x, playerX);
    anchor.shift[1] = SnapAxis(anchor.z, playerZ);
    anchor.accumulated[0] = Wrapped(anchor.accumulated[0] + anchor.shift[0]);
    anchor.accumulated[1] = Wrapped(anchor.accumulated[1] + anchor.shift[1]);
}

float RippleRandom()
{
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

RippleDrop RandomRippleDrop(float x, float y)
{
    const float amplitude = 0.02f + 0.03f * RippleRandom();
    const float radius = 2.0f + 3.0f * RippleRandom();
    return RippleDrop{x, y, amplitude, radius};
}

bool CharacterRippleDrop(float dx, float dz, RippleDrop& drop)
{
    // Written as a negated test so that a NaN offset is refused as well.
    if (!(std::fabs(dx) < Ripples::Reach && std::fabs(dz) < Ripples::Reach))
        return false;
    drop = RandomRippleDrop(dx / Ripples::Reach + 0.5f, dz / Ripples::Reach + 0.5f);
    return true;
}

void AddRainDrops(std::vector<RippleDrop>& drops)
{
    while (drops.size() < Ripples::RainDropCount) {
        const float x = 2.0f * RippleRandom() - 1.0f;
        const float y = 2.0f * RippleRandom() - 1.0f;
        drops.push_back(RippleDrop{x, y, 0.1f, 1.0f});
    }
}

float NextRippleIdleTime(float idle, bool hasDrops, float frameSeconds)
{
    return hasDrops ? 0.0f : idle + frameSeconds;
}

bool RippleMovers::Moved(uint32_t id, const YPosition& position)
{
    // Stored before the lookup, so a character seen for the first time has something to be
    // compared with next step.
    m_seen[id] = position;
    const auto last = m_last.find(id);
    if (last == m_last.end())
        return false;
    const YPosition& before = last->second;
    return before.sector != position.sector || before.x != position.x || before.y != position.y ||
           before.z != position.z;
}

void RippleMovers::EndStep()
{
    // Characters not asked about in this step are forgotten, and count as unmoved when they
    // return.
    m_last.swap(m_seen);
    m_seen.clear();
}
