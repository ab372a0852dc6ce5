/*
 * Copies an emitter's particles into one shared scratch batch and passes it to a sink each time it
 * fills, then once more for the remainder. BatchFiller does the counting, while the two functions
 * only choose particles and write the slots it returns.
 */
#include "environment/particles/particle_batches.h"

#include "environment/particles/emitter.h"

namespace {

ParticleBatch& SharedBatch()
{
    // One record serves every call, so a sink must finish with the batch before DrawBatch returns,
    // and must not start another batching run from inside it.
    static ParticleBatch batch;
    return batch;
}

// Fills slot after slot and hands each full batch on, then the rest.
class BatchFiller {
public:
    explicit BatchFiller(ParticleBatchSink& sink) : m_sink(sink), m_batch(SharedBatch()) {}

    float* Next(float*& colour)
    {
        // A full batch is sent only when a further slot is asked for. 250 particles therefore go
        // out as 100 and 100 here and 50 from Finish, while exactly 200 leave the second 100 to
        // Finish and cause no empty draw.
        if (m_count == ParticleSlotCount) {
            m_sink.DrawBatch(m_batch, m_count);
            m_count = 0;
        }
        colour = m_batch.colours[m_count];
        return m_batch.positions[m_count++];
    }
    void Finish()
    {
        if (m_count > 0)
            m_sink.DrawBatch(m_batch, m_count);
        m_count = 0;
    }

private:
    ParticleBatchSink& m_sink;
    ParticleBatch& m_batch;
    int32_t m_count = 0;
};

} // namespace

void BatchFlames(const YFlameEmitter& emitter, const YVector3& offset, ParticleBatchSink& sink)
{
    BatchFiller filler(sink);
    for (uint32_t i = 0; i < emitter.count; ++i) {
        const FlameParticle& flame = emitter.flames[i];
        float* colour = nullptr;
        float* slot = filler.Next(colour);
        slot[0] = flame.position.x + offset.x;
        slot[1] = flame.position.y + offset.y;
        slot[2] = flame.position.z + offset.z;
        slot[3] = flame.size;
        colour[0] = flame.age;
    }
    filler.Finish();
}

void BatchParticles(const YEmitter& emitter, const YVector3& offset, ParticleBatchSink& sink)
{
    BatchFiller filler(sink);
    for (const EffectParticle& p : emitter.particles) {
        // Dead particles take no slot, so the filled slots stay contiguous from 0 as the sink's
        // count requires.
        if (p.alive == 0)
            continue;
        float* colour = nullptr;
        float* slot = filler.Next(colour);
        slot[0] = p.position.x + offset.x;
        slot[1] = p.position.y + offset.y;
        slot[2] = p.position.z + offset.z;
        slot[3] = p.size;
        colour[0] = p.red / 255.0f;
        colour[1] = p.green / 255.0f;
        colour[2] = p.blue / 255.0f;
        colour[3] = p.alpha / 255.0f;
    }
    filler.Finish();
}
