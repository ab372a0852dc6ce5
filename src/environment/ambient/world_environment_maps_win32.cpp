// The ambient and fog map images decoded by the device into system-memory
// A8R8G8B8 textures and copied out.
#include "environment/ambient/world_environment.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"

#include <d3dx9.h>

#include <memory>

namespace {

// The code is printed as a signed decimal, so a failing HRESULT shows as negative: 0x80004005
// becomes -2147467259.
YTextLong WithCode(const char* text, HRESULT code)
{
    YTextLong out(text);
    out.AppendInt(static_cast<int32_t>(code));
    return out;
}

} // namespace

bool WorldEnvironment::LoadMap(YPacker& pack, IDirect3DDevice9* device, bool fog)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    pack.Load(fog ? "fog_map.png" : "ambient_map_2048.png", data, size);
    // Takes ownership of the loaded bytes, so each return below frees them. They have to stay
    // alive until the texture has been created from them.
    std::unique_ptr<uint8_t[]> file(data);
    if (data == nullptr) {
        ReportWarning(fog ? "Could not load fog_map.png file" : "Could not load ambient_map.png file");
        return false;
    }
    IDirect3DTexture9* texture = nullptr;
    // Forces A8R8G8B8 because the map setters read four bytes per texel, and system memory so that
    // the result can be locked for reading. One level is enough, as only level 0 is copied.
    const HRESULT created = D3DXCreateTextureFromFileInMemoryEx(
        device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE,
        D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture);
    if (FAILED(created) || texture == nullptr) {
        ReportWarning(WithCode(fog ? "Could not create fog map texture: error code: "
                                   : "Could not create ambient map texture: error code: ",
                               created));
        return false;
    }
    // The size is read back from the texture because D3DX_DEFAULT may round the image's dimensions
    // up to a power of two.
    D3DSURFACE_DESC description = {};
    texture->GetLevelDesc(0, &description);
    D3DLOCKED_RECT locked = {};
    const HRESULT lockResult = texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(lockResult)) {
        if (fog)
            ReportWarning(WithCode("Could not lock fog map texture: error code: ", lockResult));
        texture->Release();
        return false;
    }
    const int32_t width = static_cast<int32_t>(description.Width);
    const int32_t height = static_cast<int32_t>(description.Height);
    const uint8_t* bits = static_cast<const uint8_t*>(locked.pBits);
    // The setters copy the texels, so they have to run before the unlock, after which the pointer
    // is no longer valid.
    if (fog)
        SetFogMap(bits, width, height, locked.Pitch);
    else
        SetAmbientMap(bits, width, height, locked.Pitch);
    texture->UnlockRect(0);
    texture->Release();
    return true;
}
