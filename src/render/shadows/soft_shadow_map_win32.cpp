/*
 * Draws a soft shadow mask in screen space on top of a parallel-split shadow map. Each frame
 * Render has the wrapped map drawn, tests the scene depth against it into a full-size mask, blurs
 * that through two half-size masks and shares the result with the "geometry" effects. The masks
 * follow the device's lost and reset calls, while the quads and effects last as long as the
 * object. Missing resources are tolerated: creation leaves null pointers, and IsReady and Render
 * check for them.
 */
#include "render/shadows/soft_shadow_map.h"
#include "render/effects/effect_passes_win32.h"
#include "platform/com_release.h"

#include "core/process_locks.h"
#include "render/effects/effect_values_win32.h"
#include "render/scene/scene_depth.h"
#include "render/shadows/pssm_shadow_map.h"
#include "render/shadows/shadow_blur_kernel.h"
#include "render/shadows/shadow_splits.h"
#include "render/shadows/shadow_targets.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

constexpr int32_t BlurTechnique = 28;
constexpr int32_t BlurWeightsName = 60;
constexpr int32_t DepthParameterName = 101;
constexpr int32_t TexelKernelName = 117;
constexpr int32_t SoftShadowTransformName = 150;
constexpr int32_t SourceName = 196;
constexpr int32_t SoftShadowName = 197;
constexpr int32_t DepthTextureName = 205;

// The scene depth's size; 0 x 0 without one.
void SceneDepthSize(DXSceneDepth* depth, UINT& width, UINT& height)
{
    // The size 0 x 0 also covers a failed description call; callers take it as the sign to make no
    // masks or quads.
    width = height = 0;
    D3DSURFACE_DESC desc = {};
    if (depth != nullptr && depth->depthTexture != nullptr && SUCCEEDED(depth->depthTexture->GetLevelDesc(0, &desc))) {
        width = desc.Width;
        height = desc.Height;
    }
}

// A screen quad of w x h pixels: x, y, z, rhw, u, v as a triangle strip.
IDirect3DVertexBuffer9* MakeQuad(IDirect3DDevice9* device, float w, float h)
{
    // Direct3D 9 pixel centres lie on whole coordinates, so the half-pixel shift puts texel
    // centres on pixel centres: a width of 800 runs from -0.5 to 799.5. The corner order winds
    // clockwise, which the D3DCULL_CCW state in Render keeps. Six floats per vertex make the
    // stride of 24 bytes used there.
    const float quad[4][6] = {{w - 0.5f, -0.5f, 0, 1, 1, 0}, {w - 0.5f, h - 0.5f, 0, 1, 1, 1},
                              {-0.5f, -0.5f, 0, 1, 0, 0}, {-0.5f, h - 0.5f, 0, 1, 0, 1}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    void* data = nullptr;
    // Managed memory survives a device reset, so the quads have no part in OnLostDevice or
    // OnResetDevice.
    if (FAILED(device->CreateVertexBuffer(sizeof(quad), 0, D3DFVF_XYZRHW | D3DFVF_TEX1, D3DPOOL_MANAGED, &buffer,
                                          nullptr)))
        return nullptr;
    if (SUCCEEDED(buffer->Lock(0, sizeof(quad), &data, 0))) {
        std::memcpy(data, quad, sizeof(quad));
        buffer->Unlock();
    }
    return buffer;
}

void MakeMask(IDirect3DDevice9* device, UINT w, UINT h, IDirect3DTexture9*& texture, IDirect3DSurface9*& surface)
{
    if (w == 0 || h == 0)
        return;
    // A render target has to live in the default pool, which is why the masks must be released
    // before a reset. GetSurfaceLevel adds its own reference, so texture and surface are released
    // separately.
    if (SUCCEEDED(device->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                        nullptr)))
        texture->GetSurfaceLevel(0, &surface);
}

