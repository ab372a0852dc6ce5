/*
 * Turns the shadow options into a yes or no, a map size and a rebuild decision. Both size
 * functions share one conversion and one cap, so a detail of 4096 on a device limited to 1024
 * gives 1024 at start-up but 2048 when applied.
 */
#include "render/shadows/shadow_settings.h"

#include "core/game_options.h"

namespace {

constexpr uint32_t LargestShadowMap = 2048;

// Cast directly, -1 would become 4294967295 and come out of the cap as 2048, so zero and negative
// values give 0.
uint32_t DetailSize(int32_t shadowDetail) { return shadowDetail > 0 ? static_cast<uint32_t>(shadowDetail) : 0; }

} // namespace

bool WantsShadows(const GameOptions& o, bool treesShown)
{
    if (o.advShadowsOff)
        return false;
    return o.shadowsPlayer || o.shadowsObjects || o.shadowsCharacters || o.shadowsTerrain ||
           (o.shadowsTrees && treesShown);
}

uint32_t StartUpShadowMapSize(int32_t shadowDetail, uint32_t maxTextureHeight)
{
    uint32_t size = DetailSize(shadowDetail);
    if (size > maxTextureHeight)
        size = maxTextureHeight;
    return size > LargestShadowMap ? LargestShadowMap : size;
}

uint32_t AppliedShadowMapSize(int32_t shadowDetail)
{
    const uint32_t size = DetailSize(shadowDetail);
    return size > LargestShadowMap ? LargestShadowMap : size;
}

bool ShadowObjectNeedsRebuild(const GameOptions& before, const GameOptions& after, bool treesShown)
{
    // Both sides use the same treesShown, so only option changes count. Swapping one caster for
    // another leaves the wanted state true and forces no rebuild.
    return WantsShadows(before, treesShown) != WantsShadows(after, treesShown) ||
           before.shadowDetail != after.shadowDetail || before.softShadows != after.softShadows;
}
