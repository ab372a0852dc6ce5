/*
 * Draws queued debug boxes and cylinders as coloured wireframes through the fixed-function
 * pipeline. The constructor makes one unit mesh for each kind, and Render stretches it into place
 * with a world matrix per shape. DrawAndAgeDebugShapes walks each list and calls back a lambda
 * that issues the draw. Render holds the lock throughout and puts back part of the device state at
 * the end.
 */
#include "render/scene/debug_shape_renderer.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

const D3DVERTEXELEMENT9 PositionElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};

// The unit cube's 12 triangles, two per face.
void FillUnitCube(float* out)
{
    static const float corner[8][3] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                       {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                       {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    // Each face names four corners in order around it, and triangles splits that quad along its
    // 0-2 diagonal. Face {0, 3, 2, 1} becomes corners 0, 3, 2 and 0, 2, 1.
    static const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 1, 5, 4}, {3, 7, 6, 2}};
    static const int triangles[6] = {0, 1, 2, 0, 2, 3};
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 6; ++v) {
            // Copies one corner, 12 bytes. The 36 vertices write 108 floats, so out must have room
            // for 432 bytes.
            std::memcpy(out, corner[faces[f][triangles[v]]], sizeof(corner[0]));
            out += 3;
        }
}

D3DMATRIX ToDevice(const YMatrix4& m)
{
    D3DMATRIX out;
    // A raw copy works only while YMatrix4 keeps 16 floats in Direct3D's row order.
    std::memcpy(&out, m.m, sizeof(out));
    return out;
}

} // namespace

DebugShapeRenderer::DebugShapeRenderer(IDirect3DDevice9* device_) : device(device_)
{
    if (device == nullptr)
        return;
    if (FAILED(D3DXCreateCylinder(device, 1.0f, 1.0f, 1.0f, 16, 8, &cylinderMesh, nullptr)))
        cylinderMesh = nullptr;
    void* data = nullptr;
    // Lock is reached only if the buffer was created. The FVF is 0 because a vertex declaration
    // describes the layout, and the managed pool lets the contents survive a device reset.
    if (SUCCEEDED(device->CreateVertexBuffer(36 * 3 * sizeof(float), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                             &boxVertices, nullptr)) &&
        SUCCEEDED(boxVertices->Lock(0, 0, &data, 0))) {
        FillUnitCube(static_cast<float*>(data));
        boxVertices->Unlock();
    }
    if (FAILED(device->CreateVertexDeclaration(PositionElements, &positionDeclaration)))
        positionDeclaration = nullptr;
}

// Releases only what the constructor made; the device is borrowed, as no reference was taken on
// it.
DebugShapeRenderer::~DebugShapeRenderer()
{
    if (cylinderMesh != nullptr)
        cylinderMesh->Release();
    if (boxVertices != nullptr)
        boxVertices->Release();
    if (positionDeclaration != nullptr)
        positionDeclaration->Release();
}

void DebugShapeRenderer::Render()
{
    D3DPERF_BeginEvent(0xFFFFFFFF, L"debugrender");
    YScopedLock hold(lock);
    // The event has already begun, so this early exit has to end it too.
    if (device == nullptr) {
        D3DPERF_EndEvent();
        return;
    }
    if (!shapes.boxes.empty() || !shapes.cylinders.empty()) {
        device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
        // Without shaders the fixed-function pipeline runs, which is what makes the world
        // transform and texture factor below take effect.
        device->SetPixelShader(nullptr);
        device->SetVertexShader(nullptr);
        device->SetFVF(D3DFVF_XYZ);
        // Lines are not written to depth, so they cannot hide what is drawn later. Without culling
        // the far edges show too.
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // Colour is taken from the texture factor alone, so no texture or vertex colour is needed.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        DrawAndAgeDebugShapes(shapes.boxes, [this](const DebugBox& box) {
            if (boxVertices == nullptr)
                return;
            const D3DMATRIX world = ToDevice(DebugBoxWorld(box));
            device->SetRenderState(D3DRS_TEXTUREFACTOR, box.colour);
            device->SetTransform(D3DTS_WORLD, &world);
            // Replaces the layout set by SetFVF. It is set for each box together with the stream.
            if (positionDeclaration != nullptr)
                device->SetVertexDeclaration(positionDeclaration);
            device->SetStreamSource(0, boxVertices, 0, 3 * sizeof(float));
            // 12 triangles of 3 vertices use up the 36 in the buffer.
            device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
        });
        DrawAndAgeDebugShapes(shapes.cylinders, [this](const DebugCylinder& cylinder) {
            if (cylinderMesh == nullptr)
                return;
            const D3DMATRIX world = ToDevice(DebugCylinderWorld(cylinder));
            device->SetRenderState(D3DRS_TEXTUREFACTOR, cylinder.colour);
            device->SetTransform(D3DTS_WORLD, &world);
            // The D3DX cylinder has a single subset, number 0.
            cylinderMesh->DrawSubset(0);
        });
    }
    // Runs even when nothing was queued. Culling, blending, alpha test, shaders and stage 1 are
    // not put back, so drawing that follows must set its own.
    D3DMATRIX identity = ToDevice(YMatrix4());
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    D3DPERF_EndEvent();
}
