// A synthetic 3x3 world around sector 3281 with the local player at its
// centre, its services and a socket that record what the player asks for
// and sends, and helpers that shape the ground and water and place box
// objects (which give the world the fixture's collision meshes in place of
// its own).
#pragma once

#include "core/client_state.h"
#include "entities/player.h"
#include "entities/player/player_reports.h"
#include "net/socket.h"
#include "support/recorders/recording_player_services.h"
#include "support/recorders/recording_socket.h"
#include "world/collision/collision_mesh.h"
#include "world/collision/mesh_fixtures.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

constexpr int32_t kCentreSector = 3281; // row 41, column 1

class PlayerWorld {
public:
    PlayerWorld() : player(7)
    {
        PlaceGridAround(world, kCentreSector);
        geometry.sets = &sets;
        geometry.meshes = &meshPointers;
        world.player = &player;
        world.socket = &socket;
        player.links.world = &world;
        player.links.services = &services;
        player.links.socket = &socket;
        player.links.clientState = &state;
        player.links.settings.viewDistance = 64;
        state.SetEnteredWorld(true);
        SetBoxExtents(player.box, YVector3(0.4f, 0.9f, 0.4f), true);
        player.position.sector = kCentreSector;
        player.position.x = 256.0f;
        player.position.z = 256.0f;
        player.previousPosition = player.position;
        player.wantedAnimation = 1;
        player.playingAnimation = 1;
        // Full energy, a middling body.
        player.gauges[2][0] = 100.0f;
        player.gauges[2][1] = 100.0f;
        player.stats[2].current = 50.0f;
        player.stats[2].maximum = 50.0f;
    }

    // Every cell corner of every sector at the height (tenths kept).
    void Flat(float height)
    {
        for (YorvuSector* s : world.sectors)
            std::fill(s->groundLevels.begin(), s->groundLevels.end(), static_cast<int16_t>(height * 10.0f));
    }
    void Water(float height)
    {
        for (YorvuSector* s : world.sectors)
            std::fill(s->waterLevels.begin(), s->waterLevels.end(), static_cast<int16_t>(height * 10.0f));
    }
    // The centre sector rising along +x at the angle (degrees) from x0 on;
    // flat below x0. Levels are kept in tenths, so the slope is sampled on
    // whole cells.
    void SlopeAlongX(float degrees, int32_t x0)
    {
        YorvuSector* s = world.sectors[4];
        const float rise = std::tan(degrees * 3.14159265f / 180.0f);
        for (int32_t x = 0; x < s->cellsPerSide; ++x) {
            const float h = x > x0 ? static_cast<float>(x - x0) * rise : 0.0f;
            for (int32_t z = 0; z < s->cellsPerSide; ++z)
                s->groundLevels[x * s->cellsPerSide + z] = static_cast<int16_t>(std::lround(h * 10.0f));
        }
    }
    // A placed, collidable box object lo..hi around (x, y, z) of the slot's
    // sector, optionally with a collision mesh of the same box.
    YObject& AddBox(int32_t slot, uint32_t id, const YVector3& at, const YVector3& lo, const YVector3& hi,
                    bool withMesh = false, float scale = 1.0f)
    {
        objects.push_back(std::make_unique<YObject>());
        YObject& o = *objects.back();
        o.id = id;
        o.sector = world.sectors[slot]->sectorIndex;
        o.x = at.x;
        o.y = at.y;
        o.z = at.z;
        o.scale = scale;
        o.flags[YEntity::PlacedFlag] = 1;
        o.flags[YEntity::CollidableFlag] = 1;
        for (int v = 0; v < YEntity::VolumeCount; v += 2)
            o.volumes[v] = FixtureBox(lo, hi);
        if (withMesh)
            o.meshSets[0] = AddMeshSet(lo, hi);
        o.UpdateTransform(true);
        world.slotObjects[slot].sectorObjects.FindOrInsert(static_cast<int32_t>(id)) = &o;
        world.collisionGeometry = geometry;
        return o;
    }
    int32_t AddMeshSet(const YVector3& lo, const YVector3& hi)
    {
        meshes.push_back(std::make_unique<YMesh>());
        MakeBoxMesh(*meshes.back(), lo, hi);
        meshPointers.push_back(meshes.back().get());
        YCollisionMeshSet set;
        set.meshIndexes.push_back(static_cast<int32_t>(meshPointers.size() - 1));
        sets.push_back(set);
        world.collisionGeometry = geometry;
        return static_cast<int32_t>(sets.size() - 1);
    }

    // One frame of dt seconds with the keys given (they are cleared first,
    // as the frame does).
    void Frame(float dt = 0.01f)
    {
        player.links.frameSeconds = dt;
        bool completed = false;
        player.Update(0, 0.0f, dt, &completed);
        player.requests.ClearPerFrame();
    }
    void Frames(int32_t n, float dt = 0.01f)
    {
        for (int32_t i = 0; i < n; ++i)
            Frame(dt);
    }
    // Lands the player on the ground below it.
    void Settle() { Frames(30); }

    YorvuWorld world;
    YorvuPlayer player;
    RecordingPlayerServices services;
    RecordingSocket socket;
    YClientState state;
    std::vector<std::unique_ptr<YMesh>> meshes;
    std::vector<YMesh*> meshPointers;
    std::vector<YCollisionMeshSet> sets;
    YCollisionMeshes geometry;
    std::vector<std::unique_ptr<YObject>> objects;
};
