// The post-process graph's device side on Direct3D 9: pass effects through
// the shared effect registry, targets and quads as device resources.
#pragma once

#include "environment/lighting/post_process_device.h"

#include <map>
#include <memory>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
class DXShaderEffect;

// The graph's handles are the device's own objects.
IDirect3DTexture9* DeviceTexture(PostProcessTexture* texture);
PostProcessTexture* GraphTexture(IDirect3DTexture9* texture);

// Calls come in pairs: BeginRun with EndRun, PushTarget with PopTarget, OpenEffect with
// ReleaseEffect, and each created or added texture or quad reference with a Release.
class D3DPostProcessDevice final : public PostProcessDevice {
public:
    explicit D3DPostProcessDevice(IDirect3DDevice9* device);
    ~D3DPostProcessDevice() override;

    PostProcessEffect* OpenEffect(const char* name) override;
    void ReleaseEffect(PostProcessEffect* effect) override;
    bool TargetSize(uint32_t& width, uint32_t& height) override;
    PostProcessTexture* CreateTarget(uint32_t width, uint32_t height) override;
    void AddReference(PostProcessTexture* texture) override;
    void Release(PostProcessTexture* texture) override;
    PostProcessQuad* CreateQuad(uint32_t width, uint32_t height) override;
    void AddReference(PostProcessQuad* quad) override;
    void Release(PostProcessQuad* quad) override;
    void CopyFrame(PostProcessTexture* texture) override;
    void PushTarget(PostProcessTexture* texture) override;
    void PopTarget() override;
    void ClearTarget() override;
    void BeginRun() override;
    void EndRun() override;
    void NodeStates() override;
    void SetQuad(PostProcessQuad* quad) override;
    void DrawQuad() override;

private:
    class Effect;
    // Borrowed: no reference is taken or released, so the device must outlive this object.
    IDirect3DDevice9* m_device;
    // One wrapper per registry record, present while its count of opens is above zero. Callers
    // hold raw pointers to these wrappers.
    std::map<DXShaderEffect*, std::unique_ptr<Effect>> m_effects;
    // Stack of the targets that PushTarget replaced, each with a reference unless null.
    std::vector<IDirect3DSurface9*> m_savedTargets;
    // Holds a reference between BeginRun and EndRun; null outside a run, or when no surface was
    // bound.
    IDirect3DSurface9* m_savedDepthStencil = nullptr;
    unsigned long m_savedMultisample = 0;
};
