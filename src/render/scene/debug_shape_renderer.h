// The renderer's debug draw: queued cylinders and boxes drawn in wireframe
// with the texture factor as their colour, once per frame inside the event
// "debugrender". Made with the device, not a device object (its buffers are
// managed). Producers append to lists on the main thread during the frame;
// Render holds the renderer's own lock while it walks them.
#pragma once

#include "core/critical_section.h"
#include "render/scene/debug_shapes.h"

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;
struct ID3DXMesh;

class DebugShapeRenderer {
public:
    // A resource the device refuses stays null and its shapes are skipped.
    explicit DebugShapeRenderer(IDirect3DDevice9* device);
    ~DebugShapeRenderer();
    DebugShapeRenderer(const DebugShapeRenderer&) = delete;
    DebugShapeRenderer& operator=(const DebugShapeRenderer&) = delete;

    // Draws every queued shape (boxes, then cylinders) and ages it; leaves
    // fill mode solid, z write on, world identity and stage 0 modulating
    // its texture.
    void Render();

    IDirect3DDevice9* device;
    YCriticalSection lock;
    // Radius 1, length 1, 16 slices, 8 stacks, along z about the origin.
    ID3DXMesh* cylinderMesh = nullptr;
    // 36 positions: the 12 triangles of the unit cube -0.5..0.5.
    IDirect3DVertexBuffer9* boxVertices = nullptr;
    IDirect3DVertexDeclaration9* positionDeclaration = nullptr;
    // Guarded by lock while Render walks them.
    DebugShapeLists shapes;
};
