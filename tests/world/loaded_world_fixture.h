// A loaded world for the frame benchmarks: a 3 x 3 world of sector objects
// of 60 box classes, characters spawned with their models from a character
// pack (a biped of 67 bones with an idle and a walk) fed movement snapshots
// as the server sends them, the sun, moon, sky dome and clouds, the forest
// and an effect of 5,000 particles.
//
// New subsystems of the frame join here: their per-frame state in the
// fixture (with their update in world.Update when it belongs there), and
// their pass in the benchmarks' scene services.
#pragma once

#include "world/character_world_fixture.h"

#include "core/game_options.h"
#include "entities/animation/character.h"
#include "entities/models/model_test_files.h"
#include "environment/particles/effect.h"
#include "environment/particles/effect_script.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "terrain/trees/forest_manager.h"
#include "world/world_object.h"

#include <string>
#include <vector>

constexpr int32_t LoadedWorldClassCount = 60;

class LoadedWorld : public CharacterWorld {
protected:
    void SetUp() override
    {
        CharacterWorld::SetUp();
        // The character pack: a biped with its idle and walk.
        m_characterFiles.Write("Character", "human_0.actor",
                               TextBytes("1\t0\thuman\t1\n1\n-0.5\t0\t-0.25\n0.5\t1.8\t0.25\nneck\tneck_a\tneck_tex\n"));
        m_characterFiles.Write("Character", "human.skel", WriteSkeletonFile(BipedSkeleton()).bytes);
        m_characterFiles.Write("Character", "neck_a_0.char", TriangleMesh({2}));
        const std::vector<std::string> bones = BoneNamesOf(BipedSkeleton());
        m_characterFiles.Write("Anim", "10001_idle_1.anim", WriteAnimationFile(TurningAnimation(bones, 60, 0.002f)).bytes);
        m_characterFiles.Write("Anim", "10011_walk_1.anim", WriteAnimationFile(TurningAnimation(bones, 30, 0.01f)).bytes);
        RecordTextureSets(world, m_textures);
        world.characterModelLoader = [](YorvuWorld& w, YorvuCreature& c) { return w.LoadCreatureModel(c); };

        // Sky and trees as the world entry makes them; the fixture deletes
        // them and clears the pointers before the world goes.
        world.options = &m_options;
        world.sun = new DXRegistered<YorvuSun>(m_options.latitude, m_options.longitude);
        world.moon = new DXRegistered<YorvuMoon>(m_options.latitude, m_options.longitude);
        world.skyDome = new DXSkyDome(m_options.latitude, m_options.longitude);
        world.clouds = new DXRegistered<DXClouds>();
        world.forest = new DXArborForest();
        world.windStrength = 0.4f;

        // 5,000 live particles.
        YEffectScript script;
        ASSERT_TRUE(script.Parse(R"(EFFECT { LIFE = 1800 EMITTER { LOOPS = TRUE EMITRATE = 100000 EMITLIFE = 1000
            EMITSIZE = 0.2 EMITSPEED = RANGE 0.5 1 EMITYAW = RANGE 0 360 EMITPITCH = RANGE -90 0 GRAVITY = -0.1
            WIND = 0.5 FADE ALPHA = 0 START 0 END 900 SET SIZE = 0.1 AT 800 } } )"));
        ASSERT_TRUE(m_effect.BuildFromScript(script));
        m_effect.started = 1;
        m_effect.positionSource = m_effectAt;
    }
    void TearDown() override
    {
        delete world.sun;
        delete world.moon;
        delete world.skyDome;
        delete world.clouds;
        delete world.forest;
        world.sun = nullptr;
        world.moon = nullptr;
        world.skyDome = nullptr;
        world.clouds = nullptr;
        world.forest = nullptr;
        CharacterWorld::TearDown();
    }

    // Sector objects of 60 box classes, each with the texture set "scenery",
    // spread over the nine sectors.
    void PlaceObjects(int32_t total)
    {
        for (int32_t c = 0; c < LoadedWorldClassCount; ++c) {
            const std::string name = "scenery_" + std::to_string(c);
            m_meshFiles.AddClass(9500 + c, name);
            const float r = 0.3f + static_cast<float>(c % 10);
            ASSERT_TRUE(m_meshFiles.AddBoxSet(name + ".mesh", {-r, 0, -r}, {r, 2 * r, r}));
            ASSERT_TRUE(m_meshFiles.AddFile(name + "_0.mtexts", WriteMeshTextureList({"scenery"})));
        }
        ASSERT_TRUE(m_meshFiles.LoadClasses());
        world.meshLists.device.device = MeshTestDevice();
        uint32_t id = 1;
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            const int32_t count = total / GridSlotCount + (k < total % GridSlotCount ? 1 : 0);
            for (int32_t i = 0; i < count; ++i) {
                SectorObjectFixture r;
                r.id = id++;
                r.classId = static_cast<uint32_t>(9500 + (i * 13) % LoadedWorldClassCount);
                r.position =
                    YVector3(static_cast<float>((i * 7919) % 512), 0.0f, static_cast<float>((i * 104729) % 512));
                r.angles = YVector3(0.0f, static_cast<float>(i % 6), 0.0f);
                const MeshBytes bytes = WriteSectorObjectRecord(r);
                ASSERT_TRUE(world.ServerObjectAdd(world.sectors[k]->sectorIndex, bytes.data(), bytes.size()));
            }
        }
    }

    // Spawns the characters with their models; false when one has none.
    bool SpawnCharacters(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            YorvuCreature& c = Spawn(static_cast<uint32_t>(FirstId + i), HomeX(i), HomeZ(i));
            if (c.model == nullptr)
                return false;
        }
        return static_cast<int32_t>(world.characters.size()) == count;
    }

    // Frame f of 20 ms: each character walks a 4-unit square, the snapshot
    // of its next corner sent every fifth frame.
    bool SendSnapshots(int32_t f, int32_t count)
    {
        if (f % 5 != 0)
            return true;
        static const float corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        const float* corner = corners[(f / 5) % 4];
        for (int32_t i = 0; i < count; ++i)
            if (!Move(At(static_cast<uint32_t>(FirstId + i), HomeX(i) + corner[0], HomeZ(i) + corner[1],
                         0.5f * static_cast<float>(f / 5 % 4), 11)))
                return false;
        return true;
    }

    static constexpr uint32_t FirstId = 100;
    static constexpr float FrameSeconds = 0.02f;

    // Characters on a grid around the middle of the centre sector.
    float HomeX(int32_t i) const { return 156.0f + static_cast<float>(i % 20) * 10.0f; }
    float HomeZ(int32_t i) const { return 206.0f + static_cast<float>(i / 20) * 10.0f; }

    GameOptions m_options;
    LoosePackFiles m_characterFiles;
    ObjectMeshFixture m_meshFiles;
    std::vector<std::string> m_textures;
    YEffect m_effect;
    float m_effectAt[3] = {260.0f, 0.0f, 300.0f};
};
