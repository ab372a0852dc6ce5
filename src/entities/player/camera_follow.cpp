// The camera follow step and its clip against terrain, objects and trees.
#include "entities/player/player_control.h"

#include "core/math/angles.h"
#include "core/math/float_math.h"
#include "entities/player.h"
#include "entities/player/player_geometry.h"
#include "entities/player/ray_picking.h"
#include "render/camera.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {
// These steps are per mouse count: a wheel movement of 120 changes the distance by 0.6, and 100
// counts of dy turn the pitch by 0.35 radians.
constexpr float WheelStep = 0.005f;
constexpr float MinDistance = 0.25f;
constexpr float MaxDistance = 15.0f;
constexpr float PitchTurn = 0.0035f;
constexpr float OrbitYawTurn = 0.001f;
constexpr float TerrainClearance = 0.2f;
constexpr float NearestEye = 0.5f;

float Wrap(float angle)
{
    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -0.5
    // becomes about 5.78.
    angle = std::fmod(angle, TwoPi);
    return angle < 0.0f ? angle + TwoPi : angle;
}

} // namespace

bool EyeUnderWater(YorvuWorld& world, int32_t sector, const YVector3& eye)
{
    int32_t s = sector;
    float x = eye.x;
    float z = eye.z;
    // The eye may lie beyond the given sector, so copies of the sector, x and z are normalised
    // before the lookup. An eye exactly at the water level is not under it.
    NormalizePosition(s, x, z);
    return world.GetWaterLevel(s, x, z) > eye.y;
}

// Distance, target and angles are settled before UpdatePosition runs; the clip then changes the
// eye, and the water test must follow it to judge the final place.
bool UpdateCamera(DXCamera& camera, YorvuPlayer& player, const YPlayerMouse& mouse,
                  const YPlayerControlSettings& settings)
{
    const bool freeCamera = settings.freeCameraMode != 0;
    // 1. Distance from the wheel.
    camera.distance -= static_cast<float>(mouse.wheel) * WheelStep;
    // The free camera has no upper distance limit, only the lower one below.
    if (freeCamera)
        camera.roll = player.position.roll;
    else
        camera.distance = std::min(camera.distance, MaxDistance);
    camera.distance = std::max(camera.distance, MinDistance);

    // 2. The target: the eye point, 0.5 to the player's right with the
    // camera offset.
    YVector3 target = player.eyePoint;
    // At yaw 0 the quarter turn gives sine 1 and cosine 0, so the target moves 0.5 along x.
    if (settings.cameraOffset != 0) {
        target.x += std::sin(player.position.yaw + Pi / 2.0f) * 0.5f;
        target.z += std::cos(player.position.yaw + Pi / 2.0f) * 0.5f;
    }
    // 3. Standing still.
    if (camera.controllerFlags[1] != 0) {
        const YPosition& a = player.position;
        const YPosition& b = player.previousPosition;
        // The comparison is exact, so any change of place clears the flag. While
        // controllerFlags[1] is 0 the flag keeps its earlier value.
        camera.controllerFlags[0] = (a.sector == b.sector && a.x == b.x && a.y == b.y && a.z == b.z) ? 1 : 0;
    }
    // 4-5. Orbit or follow.
    YVector3 angles = camera.angles;
    const float sign = settings.invertMouse != 0 ? -1.0f : 1.0f;
    const bool followMode = camera.mode == DXCamera::FollowMode;
    float ease = settings.frameSeconds;
    const bool middleHeld = mouse.buttons[2] == YPlayerMouse::Held;
    // Orbits when the flag is set without the middle button, or clear with it held.
    // UpdatePlayerControl steers on the opposite test, so outside busy and combat the mouse drives
    // one or the other.
    if ((camera.controllerFlags[0] != 0) != middleHeld || player.busy != 0 || player.combatMode != 0) {
        if (settings.screenMode == 2) {
            angles.x += static_cast<float>(mouse.dy) * PitchTurn * sign;
            angles.x = std::max(std::min(angles.x, followMode ? 1.0471976f : 0.65f), -0.7853982f);
            angles.y = Wrap(angles.y + static_cast<float>(mouse.dx) * OrbitYawTurn);
        }
        ease = camera.controllerFlags[1] != 0 ? settings.frameSeconds : -1.0f;
    } else {
        if (settings.screenMode == 2) {
            angles.x += static_cast<float>(mouse.dy) * PitchTurn * sign;
            angles.x = std::max(std::min(angles.x, followMode ? 1.57f : 0.9f), -1.57f);
        }
        angles.y = player.position.yaw;
    }
    // 6. Move.
    camera.UpdatePosition(target, angles, ease);
    // 7-8. Clip, and the water above the eye.
    YorvuWorld* world = player.links.world;
    if (world != nullptr) {
        if (followMode && !freeCamera)
            ClipCameraToWorld(*world, camera, player.position.sector);
        camera.eyeUnderWater = EyeUnderWater(*world, player.position.sector, camera.eye) ? 1 : 0;
    }
    return true;
}

