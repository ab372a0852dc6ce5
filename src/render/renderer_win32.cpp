/*
 * Brings the Direct3D 9 device up and tears it down. Create runs in a fixed order: Direct3D
 * object, adapter enumeration, window, settings, device, then the helpers and resources that need
 * a live device. CreateDevice fills presentParameters through BuildPresentParameters, overrides
 * part of it and reads caps from the new device; ReportCaps then sets the default render state and
 * turns caps into capsSummary. Shutdown undoes all this in dependency order and clears the
 * pointers it frees, so it can run again from the destructor.
 */
#include "render/renderer.h"
#include "render/scene/scene_depth.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/material.h"
#include "core/text.h"
#include "environment/lighting/hdr.h"
#include "render/cursor.h"
#include "render/effects/compiled_effect.h"
#include "render/font/font.h"
#include "render/device/adapter_source_win32.h"
#include "render/device/device_formats.h"
#include "render/device/device_rules.h"
#include "render/device/dx_error_text.h"
#include "render/device/dx_tool.h"
#include "ui/interface.h"

#include <cstring>

namespace {

// Filter for enumeration.confirmDevice that turns no device away, so the choice is left to the
// settings search that follows.
bool AcceptEveryDevice(const YDeviceCaps&, int32_t, uint32_t) { return true; }

// Physical width over height of the desktop screen; 0 when unknown.
float PhysicalScreenAspect()
{
    // A null window asks for the DC of the whole screen, which has to be given back with ReleaseDC
    // on the same null window.
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return 0.0f;
    // HORZSIZE and VERTSIZE are millimetres, not pixels: a screen of 520 by 320 mm gives 1.625
    // whatever its resolution. A driver that reports no height yields 0 instead of a division by
    // zero.
    const int horizontal = GetDeviceCaps(screen, HORZSIZE);
    const int vertical = GetDeviceCaps(screen, VERTSIZE);
    ReleaseDC(nullptr, screen);
    return vertical > 0 ? static_cast<float>(horizontal) / static_cast<float>(vertical) : 0.0f;
}

} // namespace

DXRenderer::DXRenderer()
{
    // Both structures are plain data. Zeroed caps read as a device without shaders or fog until
    // CreateDevice fills them.
    std::memset(&caps, 0, sizeof caps);
    std::memset(&presentParameters, 0, sizeof presentParameters);
}

DXRenderer::~DXRenderer() { Shutdown(); }

