// The frame of a loaded world on the CPU, step by step: 20,000 sector
// objects and 200 characters (see loaded_world_fixture.h). Each frame runs
// the world's update (snapshot playback, sky, every character's animation
// and pose) and the whole scene render, every pass of it, over services that
// record instead of drawing: the culling of the sector lists, the object
// pass's walk of the opaque lists, the character passes (cull, pose,
// placement) and the particles' batches. Reports each step's CPU time per
// frame, their sum (the frame's CPU outside the device calls) and the
// process's memory.
#include "world/loaded_world_fixture.h"

#include "environment/particles/particle_batches.h"
#include "core/math/projection.h"
#include "core/time/game_clock.h"
#include "render/scene/passes/character_pass.h"
#include "render/scene/character_placement.h"
#include "render/scene/opaque_list_walk.h"
#include "render/scene/recording_scene_services.h"
#include "render/scene/scene_render.h"
#include "render/scene/screen_projection.h"
#include "render/scene/sector_culling.h"
#include "support/bench.h"
#include "support/recorders/counting_particle_sink.h"
#include "support/process_memory.h"
#include "world/position.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Seconds spent in each step of the frame, added up over the frames.
struct StepTimes {
    double snapshots = 0.0;
    double worldUpdate = 0.0;
    double culling = 0.0;
    double objects = 0.0;
    double characters = 0.0;
    double particles = 0.0;
    double sceneRender = 0.0;  // the whole render, the three above included
};

// The scene services with the device calls left out: each pass does the CPU
// work the device services do around their draws.
struct LoadedWorldServices : RecordingSceneServices {
    LoadedWorldServices(YorvuWorld& w, int32_t centre, StepTimes& t, YEffect& e) : world(w), times(t), effect(e)
    {
        view.playerSector = centre;
    }
    void Note(const std::string&) override {}
    void SetCamera(SceneCamera camera, float nearPlane, float farPlane) override
    {
        if (camera != SceneCamera::Main)
            return;
        view.eye = eye;
        const YMatrix4 v = LookAtLH(view.eye, YVector3(300.0f, 10.0f, 400.0f), YVector3(0, 1, 0));
        viewProjection = MatrixProduct(v, PerspectiveFovLH(0.8f, 1.6f, nearPlane, farPlane));
        view.frustum.Build(viewProjection);
    }
    void CountSectorObjects() override
    {
        BenchTimer timer;
        ::CountSectorObjects(world, cull);
        times.culling += timer.Seconds();
    }
    void CollectSectorObjects() override
    {
        BenchTimer timer;
        ++cull.frameCounter;
        ::CollectSectorObjects(world, cull, view);
        times.culling += timer.Seconds();
    }
    void DrawSectorObjects(bool, bool, bool shadowCasters, bool) override
    {
        if (shadowCasters)
            return;
        BenchTimer timer;
        objectsDrawn += WalkOpaqueLists(world);
        times.objects += timer.Seconds();
    }
    void DrawCharacters(int32_t allOpaque, int32_t depthPass, int32_t mainView, int32_t shadowPass,
                        int32_t useShadowLists) override
    {
        BenchTimer timer;
        CharacterPassFlags flags;
        flags.allOpaque = allOpaque != 0;
        flags.depthPass = depthPass != 0;
        flags.mainView = mainView != 0;
        flags.shadowPass = shadowPass != 0;
        flags.useShadowLists = useShadowLists != 0;
        ::DrawCharacters(world, *this, flags);
        times.characters += timer.Seconds();
    }
    // As the device services cull, pose and place a character, without the
    // draw itself (and without occlusion queries).
    bool DrawWorldCharacter(YorvuCreature* c, bool, bool issueQuery, bool useQueries, bool opaqueOnly) override
    {
        YPosition playerFrame;
        playerFrame.sector = view.playerSector;
        const YVector3 offset = playerFrame.SectorOffset(c->position);
        WorldCharacterCull characterCull;
        characterCull.modelReady = c->modelLoaded;
        characterCull.visible = c->hidden == 0;
        characterCull.dead = c->unconscious != 0;
        characterCull.deathTimer = c->bodyTime;
        characterCull.hasModel = c->model != nullptr;
        characterCull.opacity = c->skinMaterial.material.Diffuse.a;
        characterCull.issueQuery = issueQuery;
        characterCull.opaqueOnly = opaqueOnly;
        characterCull.useQueries = useQueries;
        bool clearVisible = false;
        if (CullWorldCharacter(characterCull, clearVisible) != CharacterSkip::None)
            return false;
        float size = 0.0f;
        characterCull.sizeAboveMinimum = ProjectedSizeAbove(c->worldBox, offset, view.frustum, viewProjection, 640.0f,
                                                            400.0f, world.characterMinimumSize, &size);
        YPosition at;
        at.Set(view.playerSector, eye);
        characterCull.horizontalDistance = at.HorizontalDistance(c->position);
        if (CullWorldCharacter(characterCull, clearVisible) != CharacterSkip::None)
            return false;
        c->model->ComputePose();
        c->CopyShapeWeights();
        const YMatrix4 m = CharacterWorldMatrix(c->scale, c->position.yaw, c->position.pitch,
                                                YVector3(c->position.x, c->position.y, c->position.z));
        checksum += m.m[12] + c->model->bones[40].skinMatrix.m[13];
        ++charactersDrawn;
        return true;
    }
    void DrawParticles() override
    {
        BenchTimer timer;
        const YVector3 wind(1.0f, 0.0f, 0.0f);
        effect.Update(1.0f / 60.0f, &wind);
        for (const auto& emitter : effect.emitters)
            BatchParticles(static_cast<const YEmitter&>(*emitter), YVector3(0.0f, 0.0f, 0.0f), sink);
        times.particles += timer.Seconds();
    }

