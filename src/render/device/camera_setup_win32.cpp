// A camera turned into the device's transforms, and the screen-space
// transforms of the 2D passes.
#include "render/renderer.h"

#include "core/math/view_matrices.h"
#include "render/camera.h"

namespace {

// Returns a view into the matrix, not a copy. A temporary such as RolledView's result lives until
// the SetTransform call ends, which is long enough.
const D3DMATRIX* AsDevice(const YMatrix4& matrix)
{
    return reinterpret_cast<const D3DMATRIX*>(matrix.m);
}

} // namespace

static_assert(sizeof(YMatrix4) == sizeof(D3DMATRIX), "matrix layout is the device's");

void DXRenderer::SetCamera(DXCamera& camera, const YVector3& origin, float farDistance,
                           float nearDistance)
{
    // Must come first: it fills the view, roll and projection matrices sent below.
    camera.SetMatrices(origin, farDistance, nearDistance);
    const YMatrix4 identity;
    device->SetTransform(D3DTS_WORLD, AsDevice(identity));
    device->SetTransform(D3DTS_VIEW, AsDevice(camera.RolledView()));
    device->SetTransform(D3DTS_PROJECTION, AsDevice(camera.projection));
}

void DXRenderer::SetOrthoProjection()
{
    const YMatrix4 identity;
    device->SetTransform(D3DTS_WORLD, AsDevice(identity));
    device->SetTransform(D3DTS_VIEW, AsDevice(identity));
    // The view volume is as wide and high as the window, so one unit covers one pixel.
    const YMatrix4 ortho =
        OrthoLH(static_cast<float>(window.width), static_cast<float>(window.height), 0.0f, 1.0f);
    device->SetTransform(D3DTS_PROJECTION, AsDevice(ortho));
}