void SetKernel(DXShaderEffect* effect, const ShadowBlurKernel& kernel)
{
    // A null handle means the effect has no such parameter, and the upload is skipped.
    if (effect->handles[TexelKernelName] != nullptr)
        effect->effect->SetVectorArray(effect->handles[TexelKernelName],
                                       reinterpret_cast<const D3DXVECTOR4*>(kernel.offsets), ShadowBlurTaps);
    if (effect->handles[BlurWeightsName] != nullptr)
        effect->effect->SetVectorArray(effect->handles[BlurWeightsName],
                                       reinterpret_cast<const D3DXVECTOR4*>(kernel.weights), ShadowBlurTaps);
}

} // namespace

DXSoftShadowMap::DXSoftShadowMap(IDirect3DDevice9* device_, DXShadowMapPSSM* shadowMap, DXSceneDepth* sceneDepth_)
    : DXShadowMap(device_), parallelSplitMap(shadowMap), sceneDepth(sceneDepth_)
{
    // The masks come first because IsReady, asked at the end, looks for them. Called from a
    // constructor, this runs this class's own version even if a class derives from it.
    OnResetDevice();
    UINT w = 0, h = 0;
    SceneDepthSize(sceneDepth, w, h);
    if (device != nullptr && w != 0 && h != 0) {
        fullQuad = MakeQuad(device, static_cast<float>(w), static_cast<float>(h));
        halfQuad = MakeQuad(device, static_cast<float>(w / 2), static_cast<float>(h / 2));
    }
    OpenEffect(&blurEffect, "ShadowBlur.fx", device, nullptr, nullptr);
    OpenEffect(&maskEffect, "RenderShadows.fx", device, "geometry", nullptr);
    // Set last, so that the macro appears only when the map, masks, full quad and both effects
    // exist.
    if (IsReady())
        SetShaderMacro(device, "USE_SOFT_SHADOWS", "1");
}

DXSoftShadowMap::~DXSoftShadowMap()
{
    SetShaderMacro(device, "USE_SOFT_SHADOWS", nullptr);
    // Render left halfMaskA in this shared parameter, so it is cleared before the mask is
    // released.
    SetSharedTexture("geometry", SoftShadowName, nullptr);
    OnLostDevice();
    ReleaseCom(fullQuad);
    ReleaseCom(halfQuad);
    delete parallelSplitMap;
    parallelSplitMap = nullptr;
    if (blurEffect != nullptr)
        ReleaseEffectRef(blurEffect);
    if (maskEffect != nullptr)
        ReleaseEffectRef(maskEffect);
    blurEffect = maskEffect = nullptr;
}

void DXSoftShadowMap::OnLostDevice()
{
    // Direct3D 9 refuses to reset a device while default-pool resources remain, so all three masks
    // go, surfaces included.
    ReleaseCom(halfSurfaceA);
    ReleaseCom(halfMaskA);
    ReleaseCom(halfSurfaceB);
    ReleaseCom(halfMaskB);
    ReleaseCom(fullSurface);
    ReleaseCom(fullMask);
}

void DXSoftShadowMap::OnResetDevice()
{
    if (device == nullptr)
        return;
    YScopedLock hold(DeviceLock());
    UINT w = 0, h = 0;
    SceneDepthSize(sceneDepth, w, h);
    // MakeMask overwrites the pointers without releasing what they held, so OnLostDevice must come
    // before any repeated call.
    MakeMask(device, w, h, fullMask, fullSurface);
    MakeMask(device, w / 2, h / 2, halfMaskA, halfSurfaceA);
    MakeMask(device, w / 2, h / 2, halfMaskB, halfSurfaceB);
    if (w != 0 && h != 0) {
        // These are texels of the full-size mask, although the blur targets have half that size;
        // Render depends on this for its texture offset.
        texelWidth = 1.0f / static_cast<float>(w);
        texelHeight = 1.0f / static_cast<float>(h);
    }
}

