// The renderable meshes: DXMesh (vertex and 16-bit index buffers, a vertex
// declaration and one shared effect, drawn as an indexed triangle list) and
// the static object mesh read from the mesh files.
//
// The portable part keeps the collision arrays and the counts; the buffers
// and the draw steps live in mesh_win32.cpp (mesh_native.cpp makes no
// buffers). Meshes are made by the object loaders on their thread under the
// lock they hold and drawn by the frame's passes on the main thread.
#pragma once

#include "core/byte_reader.h"
#include "world/collision/collision_mesh.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DBaseTexture9;
class DXShaderEffect;
struct ObjectMeshRecord;

class DXMesh : public YMesh {
public:
    // Texture index -1 (YMesh::tag holds it), counts and references 0, both
    // volumes empty, stride 32, no buffers and no effect.
    explicit DXMesh(IDirect3DDevice9* device);
    // Releases the buffers and the declaration, then drops the effect.
    ~DXMesh() override;

    // Binds a texture to the effect parameter at position nameIndex of the
    // effect's name table, or given by its handle. Nothing without an
    // effect.
    virtual void SetNamedTexture(int32_t nameIndex, IDirect3DBaseTexture9* texture);
    virtual void SetTexture(const char* handle, IDirect3DBaseTexture9* texture);
    // out[0] = the texture index, out[1 .. count - 1] = -1.
    virtual void GetTextureIds(int32_t* out, int32_t count) const;

    int32_t TextureIndex() const { return tag; }
    void SetTextureIndex(int32_t index) { tag = index; }

    // Draw steps; each draws nothing and writes "Error: No effect in
    // DXMesh::<step>" to the log without an effect. Render draws every pass
    // with its own Begin/End; the batches draw pass 0 only, the caller
    // having set the declaration, transform, material and technique.
    bool Render();
    bool BeginDraw();
    bool Draw();
    bool EndDraw();
    bool BeginDrawDepth();
    bool DrawDepth();
    bool EndDrawDepth();

    // Mesh-set references held (the world's mesh lists count them).
    int32_t referenceCount = 0;
    IDirect3DDevice9* device;
    uint32_t faceCount = 0;
    uint32_t vertexCount = 0;
    uint32_t vertexStride = 32;
    DXShaderEffect* effect = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DVertexDeclaration9* vertexDeclaration = nullptr;

protected:
    // The vertex and index buffers (managed pool, write-only) filled from
    // the record; false after the step's error text + fileName was reported.
    bool CreateBuffers(const ObjectMeshRecord& record, const char* fileName);
    void ReleaseDeviceResources();
    // True with an effect that compiled; else logs the step's error line.
    bool CheckEffect(const char* step) const;
    // Binds the buffers and opens pass 0 of the effect for a batch of draws.
    bool BeginPassZero(const char* step);
};

// A static world object's mesh: keeps its vertices and faces for picking and
// collision; effect "Textured.fx" in the pool "geometry".
class DXObjectMesh : public DXMesh {
public:
    explicit DXObjectMesh(IDirect3DDevice9* device);
    ~DXObjectMesh() override;

    // Reads one object mesh record at the reader's position (left after it)
    // and makes the buffers. False after the record's error text followed by
    // fileName was reported (silent for the skipped areas).
    bool Read(ByteReader& reader, const char* fileName);
    // The same from a record already read.
    bool Take(ObjectMeshRecord&& record, const char* fileName);
};