    YorvuWorld& world;
    StepTimes& times;
    YEffect& effect;
    SectorCullState cull;
    SectorCullView view;
    YMatrix4 viewProjection;
    YVector3 eye{256.0f, 12.0f, 256.0f};
    CountingSink sink;
    uint64_t objectsDrawn = 0;
    uint64_t charactersDrawn = 0;
    double checksum = 0.0;
};

double Milliseconds(double seconds, int32_t frames) { return 1000.0 * seconds / frames; }

} // namespace

using LoadedWorldBenchmark = LoadedWorld;

TEST_F(LoadedWorldBenchmark, FrameStepsOnTheCpu)
{
    const int32_t objects = BenchSize(900, 20000);
    const int32_t characters = BenchSize(10, 200);
    const int32_t frames = BenchSize(10, 300);
    PlaceObjects(objects);
    ASSERT_TRUE(SpawnCharacters(characters));

    StepTimes times;
    LoadedWorldServices services(world, Centre, times, m_effect);
    SceneSettings settings;
    settings.terrainDistance = 1024;
    SceneFrameState state;
    state.worldReady = true;
    SceneFrameResult result;
    YGameClock clock(YGameClock::Epoch, 0);
    for (int32_t f = 0; f < frames; ++f) {
        BenchTimer timer;
        ASSERT_TRUE(SendSnapshots(f, characters));
        times.snapshots += timer.Seconds();

        now += 20;
        timer.Restart();
        world.Update(FrameSeconds, clock);
        times.worldUpdate += timer.Seconds();

        timer.Restart();
        ASSERT_TRUE(RenderSceneFrame(settings, state, services, result));
        times.sceneRender += timer.Seconds();
    }

    // The frame did its work: objects listed, characters walking, particles
    // batched. (The characters' draw lists of this world stay empty: the
    // character passes are timed but pose nobody yet.)
    EXPECT_GT(services.objectsDrawn, 0u);
    EXPECT_GT(services.sink.slots, 0u);
    const YorvuCreature& first = *world.GetCharacterById(FirstId);
    EXPECT_TRUE(first.position.x != HomeX(0) || first.position.z != HomeZ(0)) << "the first character walked";
    EXPECT_TRUE(std::isfinite(services.checksum));

    const std::string size = std::to_string(objects) + " objects, " + std::to_string(characters) + " characters";
    const double cpu = times.snapshots + times.worldUpdate + times.sceneRender;
    BenchFigure("loaded frame: snapshots in", size, Milliseconds(times.snapshots, frames), "ms");
    BenchFigure("loaded frame: world update", size, Milliseconds(times.worldUpdate, frames), "ms");
    BenchFigure("loaded frame: culling", size, Milliseconds(times.culling, frames), "ms");
    BenchFigure("loaded frame: object passes", size, Milliseconds(times.objects, frames), "ms");
    BenchFigure("loaded frame: character passes", size, Milliseconds(times.characters, frames), "ms");
    BenchFigure("loaded frame: particles", size, Milliseconds(times.particles, frames), "ms");
    BenchFigure("loaded frame: scene render", size, Milliseconds(times.sceneRender, frames), "ms");
    BenchFigure("loaded frame: characters drawn", size, static_cast<double>(services.charactersDrawn) / frames, "a frame");
    BenchFigure("loaded frame: CPU outside device calls", size, Milliseconds(cpu, frames), "ms", "<= 2");
    ProcessMemory memory;
    ASSERT_TRUE(SampleProcessMemory(memory));
    BenchFigure("loaded frame: working set", size, static_cast<double>(memory.workingSet) / 1048576.0, "MiB");
    BenchFigure("loaded frame: private bytes", size, static_cast<double>(memory.privateBytes) / 1048576.0, "MiB",
                "<= 1024");
}
