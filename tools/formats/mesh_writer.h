// Writers of the mesh files: object mesh records, mesh-set files (".mesh",
// ".ymesh", ".vmesh") and ".mtexts" texture lists, laid out byte by byte as
// the client reads them. Used by the test fixtures and the sample world.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>
#include <string>
#include <vector>

using MeshBytes = std::vector<uint8_t>;

struct MeshFixtureFace {
    uint16_t i0, i1, i2;
};

struct MeshFixtureRecord {
    std::vector<YVector3> positions;
    std::vector<MeshFixtureFace> faces;
    // Written instead of the real counts when not negative.
    int64_t faceCountOverride = -1;
    int64_t vertexCountOverride = -1;
    // Written as the stored bounds: radius, squared radius, centre,
    // minimum, maximum (the reader recomputes them).
    float storedBounds[11] = {};
    // Fills the 2048 skipped bytes and the skipped word.
    uint8_t filler = 0xAB;
};

// One record; normals (0, 1, 0), texture coordinates from x and z, each
// face's plane from its corners (n.p + d = 0, n out of the solid).
MeshBytes WriteMeshRecord(const MeshFixtureRecord& record);
// A mesh-set file: version, count (or countOverride when not negative), then
// the records.
MeshBytes WriteMeshSetFile(const std::vector<MeshFixtureRecord>& records, int32_t version = 1,
                           int64_t countOverride = -1);
// Two lines per mesh: a comment-free first line and the texture name.
MeshBytes WriteMeshTextureList(const std::vector<std::string>& textureNames);

// A box mesh from minimum to maximum: 8 corners, 12 faces wound so that
// (p1 - p0) x (p2 - p0) points out of the box.
MeshFixtureRecord BoxMeshRecord(const YVector3& minimum, const YVector3& maximum);
