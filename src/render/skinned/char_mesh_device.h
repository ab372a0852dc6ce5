// The device half of a character mesh: its buffers and its vertex
// declaration, made from a read ".char" record.
#pragma once

#include "render/skinned/char_mesh_file.h"

#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;

// The vertex buffer (stride x vertex count bytes, no usage flags, managed
// pool) and the 16-bit index buffer (write-only, managed pool), each filled
// straight from the file's bytes. False with failedStep set to the report
// text of the step that failed ("Error Creating Vertex Buffer: ", ...);
// nothing is kept then. Natively, and without a device, no buffers are
// made and the result is true.
bool CreateCharMeshBuffers(IDirect3DDevice9* device, const CharMeshFile& mesh,
                           IDirect3DVertexBuffer9*& vertexBuffer, IDirect3DIndexBuffer9*& indexBuffer,
                           const char*& failedStep);

// The declaration of the elements (the end marker last); null when the
// device refuses it (and natively).
IDirect3DVertexDeclaration9* CreateCharMeshDeclaration(IDirect3DDevice9* device,
                                                       const std::vector<CharMeshVertexElement>& elements);

// Releases what the device half made; each pointer left null.
void ReleaseCharMeshBuffers(IDirect3DVertexBuffer9*& vertexBuffer, IDirect3DIndexBuffer9*& indexBuffer);
void ReleaseCharMeshDeclaration(IDirect3DVertexDeclaration9*& declaration);
