// The static geometry of particle emitters, shared process-wide: one entry
// per emitter name (case ignored) and geometry kind, holding a vertex buffer
// of 100 slots, its vertex declaration and a count of the emitters using
// it. Entries are never removed; at a count of 0 their device objects are
// released and the next user makes them again. 16 buckets chosen by the low
// four bits of the name's first character.
//
// Threads: effects are made and deleted under the engine lock, but an
// object's effect may be deleted with its sector on a loader thread: the
// registry has a lock of its own, taken for every operation (innermost:
// only the device's own calls run under it).
#pragma once

#include "core/critical_section.h"
#include "core/text.h"

#include <cstdint>
#include <memory>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;

constexpr int32_t ParticleSlotCount = 100;

struct ParticleGeometryEntry {
    YTextLong name;
    int32_t billboards = 0;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    int32_t referenceCount = 0;
};

class ParticleGeometry {
public:
    static constexpr int32_t BucketCount = 16;

    // The process-wide registry.
    static ParticleGeometry& Shared();

    // The entry of a name and kind, made (with no references) when missing.
    ParticleGeometryEntry* Find(const char* name, int32_t billboards);
    // One reference more; the first one creates the buffer and declaration
    // on the device. False, the count unchanged, when they cannot be
    // created.
    bool Acquire(ParticleGeometryEntry& entry, IDirect3DDevice9* device);
    // One reference less; the last one releases the buffer and declaration.
    void Release(ParticleGeometryEntry& entry);

private:
    ParticleGeometry() = default;

    YCriticalSection m_lock; // guards the buckets and the entries' counts
    std::vector<std::unique_ptr<ParticleGeometryEntry>> m_buckets[BucketCount];
};

// A slot's vertices: point sprites one float (the slot number); billboards
// six corners (x, y, slot) of two triangles.
std::vector<float> ParticleGeometryVertices(int32_t billboards);
// Bytes of a vertex.
inline uint32_t ParticleGeometryStride(int32_t billboards) { return billboards != 0 ? 12u : 4u; }

// The device half (particle_geometry_win32.cpp).
bool CreateParticleGeometryObjects(IDirect3DDevice9* device, ParticleGeometryEntry& entry);
void ReleaseParticleGeometryObjects(ParticleGeometryEntry& entry);