bool DXSoftShadowMap::IsReady()
{
    // The null test comes first so that the wrapped map is not called once it is gone.
    return parallelSplitMap != nullptr && parallelSplitMap->IsReady() && fullMask != nullptr &&
           halfMaskA != nullptr && fullQuad != nullptr && maskEffect != nullptr && blurEffect != nullptr;
}

bool DXSoftShadowMap::Render(const YMatrix4& view, const YMatrix4& projection, const YMatrix4& lightView,
                             const YMatrix4& lightProjection)
{
    // The wrapped map has a camera member of its own, so this object's is handed over before each
    // draw.
    parallelSplitMap->camera = camera;
    parallelSplitMap->Render(view, projection, lightView, lightProjection);
    if (Fx(maskEffect) == nullptr)
        return true;

    // The mask: each screen pixel's depth tested against the map.
    device->SetRenderTarget(0, fullSurface);
    // A full-screen quad needs no depth test, and with no depth surface bound there is none whose
    // size must fit the target.
    device->SetDepthStencilSurface(nullptr);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->SetStreamSource(0, fullQuad, 0, 24);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    float nearPlane = 0.0f, farPlane = 0.0f;
    ProjectionPlanes(projection, nearPlane, farPlane);
    // These equal the projection's m33 and m43, so view depth is y / (depth - x). With near 1 and
    // far 101 they are 1.01 and -1.01: depth 0 gives 1 and depth 1 gives 101.
    SetFxVector(maskEffect, DepthParameterName, farPlane / (farPlane - nearPlane),
                farPlane * nearPlane / (nearPlane - farPlane), 0.0f, 0.0f);
    SetFxTexture(maskEffect, DepthTextureName, sceneDepth != nullptr ? sceneDepth->depthTexture : nullptr);
    maskEffect->SetMatrices(device);
    ForEachPass(maskEffect->effect, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });

    // Blurred across into B, then down into A.
    if (Fx(blurEffect) != nullptr && halfSurfaceB != nullptr && halfQuad != nullptr) {
        ID3DXEffect* blur = blurEffect->effect;
        device->SetStreamSource(0, halfQuad, 0, 24);
        SetFxTechnique(blurEffect, BlurTechnique);
        SetFxTexture(blurEffect, SourceName, fullMask);
        // Two half-size masks are needed because a texture cannot be read while it is the render
        // target.
        device->SetRenderTarget(0, halfSurfaceB);
        SetKernel(blurEffect, MakeShadowBlurKernel(true, texelWidth, texelHeight));
        UINT passes = 0;
        blur->Begin(&passes, 0);
        blur->BeginPass(0);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        // The target moves to A before B becomes the source, so B is no longer being drawn into
        // when it is sampled.
        device->SetRenderTarget(0, halfSurfaceA);
        SetFxTexture(blurEffect, SourceName, halfMaskB);
        SetKernel(blurEffect, MakeShadowBlurKernel(false, texelWidth, texelHeight));
        // The source and kernel changed inside an open pass, and D3DX sends such changes to the
        // device only on CommitChanges.
        blur->CommitChanges();
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        blur->EndPass();
        blur->End();
        // The blur's sources leave the samplers: the next frame's mask pass
        // draws into the full mask.
        SetFxTexture(blurEffect, SourceName, nullptr);
    }

    // One full-size texel is half a texel of the half-size mask. At a width of 1600 the mask is
    // 800 wide, and 0.5 / 800 = 1 / 1600.
    const YMatrix4 transform = ClipToTextureMatrix(texelWidth, texelHeight);
    SetShared("geometry", SoftShadowTransformName, [&](ID3DXEffect* fx, DXEffectHandle h) {
        fx->SetMatrix(h, reinterpret_cast<const D3DXMATRIX*>(transform.m));
    });
    SetSharedTexture("geometry", SoftShadowName, halfMaskA);
    return true;
}
