// A mesh file spelled out byte by byte at the offsets of the format's layout
// table, without the writer of tools/formats/, so that the writer and the
// reader cannot drift away from the format together.
//
//   file:    +0 i32 version, +4 u32 mesh count, +8 the records back to back
//   record:  +0 2048 bytes not read, +2048 u32 face count, +2052 u32 vertex
//            count, +2056 4 bytes not read, +2060 the 32-byte vertices, then
//            the 24-byte faces, then 4 + 4 + 12 + 12 + 12 bytes of stored
//            bounds (radius, squared radius, centre, minimum, maximum)
//   vertex:  +0 position 3 x f32, +12 normal 3 x f32, +24 uv 2 x f32
//   face:    +0 u16 i0, +2 u16 i1, +4 u16 i2, +6 2 bytes, +8 4 x f32
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

struct LayoutVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct LayoutFace {
    uint16_t index[3];
    float plane[4];
};

struct LayoutRecord {
    std::vector<LayoutVertex> vertices;
    std::vector<LayoutFace> faces;
    float storedBounds[11];
    uint8_t filler;
};

inline void LayoutPut32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    bytes[at + 0] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    bytes[at + 2] = static_cast<uint8_t>(value >> 16);
    bytes[at + 3] = static_cast<uint8_t>(value >> 24);
}

inline void LayoutPutFloat(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    LayoutPut32(bytes, at, bits);
}

inline std::vector<uint8_t> MeshFileByLayout(int32_t version, const std::vector<LayoutRecord>& records)
{
    size_t size = 8;
    for (const LayoutRecord& r : records)
        size += 2060 + 32 * r.vertices.size() + 24 * r.faces.size() + 44;
    std::vector<uint8_t> bytes(size, 0);
    LayoutPut32(bytes, 0, static_cast<uint32_t>(version));
    LayoutPut32(bytes, 4, static_cast<uint32_t>(records.size()));
    size_t record = 8;
    for (const LayoutRecord& r : records) {
        for (size_t i = 0; i < 2048; ++i)
            bytes[record + i] = r.filler;
        LayoutPut32(bytes, record + 2048, static_cast<uint32_t>(r.faces.size()));
        LayoutPut32(bytes, record + 2052, static_cast<uint32_t>(r.vertices.size()));
        for (size_t i = 2056; i < 2060; ++i)
            bytes[record + i] = r.filler;
        const size_t vertices = record + 2060;
        for (size_t v = 0; v < r.vertices.size(); ++v) {
            const size_t at = vertices + 32 * v;
            for (int k = 0; k < 3; ++k) {
                LayoutPutFloat(bytes, at + 0 + 4 * k, r.vertices[v].position[k]);
                LayoutPutFloat(bytes, at + 12 + 4 * k, r.vertices[v].normal[k]);
            }
            LayoutPutFloat(bytes, at + 24, r.vertices[v].uv[0]);
            LayoutPutFloat(bytes, at + 28, r.vertices[v].uv[1]);
        }
        const size_t faces = vertices + 32 * r.vertices.size();
        for (size_t f = 0; f < r.faces.size(); ++f) {
            const size_t at = faces + 24 * f;
            for (int k = 0; k < 3; ++k) {
                bytes[at + 2 * k] = static_cast<uint8_t>(r.faces[f].index[k]);
                bytes[at + 2 * k + 1] = static_cast<uint8_t>(r.faces[f].index[k] >> 8);
            }
            for (int k = 0; k < 4; ++k)
                LayoutPutFloat(bytes, at + 8 + 4 * k, r.faces[f].plane[k]);
        }
        const size_t bounds = faces + 24 * r.faces.size();
        for (int k = 0; k < 11; ++k)
            LayoutPutFloat(bytes, bounds + 4 * k, r.storedBounds[k]);
        record = bounds + 44;
    }
    return bytes;
}

// The face's plane as mesh files store it: d, then n = (p1 - p0) x
// (p2 - p0) made unit, with n.p + d = 0 on the face.
inline void LayoutPlane(const LayoutRecord& r, LayoutFace& face)
{
    const float* p0 = r.vertices[face.index[0]].position;
    const float* p1 = r.vertices[face.index[1]].position;
    const float* p2 = r.vertices[face.index[2]].position;
    const float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& v : n)
        v /= length;
    face.plane[0] = -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2]);
    face.plane[1] = n[0];
    face.plane[2] = n[1];
    face.plane[3] = n[2];
}

// A box from minimum to maximum as the layout record the writer's
// BoxMeshRecord describes: corner i takes x, y, z from bits 0, 1 and 2,
// normals (0, 1, 0), uv (x, z), two faces per side wound outward.
inline LayoutRecord LayoutBox(const float minimum[3], const float maximum[3], uint8_t filler)
{
    LayoutRecord r{};
    r.filler = filler;
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? maximum[0] : minimum[0];
        const float y = (i & 2) ? maximum[1] : minimum[1];
        const float z = (i & 4) ? maximum[2] : minimum[2];
        r.vertices.push_back({{x, y, z}, {0.0f, 1.0f, 0.0f}, {x, z}});
    }
    const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        r.faces.push_back({{q[0], q[1], q[2]}, {}});
        r.faces.push_back({{q[0], q[2], q[3]}, {}});
    }
    for (LayoutFace& face : r.faces)
        LayoutPlane(r, face);
    return r;
}
