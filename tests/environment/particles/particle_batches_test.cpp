/*
 * Checks how particles are cut into batches of at most a hundred slots, and what the shared slot
 * geometry holds, without a graphics device. A batching function reads an emitter, adds an offset
 * to each position and hands the filled batches to a sink. The sink here keeps only each batch's
 * count and the leading values of its first slot, enough to show where a batch begins. The
 * geometry tests compare vertex data, strides and the shared table's entries with values worked
 * out by hand.
 */
#include "environment/particles/emitter.h"
#include "environment/particles/particle_batches.h"
#include "environment/particles/particle_geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Records each batch: its slot count and its first slot.
struct RecordingSink : ParticleBatchSink {
    // Copies the numbers out instead of keeping the reference, so the record does not depend on
    // the batch's storage after the call.
    void DrawBatch(const ParticleBatch& batch, int32_t count) override
    {
        counts.push_back(count);
        first.push_back({batch.positions[0][0], batch.positions[0][1], batch.positions[0][2], batch.positions[0][3],
                         batch.colours[0][0], batch.colours[0][3]});
    }
    std::vector<int32_t> counts;
    std::vector<std::vector<float>> first;
};

} // namespace

TEST(ParticleBatches, LiveParticlesGoOutAHundredABatch)
{
    struct Case {
        int32_t live;
        std::vector<int32_t> batches;
    };
    const Case cases[] = {{250, {100, 100, 50}}, {100, {100}}, {1, {1}}, {0, {}}};
    for (const Case& c : cases) {
        YEmitter emitter(nullptr);
        // Dead records between the live ones are skipped.
        emitter.particles.resize(static_cast<size_t>(2 * c.live + 3));
        for (int32_t i = 0; i < c.live; ++i) {
            // Live records sit at odd indices: with 250 live, the array has 503 records, the last
            // live one is 499 and three dead ones follow it. The empty case still has three dead
            // records to pass over.
            EffectParticle& p = emitter.particles[static_cast<size_t>(2 * i + 1)];
            p.alive = 1;
            p.position = YVector3(static_cast<float>(i), 1.0f, 2.0f);
            p.size = 0.5f;
            p.red = 255.0f;
            p.alpha = 51.0f;
        }
        RecordingSink sink;
        BatchParticles(emitter, YVector3(100.0f, 0.0f, -10.0f), sink);
        EXPECT_EQ(sink.counts, c.batches) << c.live;
        if (c.live > 100) {
            // The second batch opens with live particle 100: x is 100 + 100, z is 2 - 10, red is
            // 255 / 255 and alpha is 51 / 255 = 0.2.
            EXPECT_EQ(sink.first[1], (std::vector<float>{200.0f, 1.0f, -8.0f, 0.5f, 1.0f, 0.2f})) << c.live;
        }
    }
    // Two triangles a slot for billboards, a point a slot for sprites.
    EXPECT_EQ(ParticleBatchPrimitives(1, 100), 200u);
    EXPECT_EQ(ParticleBatchPrimitives(1, 50), 100u);
    EXPECT_EQ(ParticleBatchPrimitives(0, 50), 50u);
}

TEST(ParticleBatches, FlamesGoInStorageOrderWithTheirAge)
{
    YFlameEmitter emitter(nullptr);
    emitter.count = 150;
    for (uint32_t i = 0; i < emitter.count; ++i) {
        emitter.flames[i].position = YVector3(static_cast<float>(i), 0.0f, 0.0f);
        emitter.flames[i].size = 2.0f;
        // A different age for each flame lets the first slot of a batch show which flame it came
        // from.
        emitter.flames[i].age = -static_cast<float>(i);
    }
    RecordingSink sink;
    BatchFlames(emitter, YVector3(0.0f, 5.0f, 0.0f), sink);
    EXPECT_EQ(sink.counts, (std::vector<int32_t>{100, 50}));
    EXPECT_EQ(sink.first[1][0], 100.0f);
    EXPECT_EQ(sink.first[1][1], 5.0f);
    EXPECT_EQ(sink.first[1][4], -100.0f) << "the age rides in the colour's x";
}

TEST(ParticleGeometry, SlotsOfBothKinds)
{
    const std::vector<float> points = ParticleGeometryVertices(0);
    // A hundred points of one float each, the slot's own index.
    ASSERT_EQ(points.size() * sizeof(float), 400u);
    EXPECT_EQ(points[0], 0.0f);
    EXPECT_EQ(points[99], 99.0f);

    const std::vector<float> quads = ParticleGeometryVertices(1);
    // 100 slots x 6 corners x 3 floats x 4 bytes.
    ASSERT_EQ(quads.size() * sizeof(float), 7200u);
    // Slot 7: corners (-.5,-.5) (-.5,.5) (.5,-.5) (.5,-.5) (-.5,.5) (.5,.5).
    const float slot7[18] = {-0.5f, -0.5f, 7, -0.5f, 0.5f, 7, 0.5f, -0.5f, 7,
                             0.5f,  -0.5f, 7, -0.5f, 0.5f, 7, 0.5f, 0.5f,  7};
    // A slot takes 18 floats, so slot 7 starts at float 126; the third float of each corner
    // carries the slot number.
    EXPECT_EQ(std::memcmp(quads.data() + 7 * 18, slot7, sizeof(slot7)), 0);
    EXPECT_EQ(ParticleGeometryStride(1), 12u);
    EXPECT_EQ(ParticleGeometryStride(0), 4u);

    // One entry per name (case ignored) and kind.
    ParticleGeometryEntry* flame = ParticleGeometry::Shared().Find("flame", 1);
    EXPECT_EQ(ParticleGeometry::Shared().Find("FLAME", 1), flame);
    EXPECT_NE(ParticleGeometry::Shared().Find("flame", 0), flame);
    EXPECT_NE(ParticleGeometry::Shared().Find("", 0), flame);
    EXPECT_EQ(ParticleGeometry::Shared().Find("", 0), ParticleGeometry::Shared().Find(nullptr, 0));
}
