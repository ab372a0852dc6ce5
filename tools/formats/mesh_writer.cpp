#include "formats/mesh_writer.h"

#include "core/byte_writer.h"

MeshBytes WriteMeshRecord(const MeshFixtureRecord& record)
{
    ByteWriter w;
    for (int i = 0; i < 2048; ++i)
        w.U8(record.filler);
    const uint32_t faces = record.faceCountOverride >= 0 ? static_cast<uint32_t>(record.faceCountOverride)
                                                         : static_cast<uint32_t>(record.faces.size());
    const uint32_t vertices = record.vertexCountOverride >= 0 ? static_cast<uint32_t>(record.vertexCountOverride)
                                                              : static_cast<uint32_t>(record.positions.size());
    w.U32(faces).U32(vertices);
    for (int i = 0; i < 4; ++i)
        w.U8(record.filler);
    for (const YVector3& p : record.positions)
        w.F32(p.x).F32(p.y).F32(p.z).F32(0.0f).F32(1.0f).F32(0.0f).F32(p.x).F32(p.z);
    for (const MeshFixtureFace& f : record.faces)
        w.U16(f.i0).U16(f.i1).U16(f.i2).U16(0).F32(-1.0f).F32(0.0f).F32(1.0f).F32(0.0f);
    for (float v : record.storedBounds)
        w.F32(v);
    return w.Release();
}

MeshBytes WriteMeshSetFile(const std::vector<MeshFixtureRecord>& records, int32_t version, int64_t countOverride)
{
    ByteWriter w;
    w.I32(version).U32(countOverride >= 0 ? static_cast<uint32_t>(countOverride)
                                         : static_cast<uint32_t>(records.size()));
    MeshBytes bytes = w.Release();
    for (const MeshFixtureRecord& r : records) {
        const MeshBytes one = WriteMeshRecord(r);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

MeshBytes WriteMeshTextureList(const std::vector<std::string>& textureNames)
{
    std::string text;
    int n = 0;
    for (const std::string& name : textureNames) {
        text += "mesh" + std::to_string(n++) + "\r\n";
        text += name + "\r\n";
    }
    return MeshBytes(text.begin(), text.end());
}

MeshFixtureRecord BoxMeshRecord(const YVector3& lo, const YVector3& hi)
{
    MeshFixtureRecord r;
    for (int i = 0; i < 8; ++i)
        r.positions.push_back(YVector3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z));
    // Two triangles per side, wound outward seen from outside.
    const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        r.faces.push_back({q[0], q[1], q[2]});
        r.faces.push_back({q[0], q[2], q[3]});
    }
    return r;
}
