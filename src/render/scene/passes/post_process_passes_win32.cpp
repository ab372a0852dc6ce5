// The scene's post-processing steps: the world's post-process graph with
// the frame's values, the renderer's HDR stage and its sun rays.
#include "render/scene/device_scene_services.h"

#include "environment/lighting/hdr.h"
#include "environment/lighting/post_process_chain.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/scene/scene_depth.h"
#include "world/world.h"

void DeviceSceneServices::RunPostProcess(const DepthTerms& terms, float focus, const float rows[3][3])
{
    if (m_world == nullptr || m_world->postProcessChain == nullptr)
        return;
    // The depth terms of the projection the device holds now.
    DepthTerms depth = terms;
    D3DMATRIX projection;
    // The terms passed in are only a fallback: a usable projection on the device replaces them. A
    // _33 of 0 or 1 is refused, which rules out an identity matrix, whose _33 is 1.
    if (m_device != nullptr && SUCCEEDED(m_device->GetTransform(D3DTS_PROJECTION, &projection)) &&
        projection._33 != 0.0f && projection._33 != 1.0f)
        depth = PostProcessDepthTerms(projection._33, projection._43);
    SetFramePostProcessValues(m_world->postProcessSettings, depth.scale, depth.bias, focus, rows);
    m_world->postProcessChain->Run();
}

void DeviceSceneServices::HdrProcess()
{
    // A renderer without an HDR object turns this step into nothing, so the frame can call it
    // without asking first.
    if (renderer.hdr != nullptr)
        renderer.hdr->Process();
}

void DeviceSceneServices::HdrCompose()
{
    if (renderer.hdr != nullptr)
        renderer.hdr->DrawFinalScene();
}

void DeviceSceneServices::PrepareLightShafts()
{
    if (renderer.hdr == nullptr || m_camera == nullptr || m_device == nullptr)
        return;
    D3DLIGHT9 sun = {};
    // Whatever light the device holds in slot 0 at this moment is taken as the sun.
    m_device->GetLight(0, &sun);
    const float colour[3] = {sun.Diffuse.r, sun.Diffuse.g, sun.Diffuse.b};
    // Null when there is no scene depth object or its texture could not be made; it is passed on
    // as null.
    IDirect3DTexture9* depth = renderer.sceneDepth != nullptr ? renderer.sceneDepth->depthTexture : nullptr;
    renderer.hdr->SetSun(*m_camera, YVector3(sun.Direction.x, sun.Direction.y, sun.Direction.z), colour, depth);
}

// False also when there is no HDR object. The frame then skips both EndOccluderPass and
// ApplyLightShafts.
bool DeviceSceneServices::BeginOccluderPass() { return renderer.hdr != nullptr && renderer.hdr->BeginSunMask(); }

void DeviceSceneServices::EndOccluderPass()
{
    if (renderer.hdr != nullptr)
        renderer.hdr->EndSunMask();
}

void DeviceSceneServices::ApplyLightShafts()
{
    if (renderer.hdr != nullptr)
        renderer.hdr->RenderSunRays();
}
