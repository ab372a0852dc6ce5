// The back buffer saved as a PNG file.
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

} // namespace

bool DXRenderer::SaveScreenshot(const char* fileName)
{
    if (device == nullptr || fileName == nullptr)
        return false;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return false;
    // Two screenshots within one second get the same name: the later one
    // takes the next free number instead of overwriting.
    const YTextLong pngName = FreeScreenshotName(ScreenshotPngName(fileName), FileExists);
    CreateFolderOf(pngName);
    const HRESULT result =
        D3DXSaveSurfaceToFileA(pngName, D3DXIFF_PNG, backBuffer, nullptr, nullptr);
    backBuffer->Release();
    return SUCCEEDED(result);
}
