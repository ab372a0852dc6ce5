// The decisions of the object passes, apart from the device: which objects
// each pass draws, the material and highlight of a drawn object, its mesh
// set and matrix, when its local lights are chosen again and when an
// unchanged light state is not uploaded again. Platform-free.
#pragma once

#include "core/material.h"
#include "render/lights/local_lights.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cstdint>
#include <vector>

// Kinds of object the passes treat apart.
constexpr int32_t OccluderKind = 6;
constexpr int32_t ConstructionSiteKind = 13;
constexpr int32_t UnqueriedKind = 14;

// Classes that never take part in the occlusion pre-pass.
bool ExcludedFromOcclusion(uint32_t classId);
// The occluder depth pass: visible kind-6 objects with a mesh set, not of
// an excluded class.
bool DrawsOccluderDepth(const YObject& object);
// The query pass: visible objects with a mesh set, of any kind but 14, not
// of an excluded class.
bool DrawsWithQuery(const YObject& object);
// The sector pass leaves out missing and hidden objects, and construction
// sites among shadow casters.
bool SkipsSectorObject(const YObject* object, bool shadowCasters);

// A copy of the class material; a construction site is tinted by its state:
// 0 red, 1 (both factors 1) orange (255, 200, 0).
YMaterial ObjectMaterial(const YMaterial& classMaterial, int32_t kind, int32_t state);
// Both highlight flags set, unless the free camera is permitted and on.
bool ObjectHighlighted(const uint8_t flags[2], bool freeCameraPermitted, int32_t freeCameraMode);
// The "brightness" a drawn object gets.
inline float HighlightBrightness(bool highlighted) { return highlighted ? 0.3f : 0.0f; }

// The object mesh-set index the object draws: a seasonal object's group
// gives the set at its current entry (-1 past the group's end, or for a
// missing group); -1 without a set.
int32_t ResolveObjectMeshSet(const YObject& object, const std::vector<YorvuWorld::SeasonalMeshGroup>& groups);

// Rebuilds the object's matrix and stored sector offset unless it was built
// in this frame; true when it was rebuilt.
bool RefreshObjectTransform(YObject& object, uint32_t frame, int32_t playerSector, const SectorGrid& grid);

// The object's lights are chosen again when none are picked yet or the
// world's lights changed; otherwise its record is replayed.
inline bool PicksLocalLights(bool picked, bool lightsChanged) { return !picked || lightsChanged; }

// The light state uploaded last. A replay without lights is not uploaded
// again while the last upload had none and was made in this frame;
// otherwise the count and frame are recorded and true is returned.
bool RecordedLightsNeedUpload(int32_t used, int32_t& lastCount, uint32_t& lastFrame, uint32_t frame);

// The world's lights as the light choice reads them (visible flag and
// bounds cleared; CullLocalLights fills them).
std::vector<LocalLightSource> LightSourcesOf(const std::vector<EntityLight>& lights);

// The object's record: up to four lights, the rest dropped.
void StoreRecordedLights(YObject& object, const std::vector<RecordedLight>& lights);
std::vector<RecordedLight> RecordedLightsOf(const YObject& object);

// Farthest from the camera first; equal distances keep their order.
void SortFarthestFirst(std::vector<YObject*>& objects);