// Width, height and refresh rate are in-out: zero asks for a default, and the value chosen is
// written back to the caller. A windowMode above 0 means a window, 0 or less full screen.
HRESULT DXRenderer::Create(HICON icon, const char* name, int32_t* width, int32_t* height,
                           int32_t* requestedRefresh, int32_t multisample, int32_t windowMode,
                           bool vsyncOn)
{
    // 1.
    fullScreen = windowMode <= 0 ? 1 : 0;
    multisampleType = multisample;
    refreshRate = static_cast<uint32_t>(*requestedRefresh);
    vsync = vsyncOn ? 1 : 0;

    // 2.
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    // The comma expression reports first and then yields E_FAIL as the return value; the later
    // failures in this method use the same form.
    if (direct3d == nullptr)
        return ReportError(nullptr, "Unable to Create Direct3D 9 Object"), E_FAIL;
    DXDirect3DSource source(direct3d);

    // 3-4.
    D3DDISPLAYMODE desktop = {};
    direct3d->GetAdapterDisplayMode(0, &desktop);
    // A desktop smaller than the enumeration's minimum lowers that minimum, so that the desktop's
    // own mode is not filtered out. This has to happen before Enumerate.
    if (desktop.Width < enumeration.minFullscreenWidth)
        enumeration.minFullscreenWidth = desktop.Width;
    if (desktop.Height < enumeration.minFullscreenHeight)
        enumeration.minFullscreenHeight = desktop.Height;
    enumeration.confirmDevice = AcceptEveryDevice;
    enumeration.direct3d = &source;
    const int32_t enumerated = enumeration.Enumerate();
    // source lives on this stack frame, so the enumeration must not keep its address. It is
    // cleared before the result is tested, which covers the failing path too.
    enumeration.direct3d = nullptr;
    if (enumerated != 0) {
        direct3d->Release();
        direct3d = nullptr;
        return ReportError(nullptr, "Unable to Enumerate Direct3D"), E_FAIL;
    }

    // 5-6.
    if (*width == 0)
        *width = static_cast<int32_t>(desktop.Width);
    if (*height == 0)
        *height = static_cast<int32_t>(desktop.Height);
    // The size must be settled by now: the window, the back buffer, the viewport, the tool and the
    // HDR target all take theirs from here.
    window = DXWindow(*width, *height);
    window.Create(icon, name, windowMode);

    // 7. The windowed choice is made last and stays current.
    const DXDeviceRequirements requirements = {capsSummary.requireHal != 0,
                                               capsSummary.requireReference != 0};
    if (!FindFullscreenSettings(enumeration, source, requirements, vsyncOn, settings))
        return ReportError(nullptr, "No Full Screen Settings Available!"), E_FAIL;
    if (!FindWindowedSettings(enumeration, source, requirements, vsyncOn, settings))
        return ReportError(nullptr, "No Windowed Settings Available!"), E_FAIL;

    // 8.
    D3DADAPTER_IDENTIFIER9 identifier;
    // The zeroed identifier and the forced terminator below keep the text bounded before it is
    // logged as a C string.
    std::memset(&identifier, 0, sizeof identifier);
    if (SUCCEEDED(direct3d->GetAdapterIdentifier(0, 0, &identifier))) {
        identifier.Description[sizeof identifier.Description - 1] = '\0';
        LogText(identifier.Description);
    }

    // 9.
    const HRESULT created = CreateDevice(windowMode > 0);
    if (created == E_FAIL)
        return ReportError(nullptr, "Unable to Create Direct3D Device"), E_FAIL;

    // 10-13.
    CreateDebugDraw();
    tool = new DXTool();
    tool->Init(window.width, window.height, window.width / 2, window.height / 2, device);
    // Init's outcome is read from the tool itself: a null device in it counts as failure, and the
    // half-made tool is deleted before returning.
    if (tool->device == nullptr) {
        DeleteTool();
        return ReportError(nullptr, "Unable to Create Direct3D Tool"), E_FAIL;
    }
    hdr = new DXHdr();
    hdr->Create(device, window.width, window.height);
    ReportCaps();

    // 14.
    {
        // The device lock is held until the end of this block, across all the resource creation in
        // it. The refresh rate is handed back here because a requested 0 was replaced while the
        // present parameters were built.
        YScopedLock hold(DeviceLock());
        CreateCubeTarget();
        CreateOcclusionQueries();
        *requestedRefresh = static_cast<int32_t>(refreshRate);
        LoadCursor();
        OpenColorEffect();
        // One vertex is 32 bytes: position at 0, normal at 12, texture coordinates at 24. The
        // offsets must match the vertex structures drawn with this declaration.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
            {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            D3DDECL_END()};
        device->CreateVertexDeclaration(elements, &vertexDeclaration);
        LoadFonts();
    }
    return created;
}

// Replaces any device already held. Needs direct3d, the chosen settings and the window; on failure
// device is null and E_FAIL comes back whatever Direct3D returned.
HRESULT DXRenderer::CreateDevice(bool windowed)
{
    // 1-2.
    const float physicalAspect = PhysicalScreenAspect();
    if (direct3d == nullptr)
        return E_FAIL;
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }

    // 3-6.
    BuildPresentParameters(windowed);
    const DXDeviceChoice& choice = settings.windowed;
    presentParameters.MultiSampleType =
        static_cast<D3DMULTISAMPLE_TYPE>(ChooseMultisampleType(multisampleType, choice.multisampleType));
    presentParameters.MultiSampleQuality = 0;
    // Without a chosen device the flags are picked as for one with no capabilities at all.
    const uint32_t flags =
        choice.device != nullptr
            ? ChooseBehaviourFlags(choice.device->caps.devCaps, choice.device->caps.vertexShaderVersion)
            : ChooseBehaviourFlags(0, 0);
    presentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    presentParameters.PresentationInterval =
        vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;

    // 7. An unknown physical size counts as square pixels.
    const DXAspect aspects =
        ComputeAspect(fullScreen != 0 && physicalAspect > 0.0f, physicalAspect,
                      presentParameters.BackBufferWidth, presentParameters.BackBufferHeight);
    aspect = aspects.aspect;
    pixelAspect = aspects.pixelAspect;

    // 8-9.
    DXDirect3DSource source(direct3d);
    const uint32_t perfHud = FindPerfHudAdapter(source);
    // Zero from the search means nothing was found and gives adapter 0 with the hardware device; a
    // result of 2 gives adapter 2 with the reference type.
    const UINT adapter = perfHud != 0 ? perfHud : 0;
    const D3DDEVTYPE type = perfHud != 0 ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL;
    HWND focus = static_cast<HWND>(window.handle);
    const HRESULT result =
        direct3d->CreateDevice(adapter, type, focus, flags, &presentParameters, &device);
    // The code is appended as a signed decimal, so D3DERR_INVALIDCALL, 0x8876086C, shows as
    // -2005530516.
    if (FAILED(result)) {
        YTextLong text("Create Device Failed: ");
        text.AppendInt(static_cast<int32_t>(result));
        ReportError(focus, text);
        window.handle = nullptr;  // the reporter destroyed it
        device = nullptr;
        return E_FAIL;
    }

    // 10.
    device->GetDeviceCaps(&caps);
    return S_OK;
}

