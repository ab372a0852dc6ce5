// The depth pre-pass target and the occlusion queries on the device.
#include "render/scene/scene_depth.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "render/effects/effect_registry.h"

#include <d3d9.h>

namespace {

// Nulling the pointer makes a second call do nothing, so OnLostDevice can run on a device loss and
// again from the destructor without releasing twice.
template <typename T>
void ReleaseOf(T*& resource)
{
    if (resource != nullptr) {
        resource->Release();
        resource = nullptr;
    }
}

} // namespace

DXSceneDepth::DXSceneDepth(IDirect3DDevice9* device_) : device(device_) { OnResetDevice(); }

DXSceneDepth::~DXSceneDepth() { OnLostDevice(); }

void DXSceneDepth::OnLostDevice()
{
    ReleaseOf(depthTexture);
    ReleaseOf(depthStencil);
    ReleaseOf(depthSurface);
    ReleaseOf(savedDepthStencil);
    ReleaseOf(savedTarget);
    ReleaseOf(colourTexture);
    ReleaseOf(colourSurface);
}

void DXSceneDepth::OnResetDevice()
{
    if (device == nullptr)
        return;
    YScopedLock hold(DeviceLock());
    IDirect3DSurface9* backBuffer = nullptr;
    // The size is taken from whatever is bound as render target 0, so this has to run while the
    // back buffer is bound. GetRenderTarget adds a reference, which is given back as soon as the
    // size is read.
    if (FAILED(device->GetRenderTarget(0, &backBuffer)) || backBuffer == nullptr)
        return;
    D3DSURFACE_DESC description = {};
    backBuffer->GetDesc(&description);
    backBuffer->Release();
    // The members are overwritten without a release, so OnLostDevice must have emptied them before
    // a reset.
    device->CreateTexture(description.Width, description.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_R32F,
                          D3DPOOL_DEFAULT, &depthTexture, nullptr);
    // Made without multisampling to match the depth texture: Direct3D 9 wants a target and its
    // depth-stencil surface to agree, and a texture target has no multisampling.
    device->CreateDepthStencilSurface(description.Width, description.Height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0,
                                      FALSE, &depthStencil, nullptr);
    SetShaderMacro(device, "PREZPASS", nullptr);
    // The surface holds its own reference and is released separately from its texture.
    if (depthTexture != nullptr)
        depthTexture->GetSurfaceLevel(0, &depthSurface);
    device->CreateTexture(description.Width, description.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                          D3DPOOL_DEFAULT, &colourTexture, nullptr);
    if (colourTexture != nullptr)
        colourTexture->GetSurfaceLevel(0, &colourSurface);
}

void DXSceneDepth::BeginDepthPass()
{
    // Drops what an unfinished earlier pass may have left, since the getters below overwrite these
    // pointers with new references.
    ReleaseOf(savedTarget);
    ReleaseOf(savedDepthStencil);
    device->GetRenderTarget(0, &savedTarget);
    if (depthStencil != nullptr)
        device->GetDepthStencilSurface(&savedDepthStencil);
    if (depthSurface != nullptr)
        device->SetRenderTarget(0, depthSurface);
    if (depthStencil != nullptr)
        device->SetDepthStencilSurface(depthStencil);
    // Starts as FALSE, so a failing query makes EndDepthPass leave fog off.
    DWORD fog = FALSE;
    device->GetRenderState(D3DRS_FOGENABLE, &fog);
    savedFog = fog;
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void DXSceneDepth::EndDepthPass()
{
    // Bind first, release after: the saved reference is what keeps the surface valid until the
    // device holds it again.
    if (savedTarget != nullptr)
        device->SetRenderTarget(0, savedTarget);
    ReleaseOf(savedTarget);
    if (depthStencil != nullptr && savedDepthStencil != nullptr)
        device->SetDepthStencilSurface(savedDepthStencil);
    ReleaseOf(savedDepthStencil);
    device->SetRenderState(D3DRS_FOGENABLE, savedFog);
}

IDirect3DTexture9* DXSceneDepth::CopyFrameToTexture()
{
    IDirect3DSurface9* current = nullptr;
    // When no copy can be made, the texture is returned with its older contents, or as null if it
    // was never created. No reference is added for the caller, and the pointer is good only until
    // the next device loss.
    if (colourSurface != nullptr && SUCCEEDED(device->GetRenderTarget(0, &current)) && current != nullptr) {
        device->StretchRect(current, nullptr, colourSurface, nullptr, D3DTEXF_NONE);
        current->Release();
    }
    return colourTexture;
}

class DXOcclusionQueries::Direct3DQueries final : public OcclusionQueryDevice {
public:
    explicit Direct3DQueries(IDirect3DDevice9* device_) : device(device_) {}
    void* CreateQuery() override
    {
        // The reference made here passes to the caller as a plain pointer and goes back through
        // Release.
        IDirect3DQuery9* query = nullptr;
        if (device == nullptr || FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query)))
            return nullptr;
        return query;
    }
    void IssueBegin(void* query) override { static_cast<IDirect3DQuery9*>(query)->Issue(D3DISSUE_BEGIN); }
    void IssueEnd(void* query) override { static_cast<IDirect3DQuery9*>(query)->Issue(D3DISSUE_END); }
    Result GetData(void* query, uint32_t& pixels) override
    {
        DWORD count = 0;
        // The flush flag pushes the queued commands to the GPU; without it, polling could wait for
        // a query that was never submitted.
        const HRESULT result = static_cast<IDirect3DQuery9*>(query)->GetData(&count, sizeof(count), D3DGETDATA_FLUSH);
        if (result == S_FALSE) {
            // The caller asks again until the answer comes: yield to the
            // threads that draw, then, once the device is plainly behind,
            // sleep instead of spinning against them.
            if (++pendingPolls < YieldingPolls)
                SwitchToThread();
            else
                Sleep(1);
            return Result::NotReady;
        }
        // Ready and failed answers both end the wait, so the next unanswered query begins with
        // yields again.
        pendingPolls = 0;
        if (result != S_OK)
            return Result::Failed;
        pixels = count;
        return Result::Ready;
    }
    void Release(void* query) override { static_cast<IDirect3DQuery9*>(query)->Release(); }

    // With a null output pointer CreateQuery only reports whether the type is supported and
    // creates nothing.
    bool Probe() const { return device != nullptr && SUCCEEDED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, nullptr)); }

    IDirect3DDevice9* device;

private:
    // Polls 1 to 63 without an answer yield; from the 64th on each one sleeps.
    static constexpr uint32_t YieldingPolls = 64;
    uint32_t pendingPolls = 0;  // polls of the current query not answered yet
};

// The pool is built from the query object, so queries must stay declared before pool in the class:
// members are initialised in declaration order.
DXOcclusionQueries::DXOcclusionQueries(IDirect3DDevice9* device)
    : queries(new Direct3DQueries(device)), pool(*queries, queries->Probe())
{
}

DXOcclusionQueries::~DXOcclusionQueries()
{
    // The pool has to let go of its queries while the object that releases them still exists. The
    // pool member itself is destroyed only after this body, when queries is already deleted.
    pool.OnLostDevice();
    delete queries;
}
