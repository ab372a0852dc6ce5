// The picker's CPU work in a frame outside the device calls: painting every
// pickable id of the nine grid slots (20,000 objects and 200 characters at
// the measured size) and reading one value back into the hover.
#include "actions/picking/pick_ids.h"
#include "actions/picking/pick_resolver.h"
#include "entities/creature.h"
#include "environment/selection/selection.h"
#include "support/bench.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmark fills a nine-slot world with objects and characters, then times frames that paint
// every pickable and resolve one pixel into the hover. The painter only counts what it is handed,
// so the time is that of walking the lists, building ids and applying the pick. The counts and the
// hovered object's id are checked afterwards, which shows that the timed loop did the whole work.
// The world holds raw pointers to objects owned by the test, and these must be cleared before the
// test ends.
class CountingPainter final : public PickPainter {
public:
    void Paint(uint32_t id, bool) override { last = id; }
    void DrawObject(YObject&) override { ++objects; }
    void DrawCreature(YorvuCreature&) override { ++creatures; }
    uint32_t last = 0;
    // Both counters run on over all frames, hence the product with the frame count in the checks.
    int64_t objects = 0;
    int64_t creatures = 0;
};

class NoDrawer final : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

TEST(PickerBenchmark, PaintAndReadBackAFrame)
{
    constexpr int32_t Centre = 3362;
    const int32_t objectCount = BenchSize(900, 20000);
    const int32_t characterCount = BenchSize(20, 200);
    const int32_t frames = BenchSize(3, 200);
    YorvuWorld world;
    PlaceGridAround(world, Centre);
    std::vector<std::unique_ptr<YObject>> objects;
    for (int32_t i = 0; i < objectCount; ++i) {
        auto object = std::make_unique<YObject>();
        object->id = static_cast<uint32_t>(10000 + i);
        object->kind = 3;
        object->x = 100.0f + static_cast<float>(i % 40);
        object->z = 100.0f;
        // Objects are dealt out to the slots in turn, so object i gets index i / GridSlotCount in
        // its slot's list.
        YSectorObjects& slot = world.slotObjects[i % GridSlotCount];
        slot.sectorObjects.FindOrInsert(static_cast<int32_t>(object->id)) = object.get();
        slot.draw.staticOpaque.push_back({object->id, 1002});
        objects.push_back(std::move(object));
    }
    for (int32_t i = 0; i < characterCount; ++i) {
        YorvuCreature* c = new YorvuCreature();
        c->id = static_cast<uint32_t>(50 + i);
        c->setUp = 1;
        c->position.sector = world.sectors[i % GridSlotCount]->sectorIndex;
        c->position.x = 100.0f + static_cast<float>(i % 10);
        c->position.z = 100.0f;
        // The size is taken before the push below, so it equals the index this creature is about
        // to get.
        world.slotObjects[i % GridSlotCount].draw.characters.push_back(static_cast<int32_t>(world.characters.size()));
        world.characters.push_back(c);
    }
    YPosition player;
    player.sector = Centre;
    player.x = 100.0f;
    player.z = 100.0f;
    NoDrawer drawer;
    YorvuGlowSelection hover(drawer);
    // The centre pixel names an object of the centre slot within reach.
    uint32_t surface[9] = {};
    // Pixel 4 is the middle of the 3 x 3 block, whose rows are packed at 12 bytes. Slot 4 with
    // index 2 is object 4 + 2 * 9 = 22, at x = 122 and so 22 away from the player.
    surface[4] = PlacedObjectPickId(4, 2);

    CountingPainter painter;
    BenchTimer timer;
    for (int32_t f = 0; f < frames; ++f) {
        PaintPickables(world, false, false, painter);
        ApplyPick(world, player, false, DecodePickValue(ReadPickValue(reinterpret_cast<uint8_t*>(surface), 12)),
                  hover);
    }
    const double ms = timer.Seconds() * 1000.0 / frames;
    EXPECT_EQ(painter.objects, static_cast<int64_t>(objectCount) * frames);
    EXPECT_EQ(painter.creatures, static_cast<int64_t>(characterCount) * frames);
    ASSERT_NE(hover.object, nullptr);
    EXPECT_EQ(hover.object->id, static_cast<uint32_t>(10000 + 4 + 2 * GridSlotCount));
    // The vector of objects is destroyed before the world, so the world's pointers are emptied
    // first.
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        for (const DrawListEntry& entry : world.slotObjects[k].draw.staticOpaque)
            world.slotObjects[k].sectorObjects.FindOrInsert(static_cast<int32_t>(entry.id)) = nullptr;
    }
    // The time is handed over as a figure beside its target text; no expectation in this test
    // compares the two.
    BenchFigure("picker frame (CPU, no device)",
                std::to_string(objectCount) + " objects, " + std::to_string(characterCount) + " characters", ms, "ms",
                "<= 0.1");
}

} // namespace
