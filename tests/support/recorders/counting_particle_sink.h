// A particle batch sink for benchmarks: counts the slots handed over and
// sums a coordinate of each batch, so the batching cannot be left out.
#pragma once

#include "environment/particles/particle_batches.h"

#include <cstdint>

struct CountingSink : ParticleBatchSink {
    void DrawBatch(const ParticleBatch& batch, int32_t count) override
    {
        slots += static_cast<uint64_t>(count);
        checksum += batch.positions[count - 1][0];
    }
    uint64_t slots = 0;
    double checksum = 0.0;
};