void ClipCameraToWorld(YorvuWorld& world, DXCamera& camera, int32_t sector)
{
    using namespace playergeo;
    const YVector3 target = camera.lookAt;
    // The direction is saved before clipping, because a clip can put the eye on the target and
    // leave none to recover for step 4.
    YVector3 before = Sub(camera.eye, target);
    const bool hasDirection = Normalised(before, before);

    // 1. Terrain along the line of sight.
    const YVector3 line = Sub(camera.eye, target);
    const float larger = std::max(std::fabs(line.x), std::fabs(line.z));
    // Ten samples per unit of the larger horizontal extent: 3.2 rounds up to 4 and gives 40 steps,
    // 0.08 apart. A vertical line gives 0 steps, so the loop and its division are skipped.
    const int32_t steps = 10 * static_cast<int32_t>(std::ceil(larger));
    YVector3 previous = target;
    for (int32_t i = 1; i <= steps; ++i) {
        const YVector3 point = Add(target, Mul(line, static_cast<float>(i) / static_cast<float>(steps)));
        int32_t s = sector;
        float x = point.x;
        float z = point.z;
        NormalizePosition(s, x, z);
        if (point.y <= StoredF(world.GetTerrainHeightXZ(s, x, z) + TerrainClearance)) {
            // Falls back to the last sample that cleared the ground, or to the target when the
            // first one fails.
            camera.eye = previous;
            break;
        }
        previous = point;
    }

    // 2-3. Objects, then trees, between the target and the eye.
    {
        YBoundingVolume box = BoxAround(target, camera.eye);
        YReadHold hold(world.sectorsCS);
        world.VisitGridSectors([&](YorvuSector& slotSector, int32_t k) {
            const YVector3 origin = SectorOrigin(slotSector.sectorIndex, sector);
            YBoundingVolume local = box;
            local.Translate(origin.Negated());
            const YVector3 middle = Mul(Add(local.minimum, local.maximum), 0.5f);
            const float half = std::max(local.maximum.x - local.minimum.x, local.maximum.z - local.minimum.z) * 0.5f;
            if (!PointNearSector(slotSector, middle, half)) {
                // Marks a sector out of the line's reach ahead of the tree pick; the marks are
                // cleared once that has run.
                slotSector.skipTrees = 1;
                return true;
            }
            slotSector.skipTrees = 0;
            const YSectorObjects& objects = world.slotObjects[k];
            for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
                YIdTablePosition at;
                table->First(at);
                YObject* const* payload = nullptr;
                while (table->Next(at, payload)) {
                    const YObject* object = *payload;
                    if (object == nullptr)
                        continue;
                    // Rebuilt for each object because an earlier hit may have pulled the eye in:
                    // each hit shortens the segment tested next.
                    YBoundingVolume segmentBox = BoxAround(target, camera.eye);
                    segmentBox.Translate(origin.Negated());
                    if (!object->volumes[1].Overlaps(segmentBox))
                        continue;
                    const YSegment segment(Sub(target, origin), Sub(camera.eye, origin));
                    YVector3 hit;
                    if (RayHitsObject(segment, *object, world.collisionGeometry, hit))
                        camera.eye = Add(hit, origin);
                }
            }
            return true;
        });
        YVector3 hit, second;
        // Trees come last, on the line as already shortened by terrain and objects.
        if (world.PickTree(sector, YSegment(target, camera.eye), hit, second))
            camera.eye = hit;
        for (YorvuSector* s : world.sectors) {
            if (s != nullptr)
                s->skipTrees = 0;
        }
    }

    // 4. Never nearer than 0.5.
    if (hasDirection && Length(Sub(camera.eye, target)) < NearestEye)
        camera.eye = Add(target, Mul(before, NearestEye));
}
