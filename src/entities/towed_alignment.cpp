// A towed object on the ground: its wheels turn with the distance the
// character moved and sit on the ground under them, and the object takes
// their tilt. Callers hold the engine lock or run on the main thread; the
// heights are read under the world's read hold, one sector lock at a time.
#include "entities/creature.h"

#include "core/math/angles.h"
#include "world/collision/transform_math.h"
#include "world/towed_object.h"
#include "world/world.h"

#include <cmath>

void YorvuCreature::AlignToTerrain(YorvuWorld& world)
{
    if (model == nullptr)
        return;
    YObject* const towed = TowedObjectPlace(*model);
    if (towed == nullptr || towed->attached.empty())
        return;

    // 1. Moving forward: the move points along the heading.
    const YVector3 moved = position.Difference(previousPosition);
    const YVector3 forward(std::sin(position.yaw), 0.0f, std::cos(position.yaw));
    const bool forwards = moved.x * forward.x + moved.y * forward.y + moved.z * forward.z > 0.0f;
    const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y + moved.z * moved.z);
    const float s = scale != 0.0f ? scale : 1.0f;

    for (YObject* wheel : towed->attached) {
        if (wheel == nullptr)
            continue;
        // 1. The turn, kept in [0, 2 pi).
        if (swimming == 0) {
            wheel->turnAngle += forwards ? -distance : distance;
            if (wheel->turnAngle < 0.0f)
                wheel->turnAngle += TwoPi;
            else if (wheel->turnAngle >= TwoPi)
                wheel->turnAngle -= TwoPi;
        }
        // 2-4. The ground left, right, back and front of the wheel.
        const YBoundingVolume& local = wheel->volumes[0];
        const float hx = (local.maximum.x - local.minimum.x) * 0.5f;
        const float hy = (local.maximum.y - local.minimum.y) * 0.5f;
        const float hz = (local.maximum.z - local.minimum.z) * 0.5f;
        const YVector3 at(wheel->x, wheel->y, wheel->z);
        const YVector3 offsets[4] = {YVector3(-hx / s, 0.0f, 0.0f), YVector3(hx / s, 0.0f, 0.0f),
                                     YVector3(0.0f, 0.0f, -hz / s), YVector3(0.0f, 0.0f, hz / s)};
        float heights[4] = {};
        {
            YReadHold hold(world.sectorsCS);
            for (int i = 0; i < 4; ++i) {
                const YVector3 p = LocalToWorld(YVector3(at.x + offsets[i].x, at.y, at.z + offsets[i].z));
                int32_t sector = position.sector;
                float x = p.x;
                float z = p.z;
                NormalizePosition(sector, x, z);
                heights[i] = swimming != 0 ? world.GetWaterLevel(sector, x, z) : world.GetTerrainHeightXZ(sector, x, z);
            }
        }
        float left = heights[0], right = heights[1], back = heights[2], front = heights[3];
        // 5. Far above the ground (a slope's edge): tip the object back.
        if (position.y - (left + right) * 0.5f > 2.0f) {
            left = right = front = position.y;
            back = position.y - 4.0f;
        }
        // 6. Let go of meanwhile.
        if (TowedObjectPlace(*model) != towed)
            return;
        // 7. On the ground between the side samples, or level on water.
        if (swimming == 0) {
            YVector3 p = LocalToWorld(at);
            p.y = (left + right) * 0.5f + hy;
            const YVector3 placed = WorldToLocal(p);
            wheel->x = placed.x;
            wheel->y = placed.y;
            wheel->z = placed.z;
        } else {
            wheel->y = 0.0f;
        }
        // 8. The tilt across and along.
        wheel->roll = hx > 0.0f ? -std::atan((right - left) / (2.0f * hx)) : 0.0f;
        wheel->pitch = hz > 0.0f ? -std::atan((back - front) / (2.0f * hz)) : 0.0f;
        towed->roll = wheel->roll;
        towed->pitch = wheel->pitch;
        // 9. The object hangs from the wheel by the wheel's offset.
        YMatrix4 turn;
        MatrixFromQuaternion(turn, QuaternionFromAngles(towed->pitch, towed->yaw, towed->roll));
        YVector3 offset;
        turn.TransformPoint(offset, wheel->attachOffset);
        towed->x = wheel->x - offset.x;
        towed->y = wheel->y - offset.y;
        towed->z = wheel->z - offset.z;
    }
}