// Starts from zero and copies the current choice. Also settles refreshRate: a 0 is replaced by the
// rate of the chosen mode, and a nonzero request is kept.
void DXRenderer::BuildPresentParameters(bool windowed)
{
    std::memset(&presentParameters, 0, sizeof presentParameters);
    enumeration.usesDepthBuffer = 1;
    enumeration.minDepthBits = 16;
    enumeration.minStencilBits = 4;

    const DXDeviceChoice& choice = settings.Current();
    presentParameters.Windowed = windowed ? TRUE : FALSE;
    presentParameters.BackBufferCount = 1;
    presentParameters.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(choice.multisampleType);
    presentParameters.MultiSampleQuality = choice.multisampleQuality;
    // Direct3D 9 allows multisampling only with the discard swap effect, so another effect would
    // make device creation fail whenever samples are requested.
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = static_cast<HWND>(window.handle);
    presentParameters.EnableAutoDepthStencil = TRUE;
    presentParameters.AutoDepthStencilFormat = static_cast<D3DFORMAT>(choice.depthStencilFormat);
    presentParameters.Flags = 0;
    presentParameters.BackBufferWidth = static_cast<UINT>(window.width);
    presentParameters.BackBufferHeight = static_cast<UINT>(window.height);
    presentParameters.BackBufferFormat =
        choice.combination != nullptr ? static_cast<D3DFORMAT>(choice.combination->backBufferFormat)
                                      : D3DFMT_X8R8G8B8;
    presentParameters.PresentationInterval = choice.presentInterval;
    // Direct3D requires a rate of 0 in the structure for a window. With a request of 0 and a 60 Hz
    // mode, the window gets 0 here while refreshRate still becomes 60 for the caller.
    if (windowed) {
        presentParameters.FullScreen_RefreshRateInHz = 0;
        if (refreshRate == 0)
            refreshRate = settings.windowed.displayMode.refreshRate;
    } else {
        if (refreshRate == 0)
            refreshRate = settings.fullscreen.displayMode.refreshRate;
        presentParameters.FullScreen_RefreshRateInHz = refreshRate;
    }
}

// Needs a device and filled caps. The state set here is the baseline for later drawing; the result
// is true in every case.
bool DXRenderer::ReportCaps()
{
    // 1-3.
    D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(window.width),
                             static_cast<DWORD>(window.height), 0.0f, 1.0f};
    device->SetViewport(&viewport);
    D3DMATERIAL9 material;
    std::memset(&material, 0, sizeof material);
    material.Diffuse = material.Ambient = material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF101010);

    // 4.
    D3DLIGHT9 light;
    std::memset(&light, 0, sizeof light);
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0.0f, 0.0f, 1.0f};
    light.Diffuse = light.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // Matches the single light enabled just above, in slot 0.
    lightCount = 1;

    // 5-6.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With reference 8 and greater-or-equal, alpha 8 of 255 passes and 7 is dropped, so nearly
    // invisible pixels write neither colour nor depth.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 8);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Only the off case is set, because the device's default for this state is on.
    if (multisampleType == 0)
        device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);

    // 7.
    capsSummary.fogMode = ChooseFogMode(caps.RasterCaps);
    if (capsSummary.fogMode == 2)
        ReportWarning("Using Vertex Fog");
    else if (capsSummary.fogMode == 0)
        ReportWarning("No Fog Supported");

    // 8-9.
    TextCopy(capsSummary.vertexShaderProfile, VertexShaderProfile(caps.VertexShaderVersion));
    if (std::strcmp(capsSummary.vertexShaderProfile, "vs_2_0") == 0)
        ReportSuccess(nullptr, "Vertex Shader 2.0 Loaded");
    else if (std::strcmp(capsSummary.vertexShaderProfile, "vs_1_1") == 0)
        ReportSuccess(nullptr, "Vertex Shader 1.1 Loaded");
    else
        ReportWarning("No Vertex Shader Available");
    TextCopy(capsSummary.pixelShaderProfile, PixelShaderProfile(caps.PixelShaderVersion));
    if (std::strcmp(capsSummary.pixelShaderProfile, "ps_2_0") == 0)
        ReportSuccess(nullptr, "Pixel Shader 2.0 Loaded");
    else if (std::strcmp(capsSummary.pixelShaderProfile, "ps_1_1") == 0)
        ReportSuccess(nullptr, "Pixel Shader 1.1 Loaded");
    else
        ReportWarning("No Pixel Shader Available");

    // 10-11.
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Pixel shaders can address 16 samplers. Linear filtering between mip levels as well makes
    // this trilinear.
    for (DWORD sampler = 0; sampler < 16; ++sampler) {
        device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    }
    return true;
}

