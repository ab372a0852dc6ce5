// A sector's tree lookups around the local player.
#include "data/game_data.h"
#include "world/trees/forest_sector.h"
#include "world/position.h"
#include "world/sectors/sector.h"
#include "world/world_constants.h"

#include <vector>

namespace {

// FindTreeWithinScaled's trunk factor.
constexpr float TrunkFeet = 3.28084f;
constexpr float NearestTreeRange = 10.0f;
constexpr float SmallestTreeScale = 0.2f;

// The player's point with height 0 in the sector's frame.
YVector3 PointInSector(const YorvuSector& sector, const YPosition& player)
{
    // A width of at least 1 keeps the divisions below defined before the world's size is known.
    const int32_t width = WorldWidth > 0 ? WorldWidth : 1;
    // Sector numbers run row by row. With a width of 100, sector 205 seen from a player in 204
    // gives dc = 1 and dr = 0, so the player's x drops by one SectorSize.
    const int32_t dc = sector.sectorIndex % width - player.sector % width;
    const int32_t dr = sector.sectorIndex / width - player.sector / width;
    return YVector3(player.x - static_cast<float>(dc) * SectorSize, 0.0f,
                    player.z - static_cast<float>(dr) * SectorSize);
}

std::vector<YTreeInstance> InstancesAround(const YorvuSector& sector, const YVector3& point, float half)
{
    YBoundingVolume volume;
    volume.SetFromPoints(YVector3(point.x - half, -half, point.z - half), YVector3(point.x + half, half, point.z + half));
    std::vector<YTreeInstance> instances;
    ForestInstancesInVolume(sector.forestSector, volume, instances);
    return instances;
}

// The tree's own height is left out; PointInSector sets point.y to 0, so this is the squared
// ground distance.
float DistanceSquared0(const YVector3& point, const YVector3& tree)
{
    const float dx = tree.x - point.x;
    const float dz = tree.z - point.z;
    return dx * dx + point.y * point.y + dz * dz;
}

float TrunkRadius(int32_t species)
{
    // Starting from 0 makes a species whose radius is not filled in count as a bare point.
    float radius = 0.0f;
    GameData().GetTreeTrunkRadius(species, radius);
    return radius;
}

// Returns the first match in lookup order, which need not be the nearest, or -1 when there is
// none.
int32_t FirstTreeWithin(const YorvuSector& sector, const YPosition& player, float radius, bool scaled)
{
    if (sector.forestSector == nullptr)
        return -1;
    const YVector3 point = PointInSector(sector, player);
    for (const YTreeInstance& tree : InstancesAround(sector, point, radius)) {
        // With radius 2, a trunk of 0.5 and a scale of 2, the plain form reaches 2 + 1 = 3. The
        // scaled form uses the fixed factor in place of the tree's scale and reaches about 3.64.
        const float trunk = TrunkRadius(tree.species) * (scaled ? TrunkFeet : tree.scale);
        const float reach = radius + trunk;
        if (DistanceSquared0(point, tree.position) < reach * reach)
            return tree.id;
    }
    return -1;
}

} // namespace

int32_t YorvuSector::FindTreeWithin(const YPosition& player, float radius) const
{
    return FirstTreeWithin(*this, player, radius, false);
}

int32_t YorvuSector::FindTreeWithinScaled(const YPosition& player, float radius) const
{
    return FirstTreeWithin(*this, player, radius, true);
}

// bestDistanceSq goes in as the limit to beat and comes out lowered, so the caller must set it
// first. When no tree beats it the result is -1 and both outputs keep their values; contact is
// only ever set, not cleared.
int32_t YorvuSector::FindNearestTree(const YPosition& player, bool& contact, float& bestDistanceSq) const
{
    if (forestSector == nullptr)
        return -1;
    const YVector3 point = PointInSector(*this, player);
    int32_t nearest = -1;
    for (const YTreeInstance& tree : InstancesAround(*this, point, NearestTreeRange)) {
        if (tree.scale < SmallestTreeScale)
            continue;
        const float d = DistanceSquared0(point, tree.position);
        const float reach = GameData().GetTreeReach(tree.species) * 0.1f * tree.scale;
        // Both tests are strict, so of two equally distant trees the earlier one stays.
        if (!(reach * reach > d && d < bestDistanceSq))
            continue;
        bestDistanceSq = d;
        nearest = tree.id;
        // A trunk of 0.5 at scale 2 gives 0.5 x 2 + 1 = 2, so contact needs a squared distance
        // below 4.
        const float trunk = TrunkRadius(tree.species) * tree.scale + 1.0f;
        if (trunk * trunk > d)
            contact = true;
    }
    return nearest;
}
