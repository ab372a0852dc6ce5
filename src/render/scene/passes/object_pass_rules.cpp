/*
 * Decides for the object passes what is drawn and how, without touching the device. The filters
 * choose objects by kind, class, visibility and mesh set, and the helpers settle material, mesh
 * set and matrix for a draw. Results that last between draws are kept in the object's render
 * record: the frame its matrix was built in and the lights chosen for it. The light upload check
 * works on a count and frame that the caller owns.
 */
#include "render/scene/passes/object_pass_rules.h"

#include "render/scene/sector_culling.h"

#include <algorithm>

bool ExcludedFromOcclusion(uint32_t classId)
{
    static const uint32_t excluded[] = {4824, 11879, 11887, 11895, 12115, 12123};
    return std::find(std::begin(excluded), std::end(excluded), classId) != std::end(excluded);
}

bool DrawsOccluderDepth(const YObject& object)
{
    // A first mesh set of -1 means that the object has nothing to draw.
    return object.visible != 0 && object.lodMeshSets[0] != -1 && object.kind == OccluderKind &&
           !ExcludedFromOcclusion(object.classId);
}

bool DrawsWithQuery(const YObject& object)
{
    return object.visible != 0 && object.lodMeshSets[0] != -1 && object.kind != UnqueriedKind &&
           !ExcludedFromOcclusion(object.classId);
}

bool SkipsSectorObject(const YObject* object, bool shadowCasters)
{
    // The null test comes first, so the kind and the visible flag are read only from an existing
    // object.
    return object == nullptr || (shadowCasters && object->kind == ConstructionSiteKind) || object->visible == 0;
}

YMaterial ObjectMaterial(const YMaterial& classMaterial, int32_t kind, int32_t state)
{
    // The tint goes on a copy, so the class material shared by other objects stays as it is. A
    // construction site in a state other than 0 or 1 keeps the class colours.
    YMaterial material = classMaterial;
    if (kind != ConstructionSiteKind)
        return material;
    if (state == 0) {
        material.SetColour(255.0f, 0.0f, 0.0f);
    } else if (state == 1) {
        material.material.Power = 1.0f;
        material.extra = 1.0f;
        material.SetColour(255.0f, 200.0f, 0.0f);
    }
    return material;
}

bool ObjectHighlighted(const uint8_t flags[2], bool freeCameraPermitted, int32_t freeCameraMode)
{
    if (freeCameraPermitted && freeCameraMode != 0)
        return false;
    return flags[0] != 0 && flags[1] != 0;
}

int32_t ResolveObjectMeshSet(const YObject& object, const std::vector<YorvuWorld::SeasonalMeshGroup>& groups)
{
    // For a seasonal object this is a group index, not a set index. With index 2, a current entry
    // of 1 and sets {7, 9} in group 2, the result is 9; a plain object would give 2.
    const int32_t index = object.lodMeshSets[0];
    if (index < 0 || object.render.seasonalSet == 0)
        return index;
    if (static_cast<size_t>(index) >= groups.size())
        return -1;
    const YorvuWorld::SeasonalMeshGroup& group = groups[static_cast<size_t>(index)];
    if (group.current < 0 || static_cast<size_t>(group.current) >= group.sets.size())
        return -1;
    return group.sets[static_cast<size_t>(group.current)];
}

bool RefreshObjectTransform(YObject& object, uint32_t frame, int32_t playerSector, const SectorGrid& grid)
{
    // An object drawn by several passes of one frame gets its matrix built once. This relies on
    // the player's sector and the object's place staying the same within the frame.
    if (object.render.transformStamp == frame)
        return false;
    YVector3 offset(0.0f, 0.0f, 0.0f);
    SectorOffsetFrom(object.sector, playerSector, grid, offset);
    object.render.sectorOffset = offset;
    ObjectWorldMatrix(object, offset);
    object.render.transformStamp = frame;
    return true;
}

bool RecordedLightsNeedUpload(int32_t used, int32_t& lastCount, uint32_t& lastFrame, uint32_t frame)
{
    // Only an empty replay after an empty upload of the same frame is skipped. After an upload of
    // 2 lights, a replay with 0 returns true, so the old lights are cleared; the next one with 0
    // returns false.
    if (used == 0 && lastCount == 0 && lastFrame == frame)
        return false;
    lastCount = used;
    lastFrame = frame;
    return true;
}

std::vector<LocalLightSource> LightSourcesOf(const std::vector<EntityLight>& lights)
{
    std::vector<LocalLightSource> sources(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
        const EntityLight& light = lights[i];
        LocalLightSource& source = sources[i];
        source.position = light.position;
        source.sector = light.sectorIndex;
        source.radius = light.light.Range;
        const YColorValue& diffuse = light.light.Diffuse;
        source.colour[0] = diffuse.r;
        source.colour[1] = diffuse.g;
        source.colour[2] = diffuse.b;
        source.colour[3] = diffuse.a;
        source.dayFactor = light.dayFactor;
        source.active = light.on;
    }
    return sources;
}

void StoreRecordedLights(YObject& object, const std::vector<RecordedLight>& lights)
{
    // The count restarts at 0, so a new choice replaces the old record. Entries past the new count
    // keep old data but are not read back.
    object.render.lightCount = 0;
    for (const RecordedLight& light : lights) {
        if (object.render.lightCount >= LocalLightSlots)
            break;
        object.render.lights[object.render.lightCount++] = light;
    }
}

std::vector<RecordedLight> RecordedLightsOf(const YObject& object)
{
    // The count is clamped to the array before it becomes a pointer range: -1 gives no lights, and
    // 9 gives LocalLightSlots.
    const int32_t count = std::min(std::max(object.render.lightCount, 0), LocalLightSlots);
    return std::vector<RecordedLight>(object.render.lights, object.render.lights + count);
}

void SortFarthestFirst(std::vector<YObject*>& objects)
{
    // Squared distances sort like the distances themselves, so no root is needed. The list must
    // hold no null pointers.
    std::stable_sort(objects.begin(), objects.end(), [](const YObject* a, const YObject* b) {
        return a->render.distanceSquared > b->render.distanceSquared;
    });
}
