// The character mesh file (".char"): its plain record, its reader and the
// vertex declaration fix-up. The device buffers are made from the record
// elsewhere.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One vertex element as the device takes it (8 bytes):
//   u16 stream, u16 offset, u8 type, u8 method, u8 usage, u8 usage index.
struct CharMeshVertexElement {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;
};
static_assert(sizeof(CharMeshVertexElement) == 8, "vertex element");

// Element values the client looks at.
constexpr uint8_t VertexTypeFloat3 = 2;
constexpr uint8_t VertexTypeUnused = 17;
constexpr uint8_t VertexUsageBlendWeight = 1;
constexpr uint16_t VertexEndStream = 0xFF;
// The most elements of a declaration, the end marker not counted.
constexpr uint32_t VertexElementsMax = 64;

inline bool IsEndElement(const CharMeshVertexElement& e)
{
    return e.stream == VertexEndStream && e.type == VertexTypeUnused;
}
CharMeshVertexElement EndElement();

// Little-endian, in this order:
//   i32 version, i32 mesh type, 1024 bytes of mesh name (skipped),
//   u32 part count P, P x i32 part slot,
//   u32 bone count B (at most 256), B x {u32 name length L (below 64), L bytes},
//   u32 bones per vertex, i32 effect type,
//   u32 effect name length E (below 1024), E bytes (no ".fx"),
//   f32 radius, f32 squared radius, 3 x f32 centre, 3 x f32 minimum, 3 x f32 maximum,
//   u32 element count N (end marker included), N x 8-byte elements,
//   u32 vertex count V, u32 stride S, V x S bytes of vertices,
//   u32 face count F, i32 primitive type, u32 index count I, I x u16 indices.
constexpr size_t CharMeshNameSize = 1024;
constexpr uint32_t CharMeshBonesMax = 256;
constexpr uint32_t CharMeshBoneNameMax = 63;
constexpr uint32_t CharMeshEffectNameMax = 1023;

struct CharMeshFile {
    int32_t version = 0;
    int32_t meshType = 0;
    std::vector<int32_t> parts;
    std::vector<int32_t> boneIds;   // fixed ids in the vertices' bone order; -1 unknown
    uint32_t bonesPerVertex = 0;
    int32_t effectType = 0;
    YTextShort effectName;          // without ".fx"; may be empty
    YBoundingVolume bounds;
    std::vector<CharMeshVertexElement> elements;  // as read, the end marker last
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    const uint8_t* vertices = nullptr;  // vertexCount x stride bytes, inside the file's data
    uint32_t faceCount = 0;
    int32_t primitiveType = 0;
    uint32_t indexCount = 0;
    const uint8_t* indices = nullptr;   // indexCount little-endian u16, inside the file's data
};

// Reads a whole ".char" file. On failure returns false with failedStep set
// to the report text of the failed step ("Error Reading Version Number: ",
// ...). Beyond the layout it refuses what would draw wrong or read out of
// bounds: more than 256 bones, a declaration without its end marker last,
// more faces than the indices hold, an index past the vertices, and an
// effect name that is not a plain name.
bool ReadCharMesh(const uint8_t* data, size_t size, CharMeshFile& out, const char*& failedStep);

// The first BLENDWEIGHT element becomes FLOAT3 and, when at least two
// elements follow it before the end marker, those two are removed.
void FixUpVertexElements(std::vector<CharMeshVertexElement>& elements);

// The tween declaration from a base declaration (end marker last): the base
// elements, a copy of them on stream 1 with usage index + 3, another on
// stream 2 with usage index + 6, then the end marker.
std::vector<CharMeshVertexElement> BuildTweenDeclaration(const std::vector<CharMeshVertexElement>& base);
