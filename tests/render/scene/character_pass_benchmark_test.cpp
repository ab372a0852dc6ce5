// CPU time of the world characters' passes per frame for 50, 200 and 500
// characters in the nine sectors: the depth, main-view and caster calls of
// the pass, each character through the culls, its seat on a mount (every
// fourth rides), its world matrix and fade; the model draw is not timed.
#include "render/scene/passes/character_pass.h"
#include "render/scene/character_placement.h"
#include "render/scene/recording_scene_services.h"

#include "entities/creature.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "support/bench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Stands in for the services behind the pass: each call does the culls, the seat, the world matrix
// and the fade on the CPU, then returns where a real one would go on to draw.
struct TimedServices : RecordingSceneServices {
    explicit TimedServices(YorvuWorld& w) : world(w), mountBones(60) {}
    // Drops the text, so no list of strings grows while the clock runs.
    void Note(const std::string&) override {}
    bool DrawWorldCharacter(YorvuCreature* c, bool, bool issueQuery, bool useQueries, bool opaqueOnly) override
    {
        WorldCharacterCull cull;
        cull.issueQuery = issueQuery;
        cull.opaqueOnly = opaqueOnly;
        cull.useQueries = useQueries;
        const float dx = c->position.x - eye.x, dz = c->position.z - eye.z;
        cull.horizontalDistance = std::sqrt(dx * dx + dz * dz);
        // The distance is held to at least 1, so a character standing at the eye's own place does
        // not divide by zero.
        const float size = c->radiusX / std::max(cull.horizontalDistance, 1.0f);
        cull.sizeAboveMinimum = size > 0.002f;
        bool clearVisible = false;
        if (CullWorldCharacter(cull, clearVisible) != CharacterSkip::None)
            return false;
        YVector3 seat(0.0f, 0.0f, 0.0f);
        if (c->mountId != 0)
            seat = SeatOffset(&mountBones, SeatBone(50016, false), 50016, 1.2f, c->position.yaw, c->scale);
        const YVector3 at(c->position.x + seat.x, c->position.y + seat.y, c->position.z + seat.z);
        const YMatrix4 m = CharacterWorldMatrix(c->scale, c->position.yaw, c->position.pitch, at);
        // Element 12 is the x translation. A size of 0.004 would fade to (0.004 - 0.002) / (0.006
        // - 0.002) = 0.5.
        checksum += m.m[12] * CharacterFadeOpacity(c->riderId != 0, size, 0.002f, 0.01f, 0.006f);
        ++drawn;
        return true;
    }
    YorvuWorld& world;
    std::vector<CharacterBone> mountBones;
    YVector3 eye{256.0f, 10.0f, 256.0f};
    double checksum = 0.0;
    uint64_t drawn = 0;
};

double MicrosecondsPerFrame(int32_t count)
{
    YorvuWorld world;
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        world.sectors[slot] = new YorvuSector(4);
        // The main and depth calls walk the sectors in view, the caster call those in the shadow
        // view; with both set, no sector drops out of any call.
        world.slotObjects[slot].draw.inView = 1;
        world.slotObjects[slot].draw.shadowView = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        YorvuCreature* c = new YorvuCreature;
        c->id = static_cast<uint32_t>(1000 + i);
        c->setUp = 1;
        c->SetModel(new Character);
        // 37 and 53 share no factor with 200, so the first 200 characters get different places,
        // the same in every run. Character 0 lands at (156, 156), about 141 from the eye and past
        // the cull distance of 128, so the far cull has work too.
        c->position.x = 256.0f + static_cast<float>((i * 37) % 200) - 100.0f;
        c->position.z = 256.0f + static_cast<float>((i * 53) % 200) - 100.0f;
        c->position.yaw = 0.01f * static_cast<float>(i);
        c->mountId = i % 4 == 0 ? 1u : 0u;
        world.characters.push_back(c);
        // The lists hold indices into world.characters, not ids, and the sector is dealt out in
        // turn without regard to the position.
        world.slotObjects[i % GridSlotCount].draw.characters.push_back(i);
        world.slotObjects[i % GridSlotCount].draw.characterShadows.push_back(i);
    }
    TimedServices services(world);
    const int32_t frames = BenchSize(3, 300);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t frame = 0; frame < frames; ++frame) {
        // The flags are all-opaque, depth, main, shadow and shadow lists; one frame is the depth,
        // main and caster calls in that order.
        DrawCharacters(world, services, CharacterPassFlags{true, true, false, false, false});
        DrawCharacters(world, services, CharacterPassFlags{false, false, true, false, false});
        DrawCharacters(world, services, CharacterPassFlags{true, false, false, true, true});
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
    // If the culls turned everyone away, the time would be that of an almost empty loop.
    EXPECT_GT(services.drawn, 0u);
    return us;
}

} // namespace

TEST(CharacterPassBenchmark, FramesWith50And200And500Characters)
{
    for (int32_t count : BenchSize(std::vector<int32_t>{50}, std::vector<int32_t>{50, 200, 500})) {
        const double us = MicrosecondsPerFrame(count);
        std::printf("character passes, %d characters: %.1f us per frame\n", count, us);
        BenchFigure("character passes", std::to_string(count) + " characters", us / 1000.0, "ms a frame");
    }
}
