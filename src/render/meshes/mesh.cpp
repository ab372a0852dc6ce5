/*
 * Turns object mesh records into meshes and holds the mesh code that makes no device calls of its
 * own. Read parses a record and passes it to Take, which has the buffers made before it moves the
 * vertices and faces into the mesh.
 */
#include "render/meshes/mesh.h"

#include "core/error_reporter.h"
#include "core/text.h"
#include "render/effects/effect_registry.h"
#include "render/meshes/object_mesh_record.h"

#include <utility>

DXMesh::DXMesh(IDirect3DDevice9* device_) : device(device_)
{
    tag = -1;
}

DXMesh::~DXMesh() { ReleaseDeviceResources(); }

void DXMesh::GetTextureIds(int32_t* out, int32_t count) const
{
    if (out == nullptr || count <= 0)
        return;
    out[0] = tag;
    for (int32_t i = 1; i < count; ++i)
        out[i] = -1;
}

bool DXMesh::CheckEffect(const char* step) const
{
    // An effect object can exist without a compiled effect inside it, so both levels are tested.
    if (effect != nullptr && effect->effect != nullptr)
        return true;
    YTextLong line("Error: No effect in DXMesh::");
    line.Append(step);
    LogText(line);
    return false;
}

bool DXObjectMesh::Read(ByteReader& reader, const char* fileName)
{
    ObjectMeshRecord record;
    const MeshRecordError error = ReadObjectMeshRecord(reader, record);
    if (error != MeshRecordError::None) {
        const char* text = MeshRecordErrorText(error);
        // An empty text marks an error that is not reported; the caller still gets false.
        if (text[0] != '\0')
            ReportError(nullptr, YTextLong(text) + fileName);
        return false;
    }
    return Take(std::move(record), fileName);
}

bool DXObjectMesh::Take(ObjectMeshRecord&& record, const char* fileName)
{
    // Comes first because it needs the record's arrays, which are moved out below. On failure the
    // mesh keeps its earlier counts and arrays.
    if (!CreateBuffers(record, fileName))
        return false;
    // The counts are taken before the moves, which leave the record's arrays without their
    // contents.
    faceCount = static_cast<uint32_t>(record.faces.size());
    vertexCount = static_cast<uint32_t>(record.vertices.size());
    vertices = std::move(record.vertices);
    triangles = std::move(record.faces);
    bounds = record.bounds;
    outerBounds = record.uprightBounds;
    return true;
}
