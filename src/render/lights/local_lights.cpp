/*
 * Picks the point lights that matter to one drawn object and turns them into effect arrays. Light
 * positions are kept in their own sector's frame, so they are moved by whole sectors before they
 * are compared or used. CullLocalLights has to run before ChooseLocalLights, which reads the
 * visible flags and, for objects in the player's sector, the stored bounds. The chosen lights
 * still carry their own sector's coordinates; BuildLocalLightArrays moves them to the player's
 * sector and then into the object's space.
 */
#include "render/lights/local_lights.h"

#include "world/collision/transform_math.h"

#include <algorithm>
#include <cmath>

bool SectorOffsetFrom(int32_t sector, int32_t fromSector, const SectorGrid& grid, YVector3& out)
{
    if (sector == fromSector)
        return false;
    // Keeps the divisions below from dividing by zero.
    const int32_t w = grid.sectorsPerRow > 0 ? grid.sectorsPerRow : 1;
    // Sectors are numbered row by row. With 80 per row and an edge of 512, sector 165 (column 5,
    // row 2) seen from 82 (column 2, row 1) gives x = 3 x 512 = 1536 and z = 512.
    if (sector % w != fromSector % w)
        out.x = static_cast<float>(sector % w - fromSector % w) * grid.edge;
    if (sector / w != fromSector / w)
        out.z = static_cast<float>(sector / w - fromSector / w) * grid.edge;
    return true;
}

int32_t SphereAgainstPlanes(const YFrustum& planes, const YBoundingVolume& sphere)
{
    for (int32_t i = 0; i < planes.planeCount && i < YFrustum::kPlaneCount; ++i) {
        const float distance = planes.planes[i].Evaluate(sphere.centre);
        if (distance < -sphere.radius)
            return -1;
        // The first plane that cuts the sphere ends the walk, so 2 says nothing about the planes
        // after it. CullLocalLights counts 2 as visible.
        if (std::fabs(distance) < sphere.radius)
            return 2;
    }
    return 1;
}

namespace {

YVector3 SeenFrom(const YVector3& position, int32_t sector, int32_t fromSector, const SectorGrid& grid)
{
    // Must start at zero: SectorOffsetFrom writes only the coordinates that differ, and none
    // within the same sector.
    YVector3 offset(0.0f, 0.0f, 0.0f);
    SectorOffsetFrom(sector, fromSector, grid, offset);
    return YVector3(position.x + offset.x, position.y + offset.y, position.z + offset.z);
}

YBoundingVolume SphereBox(const YVector3& centre, float radius)
{
    YBoundingVolume volume;
    volume.centre = centre;
    volume.radius = radius;
    volume.radiusSquared = radius * radius;
    volume.minimum = YVector3(centre.x - radius, centre.y - radius, centre.z - radius);
    volume.maximum = YVector3(centre.x + radius, centre.y + radius, centre.z + radius);
    return volume;
}

float Strength(const RecordedLight& light)
{
    float sum = 0.0f;
    for (float c : light.colour)
        sum += (c * light.fade) * (c * light.fade);
    // No square root is taken, since the squared length sorts in the same order.
    return sum;
}

} // namespace

int32_t CullLocalLights(std::vector<LocalLightSource>& lights, const YFrustum& planes, int32_t playerSector,
                        const SectorGrid& grid)
{
    for (LocalLightSource& light : lights) {
        // An inactive light keeps its old bounds and visible flag; ChooseLocalLights tests active
        // before it reads them.
        if (!light.active)
            continue;
        light.bounds = SphereBox(SeenFrom(light.position, light.sector, playerSector, grid), light.radius);
        light.visible = SphereAgainstPlanes(planes, light.bounds) != -1;
    }
    return static_cast<int32_t>(lights.size());
}

float DaylightBrightness(const float* sunColour)
{
    if (sunColour == nullptr)
        return 0.0f;
    const float r = sunColour[0] / 255.0f, g = sunColour[1] / 255.0f, b = sunColour[2] / 255.0f;
    // A sun of (255, 255, 255) has length 1.73 and is cut to 1, while (102, 0, 0) gives 0.4.
    return std::min(std::sqrt(r * r + g * g + b * b), 1.0f);
}

std::vector<RecordedLight> ChooseLocalLights(const std::vector<LocalLightSource>& lights, const YBoundingVolume& box,
                                             int32_t sector, int32_t playerSector, float brightness, bool forRecord,
                                             const SectorGrid& grid)
{
    std::vector<RecordedLight> chosen;
    for (const LocalLightSource& light : lights) {
        if (!light.active || (!forRecord && !light.visible))
            continue;
        // At brightness 0.8 a day factor of 0.25 gives 1 - 0.8 x 0.75 = 0.4. A day factor above 1
        // makes the light stronger by day: 2.5 at full brightness gives 2.5.
        const float fade = 1.0f - brightness * (1.0f - light.dayFactor);
        if (!forRecord && fade < 0.01f)
            continue;
        // The stored bounds are in the player's sector frame. For a box in another sector the
        // sphere is built again in that sector's frame, or the overlap test would mix two frames.
        const YBoundingVolume reach = sector != playerSector
                                          ? SphereBox(SeenFrom(light.position, light.sector, sector, grid), light.radius)
                                          : light.bounds;
        if (!reach.Overlaps(box))
            continue;
        RecordedLight entry;
        entry.sector = light.sector;
        entry.position = light.position;
        entry.radius = light.radius;
        for (int i = 0; i < 4; ++i)
            entry.colour[i] = light.colour[i];
        entry.fade = fade;
        chosen.push_back(entry);
    }
    if (chosen.size() > static_cast<size_t>(LocalLightSlots)) {
        // Sorting happens only when lights must be dropped, so a shorter choice stays in list
        // order. The stable sort keeps list order between equally strong lights.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const RecordedLight& a, const RecordedLight& b) { return Strength(a) > Strength(b); });
        chosen.resize(LocalLightSlots);
    }
    return chosen;
}

LocalLightArrays BuildLocalLightArrays(const std::vector<RecordedLight>& lights, const YMatrix4& worldMatrix,
                                       int32_t playerSector, const SectorGrid& grid)
{
    LocalLightArrays arrays;
    YMatrix4 inverse;
    MatrixInverse(inverse, worldMatrix);
    const float* m = inverse.m;
    // Determinant of the inverse's 3x3 part. It is 1 for a world matrix that only turns and moves,
    // and the fourth position component is then simply the squared radius.
    const float determinant = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                              m[2] * (m[4] * m[9] - m[5] * m[8]);
    for (const RecordedLight& light : lights) {
        if (arrays.count >= LocalLightSlots)
            break;
        const int32_t i = arrays.count++;
        YVector3 local;
        inverse.TransformPoint(local, SeenFrom(light.position, light.sector, playerSector, grid));
        arrays.positions[i][0] = local.x;
        arrays.positions[i][1] = local.y;
        arrays.positions[i][2] = local.z;
        arrays.positions[i][3] = determinant != 0.0f ? light.radius * light.radius / determinant : 0.0f;
        for (int k = 0; k < 4; ++k)
            arrays.colours[i][k] = light.colour[k] * light.fade;
        // Has to follow the loop, which has just put the faded fourth colour component here. A
        // radius of 10 gives 254 / 100 = 2.54; a radius of 0 gives 0 instead of a division by
        // zero.
        arrays.colours[i][3] = light.radius > 0.0f ? 254.0f / (light.radius * light.radius) : 0.0f;
    }
    for (int32_t i = arrays.count; i < LocalLightSlots; ++i)
        arrays.positions[i][3] = -1.0f;
    return arrays;
}
