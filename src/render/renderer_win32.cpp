#include "render/renderer.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/text.h"


namespace {

const char* const kWindowClass = "YorvuWindow";

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Engine().WindowProc(window, message, wParam, lParam);
}

} // namespace

DXRenderer::DXRenderer() = default;

DXRenderer::~DXRenderer() { Shutdown(); }

HRESULT DXRenderer::Create(HINSTANCE instance, HICON icon, const char* title, int32_t& width,
                           int32_t& height, int32_t& refreshRate, int32_t antiAliasing,
                           int32_t windowMode, bool vsync)
{
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3D == nullptr) {
        ReportError(nullptr, "Direct3D 9 is not available");
        return E_FAIL;
    }

    // Display modes of the default adapter.
    displayModes.clear();
    UINT count = direct3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(direct3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode)))
            displayModes.push_back({mode.Width, mode.Height, mode.RefreshRate,
                                    static_cast<uint32_t>(mode.Format)});
    }
    D3DDISPLAYMODE desktop;
    direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    if (width <= 0 || height <= 0) {
        width = static_cast<int32_t>(desktop.Width);
        height = static_cast<int32_t>(desktop.Height);
    }
    if (windowMode != 0)
        refreshRate = 0;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExA(&windowClass);

    DWORD style = windowMode == 1 ? (WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME & ~WS_MAXIMIZEBOX)
                                  : WS_POPUP;
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowExA(0, kWindowClass, title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        ReportError(nullptr, "Unable to create the game window");
        return E_FAIL;
    }
    windowRecord.window = window;
    windowRecord.width = width;
    windowRecord.height = height;
    windowRecord.centreX = width * 0.5f;
    windowRecord.centreY = height * 0.5f;
    aspect = static_cast<float>(width) / static_cast<float>(height);

    presentParameters = {};
    presentParameters.Windowed = windowMode != 0;
    presentParameters.BackBufferWidth = static_cast<UINT>(width);
    presentParameters.BackBufferHeight = static_cast<UINT>(height);
    presentParameters.BackBufferFormat = windowMode != 0 ? D3DFMT_UNKNOWN : D3DFMT_X8R8G8B8;
    presentParameters.BackBufferCount = 1;
    presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParameters.hDeviceWindow = window;
    presentParameters.EnableAutoDepthStencil = TRUE;
    presentParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    presentParameters.FullScreen_RefreshRateInHz = windowMode != 0 ? 0 : refreshRate;
    presentParameters.PresentationInterval =
        vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    if (antiAliasing > 1 &&
        SUCCEEDED(direct3D->CheckDeviceMultiSampleType(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, presentParameters.Windowed,
            static_cast<D3DMULTISAMPLE_TYPE>(antiAliasing), nullptr)))
        presentParameters.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(antiAliasing);

    HRESULT result = direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                            D3DCREATE_HARDWARE_VERTEXPROCESSING, &presentParameters,
                                            &device);
    if (FAILED(result))
        result = direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParameters,
                                        &device);
    if (FAILED(result)) {
        ReportError(window, "Unable to create the Direct3D device");
        windowRecord.window = nullptr;
        return E_FAIL;
    }

    D3DCAPS9 caps;
    if (SUCCEEDED(device->GetDeviceCaps(&caps))) {
        maxTextureHeight = caps.MaxTextureHeight;
        maxAnisotropy = caps.MaxAnisotropy;
    }
    return S_OK;
}

void DXRenderer::Shutdown()
{
    delete cursor;
    cursor = nullptr;
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (direct3D != nullptr) {
        direct3D->Release();
        direct3D = nullptr;
    }
    if (windowRecord.window != nullptr && IsWindow(windowRecord.window))
        DestroyWindow(windowRecord.window);
    windowRecord.window = nullptr;
}

bool DXRenderer::CreateSceneDepth()
{
    static const DXShaderMacro macros[] = {{"HAS_SCENEDEPTH", "1"}, {nullptr, nullptr}};
    SetShaderMacros(device, macros);
    return true;
}

DXCursor* DXRenderer::CreateCursor() { return new DXCursor(); }

void DXRenderer::ShowDeviceCursor(bool show)
{
    cursorVisible = show;
    if (device != nullptr)
        device->ShowCursor(show ? TRUE : FALSE);
}

bool DXRenderer::BeginScene()
{
    if (device == nullptr)
        return false;
    if (device->TestCooperativeLevel() != D3D_OK)
        return false;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    return SUCCEEDED(device->BeginScene());
}

void DXRenderer::EndScene()
{
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

bool DXCursor::LoadImage(const char*) { return true; }
