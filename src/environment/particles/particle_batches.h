// The particles of an emitter as the particle shaders take them: slots of a
// position (x, y, z, size) and a colour, 100 to a batch, one draw a batch.
#pragma once

#include "core/math/vector3.h"
#include "environment/particles/particle_geometry.h"

#include <cstdint>

class YEmitter;
class YFlameEmitter;

// "positions" and "colors": per slot the position plus the draw offset and
// the size; generic particles red, green, blue and alpha / 255, flames the
// age in x (the other components not written).
struct ParticleBatch {
    float positions[ParticleSlotCount][4];
    float colours[ParticleSlotCount][4];
};

class ParticleBatchSink {
public:
    virtual ~ParticleBatchSink() = default;
    // The batch's first count slots are filled; draw them.
    virtual void DrawBatch(const ParticleBatch& batch, int32_t count) = 0;
};

// Every flame in storage order, or every live particle in array order, in
// batches of 100 and a last one of the rest (none when nothing is left).
// The batch is the one scratch record all effects share (main thread).
void BatchFlames(const YFlameEmitter& emitter, const YVector3& offset, ParticleBatchSink& sink);
void BatchParticles(const YEmitter& emitter, const YVector3& offset, ParticleBatchSink& sink);

// Primitives of a batch of count slots: two triangles a slot for
// billboards, one point a slot for point sprites.
inline uint32_t ParticleBatchPrimitives(int32_t billboards, int32_t count)
{
    return static_cast<uint32_t>(billboards != 0 ? 2 * count : count);
}
