// Writers of the mesh-file fixtures: object mesh records, mesh-set files
// (".mesh", ".ymesh", ".vmesh") and ".mtexts" texture lists, laid out byte
// by byte as the client reads them.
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
    // Written as the stored bounds (the reader recomputes them).
    float storedBounds[14] = {};
    // Fills the 2048 skipped bytes and the skipped word.
    uint8_t filler = 0xAB;
};

// One record; normals (0, 1, 0), texture coordinates from x and z.
MeshBytes WriteMeshRecord(const MeshFixtureRecord& record);
// A mesh-set file: version, count (or countOverride when not negative), then
// the records.
MeshBytes WriteMeshSetFile(const std::vector<MeshFixtureRecord>& records, int32_t version = 1,
                           int64_t countOverride = -1);
// Two lines per mesh: a comment-free first line and the texture name.
MeshBytes WriteMeshTextureList(const std::vector<std::string>& textureNames);

// A box mesh from minimum to maximum: 8 corners, 12 faces.
MeshFixtureRecord BoxMeshRecord(const YVector3& minimum, const YVector3& maximum);

// One 44-byte record of message 45.
struct SectorObjectFixture {
    uint32_t id = 0;
    uint32_t classId = 0;
    int32_t kind = 3;
    YVector3 position{0.0f, 0.0f, 0.0f};
    YVector3 angles{0.0f, 0.0f, 0.0f};  // pitch, yaw, roll
    float scale = 1.0f;
    uint8_t state = 0;
};
MeshBytes WriteSectorObjectRecord(const SectorObjectFixture& record);
// The whole message 45, header included; the count field is the number of
// records unless countOverride is not negative.
MeshBytes WriteObjectBatchMessage(int32_t sector, const std::vector<SectorObjectFixture>& records,
                                  int32_t countOverride = -1);
// Message 46.
MeshBytes WriteObjectRemoveMessage(uint32_t id);
