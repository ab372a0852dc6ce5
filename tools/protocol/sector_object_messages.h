// Writers of the object messages (45, a batch of sector objects; 46, a
// removal), with the mesh-file writers of formats/mesh_writer.h.
#pragma once

#include "formats/mesh_writer.h"

#include <cstdint>
#include <vector>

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
