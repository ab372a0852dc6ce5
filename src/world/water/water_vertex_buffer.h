// The platform edge of a sector's water vertices: a managed Direct3D 9
// vertex buffer on Windows; the native build keeps them in memory.
#pragma once

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

// Creates a buffer of size bytes (no usage flags, no FVF, managed pool) and
// copies the bytes into it. Returns the unlock result (0 when filled); on
// any failure buffer is null and the failing call's result is returned.
int32_t CreateWaterVertexBuffer(IDirect3DDevice9* device, const uint8_t* bytes, uint32_t size,
                                IDirect3DVertexBuffer9*& buffer);
// Copies the bytes over the start of the buffer; false for a null buffer, a
// buffer smaller than size or a failed lock (the contents stay).
bool FillWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, const uint8_t* bytes, uint32_t size);
// Releases the buffer and nulls the pointer; a null buffer is ignored.
void ReleaseWaterVertexBuffer(IDirect3DVertexBuffer9*& buffer);
// Copies the whole buffer out; false for a null buffer or a failed lock.
bool ReadWaterVertexBuffer(IDirect3DVertexBuffer9* buffer, std::vector<uint8_t>& bytes);
