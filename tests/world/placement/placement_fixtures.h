// A world of nine empty flat sectors around one centre sector, with box
// objects added to the slots' item and sector objects, the player standing
// in the centre and two box classes (meshes in the "Meshes" pack) for the
// class-bound lookups.
#pragma once

#include "support/object_mesh_fixture.h"
#include "world/collision/collision_mesh.h"
#include "world/world.h"
#include "world/world_test_support.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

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

class PlacementWorld {
public:
    // The two box classes' meshes (their render sets) are mesh files of the
    // "Meshes" pack.
    PlacementWorld()
    {
        m_files.AddClass(BoxClass, "unit_box");
        m_files.AddClass(SmallClass, "small_box");
        EXPECT_TRUE(m_files.LoadClasses());
        EXPECT_TRUE(m_files.AddBoxSet("unit_box.mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}));
        EXPECT_TRUE(m_files.AddBoxSet("small_box.mesh", {-0.15f, 0.0f, -0.15f}, {0.15f, 0.3f, 0.15f}));
        world.meshLists.device.device = MeshTestDevice();
        PlaceGridAround(world, Centre);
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

    ObjectMeshFixture m_files;
    std::vector<std::unique_ptr<YObject>> m_objects;
};

} // namespace placement_fixture