// Each step runs only if the one before succeeded, so result holds the first failure. A failure is
// logged as a warning and returned.
HRESULT DXRenderer::LoadCursor()
{
    IDirect3DSurface9* surface = nullptr;
    // SetCursorProperties demands A8R8G8B8. The scratch pool is enough because the surface is only
    // filled by the CPU and then copied by the device.
    HRESULT result = device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                         &surface, nullptr);
    if (SUCCEEDED(result))
        result = D3DXLoadSurfaceFromFileA(surface, nullptr, nullptr, "cursor.tga", nullptr,
                                          D3DX_DEFAULT, 0, nullptr);
    if (SUCCEEDED(result))
        result = device->SetCursorProperties(0, 0, surface);
    // Released on success and failure alike, as the device keeps its own copy of the image.
    if (surface != nullptr)
        surface->Release();
    if (FAILED(result)) {
        char text[YTextLong::Capacity];
        ReportWarning(GetDXErrorText(text, static_cast<int32_t>(result)));
        return result;
    }
    return S_OK;
}

HRESULT DXRenderer::CreateCubeTarget()
{
    // Makes repeated calls harmless: an existing target is kept rather than leaked. It is in the
    // default pool, so it must be released before a device reset.
    if (cubeTarget != nullptr)
        return S_OK;
    return device->CreateCubeTexture(128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &cubeTarget, nullptr);
}

bool DXRenderer::CreateSceneDepth()
{
    // The old object goes before the new one is made, so the two never exist together. The null
    // pair ends the macro list.
    delete sceneDepth;
    sceneDepth = new DXRegistered<DXSceneDepth>(device);
    static const DXShaderMacro macros[] = {{"HAS_SCENEDEPTH", "1"}, {nullptr, nullptr}};
    SetShaderMacros(device, macros);
    return true;
}

DXCursor* DXRenderer::CreateCursor()
{
    // The new cursor is returned without being stored in the cursor member, which is the one
    // Shutdown deletes.
    DXCursor* created = new DXCursor();
    created->renderer = this;
    return created;
}

// Clearing the pointer lets Shutdown call this again after Create has already dropped the tool.
void DXRenderer::DeleteTool()
{
    delete tool;
    tool = nullptr;
}

void DXRenderer::ShowDeviceCursor(bool show)
{
    // The wish is remembered even while there is no device to pass it to.
    cursorShown = show;
    if (device != nullptr)
        device->ShowCursor(show ? TRUE : FALSE);
}

const std::vector<YDisplayMode>& DXRenderer::FirstAdapterModes() const
{
    // The result is a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<YDisplayMode> none;
    return enumeration.adapters.empty() ? none : enumeration.adapters.front()->displayModes;
}

// Device resources go first, then the device, then direct3d, and the window last because the
// device was created on it.
void DXRenderer::Shutdown()
{
    delete cursor;
    cursor = nullptr;
    delete ui;
    ui = nullptr;
    delete fontNormal;
    fontNormal = nullptr;
    delete fontLarge;
    fontLarge = nullptr;
    if (cubeTarget != nullptr)
        cubeTarget->Release();
    cubeTarget = nullptr;
    ReleaseSharedObjects();
    delete colorEffect;
    colorEffect = nullptr;
    if (hdr != nullptr) {
        hdr->Release();
        delete hdr;
        hdr = nullptr;
    }
    DeleteTool();
    if (vertexDeclaration != nullptr)
        vertexDeclaration->Release();
    vertexDeclaration = nullptr;
    // The lock is left only if this renderer holds it for a lost device; clearing the flag keeps a
    // second call from leaving it twice.
    if (lossLockHeld) {
        lossLockHeld = false;
        DeviceLock().Leave();
    }
    if (device != nullptr)
        device->Release();
    device = nullptr;
    if (direct3d != nullptr)
        direct3d->Release();
    direct3d = nullptr;
    HWND handle = static_cast<HWND>(window.handle);
    // The window may already be gone, so the handle is checked first. DestroyWindow works only on
    // the thread that created the window.
    if (handle != nullptr && IsWindow(handle))
        DestroyWindow(handle);
    window.handle = nullptr;
}
