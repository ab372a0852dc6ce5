// A world of nine empty flat sectors around one centre sector, with box
// objects added to the slots' item and sector objects, the player standing
// in the centre and one box class for the class-bound lookups.
#pragma once

#include "world/collision/collision_mesh.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/world_object.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace placement_fixture {

constexpr int32_t Centre = 3281;    // row 41, column 1
constexpr int32_t BoxClass = 500;   // a unit box: x, z in [-0.5, 0.5], y in [0, 1]
constexpr int32_t SmallClass = 501; // x, z in [-0.15, 0.15], y in [0, 0.3]

inline YPosition At(int32_t sector, float x, float y, float z, float yaw = 0.0f)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.y = y;
    p.z = z;
    p.yaw = yaw;
    return p;
}

// A box of side 2 half standing on the origin as a mesh of its eight
// corners.
inline YMesh* BoxMesh(float half)
{
    auto* m = new YMesh();
    for (int i = 0; i < 8; ++i) {
        YMeshVertex v;
        v.position = YVector3((i & 1) ? half : -half, (i & 2) ? 2.0f * half : 0.0f, (i & 4) ? half : -half);
        m->vertices.push_back(v);
    }
    return m;
}

inline bool BoxClassMeshes(int32_t classId, YClassMeshKind, std::vector<const YMesh*>& meshes)
{
    static const YMesh* unit = BoxMesh(0.5f);
    static const YMesh* small = BoxMesh(0.15f);
    if (classId == BoxClass)
        meshes.push_back(unit);
    else if (classId == SmallClass)
        meshes.push_back(small);
    else
        return false;
    return true;
}

class PlacementWorld {
public:
    PlacementWorld()
    {
        PlaceGridAround(world, Centre);
        world.classMeshLookup = BoxClassMeshes;
        world.placementPlayer.position = At(Centre, 100.0f, 0.0f, 100.0f);
        world.placementPlayer.heightValue = 180.0f;
        world.placementPlayer.scale = 1.0f;
    }

    // A placed box object with every local volume set to the box of half
    // extents (hx, hz) and height h standing on its origin.
    YObject& AddItem(int32_t slot, uint32_t id, const YPosition& p, int32_t kind = 0, float hx = 0.5f,
                     float h = 1.0f, float hz = 0.5f, uint32_t classId = 0, int32_t category = 0)
    {
        YObject& object = Make(slot, id, p, kind, hx, h, hz, classId, category);
        YSectorObjects& objects = *world.SlotObjects(slot);
        objects.itemObjects.FindOrInsert(static_cast<int32_t>(id)) = &object;
        objects.itemObjectList.push_back(static_cast<int32_t>(id));
        return object;
    }

    YObject& AddSectorObject(int32_t slot, uint32_t id, const YPosition& p, float hx = 0.5f, float h = 1.0f,
                             float hz = 0.5f)
    {
        YObject& object = Make(slot, id, p, 0, hx, h, hz, 0, 0);
        YSectorObjects& objects = *world.SlotObjects(slot);
        objects.sectorObjects.FindOrInsert(static_cast<int32_t>(id)) = &object;
        objects.sectorObjectList.push_back(static_cast<int32_t>(id));
        return object;
    }

    YorvuWorld world;

private:
    YObject& Make(int32_t slot, uint32_t id, const YPosition& p, int32_t kind, float hx, float h, float hz,
                  uint32_t classId, int32_t category)
    {
        m_objects.emplace_back(new YObject());
        YObject& object = *m_objects.back();
        static_cast<YPosition&>(object) = p;
        object.sector = world.sectors[slot]->sectorIndex;
        object.id = id;
        object.classId = classId;
        object.kind = kind;
        object.category = category;
        object.flags[YEntity::PlacedFlag] = 1;
        std::snprintf(object.displayName, sizeof(object.displayName), "Object %u", id);
        YBoundingVolume box;
        box.SetFromPoints(YVector3(-hx, 0.0f, -hz), YVector3(hx, h, hz));
        box.centre = YVector3(0.0f, h / 2.0f, 0.0f);
        box.radius = std::sqrt(hx * hx + h * h / 4.0f + hz * hz);
        box.radiusSquared = box.radius * box.radius;
        for (int v = 0; v < YEntity::VolumeCount; v += 2)
            object.volumes[v] = box;
        object.UpdateTransform(true);
        return object;
    }

    std::vector<std::unique_ptr<YObject>> m_objects;
};

} // namespace placement_fixture
