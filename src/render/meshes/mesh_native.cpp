// The native build's mesh edge: no device, so no buffers and nothing drawn.
#include "render/meshes/mesh.h"

#include "render/meshes/object_mesh_record.h"

DXObjectMesh::DXObjectMesh(IDirect3DDevice9* device_) : DXMesh(device_) {}

DXObjectMesh::~DXObjectMesh() = default;

// Answers true with nothing made, so a caller that stops on a failed buffer can carry on without a
// device.
bool DXMesh::CreateBuffers(const ObjectMeshRecord&, const char*) { return true; }

void DXMesh::ReleaseDeviceResources() {}

void DXMesh::SetNamedTexture(int32_t, IDirect3DBaseTexture9*) {}

void DXMesh::SetTexture(const char*, IDirect3DBaseTexture9*) {}

// The draw steps go no further than CheckEffect and hand back its answer.
bool DXMesh::Render() { return CheckEffect("Render"); }
bool DXMesh::BeginDraw() { return CheckEffect("BeginDraw"); }
bool DXMesh::Draw() { return CheckEffect("Draw"); }
bool DXMesh::EndDraw() { return CheckEffect("EndDraw"); }
bool DXMesh::BeginDrawDepth() { return CheckEffect("BeginDrawDepth"); }
// Passes "Draw", the same step name the Direct3D DrawDepth passes.
bool DXMesh::DrawDepth() { return CheckEffect("Draw"); }
bool DXMesh::EndDrawDepth() { return CheckEffect("EndDrawDepth"); }
