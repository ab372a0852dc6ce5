// The displayed image saved as a PNG file.
#include "render/renderer.h"

#include "render/device/screenshot_name.h"

namespace {

bool FileExists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

// Creates the folder part of the name (one level, as "Screenshots\").
void CreateFolderOf(const char* fileName)
{
    YSplitPath parts;
    SplitPath(fileName, parts);
    if (parts.folder[0] == '\0')
        return;
    YSplitPath folderOnly = {};
    TextCopy(folderOnly.drive, parts.drive);
    TextCopy(folderOnly.folder, parts.folder);
    YTextLong folder;
    MakePath(folderOnly, folder);
    CreateDirectoryA(folder, nullptr);
}

// The displayed image in a system-memory copy of the screen, and the
// window's client area on it; false when the device cannot give it (the
// back buffer is then the picture: after a present it may be discarded).
bool CopyDisplayedImage(IDirect3DDevice9* device, HWND window, IDirect3DSurface9*& copy, RECT& area)
{
    D3DDISPLAYMODE mode = {};
    if (FAILED(device->GetDisplayMode(0, &mode)))
        return false;
    if (FAILED(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                   &copy, nullptr)))
        return false;
    POINT origin = {0, 0};
    if (FAILED(device->GetFrontBufferData(0, copy)) || !GetClientRect(window, &area) ||
        !ClientToScreen(window, &origin)) {
        copy->Release();
        copy = nullptr;
        return false;
    }
    OffsetRect(&area, origin.x, origin.y);
    RECT screen = {0, 0, static_cast<LONG>(mode.Width), static_cast<LONG>(mode.Height)};
    return IntersectRect(&area, &area, &screen) != 0;
}

} // namespace

bool DXRenderer::SaveScreenshot(const char* fileName)
{
    if (device == nullptr || fileName == nullptr)
        return false;
    IDirect3DSurface9* picture = nullptr;
    RECT area = {};
    const bool displayed = CopyDisplayedImage(device, static_cast<HWND>(window.handle), picture, area);
    if (!displayed) {
        if (picture != nullptr)
            picture->Release();
        picture = nullptr;
        if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &picture)))
            return false;
    }
    // Two screenshots within one second get the same name: the later one
    // takes the next free number instead of overwriting.
    const YTextLong pngName = FreeScreenshotName(ScreenshotPngName(fileName), FileExists);
    CreateFolderOf(pngName);
    const HRESULT result =
        D3DXSaveSurfaceToFileA(pngName, D3DXIFF_PNG, picture, nullptr, displayed ? &area : nullptr);
    picture->Release();
    return SUCCEEDED(result);
}
