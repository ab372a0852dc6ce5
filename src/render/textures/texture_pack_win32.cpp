// The device half of a texture set: release and creation under the device
// lock, after the image has been read.
#include "render/textures/texture_pack.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "render/device/dx_error_text.h"

#include <d3d9.h>
#include <d3dx9.h>

namespace {

// Level count, usage, format (from the data), pool, filters, no colour
// key, no image information, no palette: the same for every image creation.
HRESULT CreateFromSource(IDirect3DDevice9* device, const TextureSource& source, bool cube,
                         uint32_t pool, IDirect3DBaseTexture9*& created)
{
    created = nullptr;
    UINT width = static_cast<UINT>(source.size.width);
    UINT height = static_cast<UINT>(source.size.height);
    D3DPOOL d3dPool = static_cast<D3DPOOL>(pool);
    HRESULT result;
    if (cube) {
        IDirect3DCubeTexture9* texture = nullptr;
        if (source.fromFile)
            result = D3DXCreateCubeTextureFromFileExA(
                device, source.path, width, source.levels, 0, D3DFMT_UNKNOWN, d3dPool,
                D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
        else
            result = D3DXCreateCubeTextureFromFileInMemoryEx(
                device, source.data.data(), static_cast<UINT>(source.data.size()), width,
                source.levels, 0, D3DFMT_UNKNOWN, d3dPool, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                nullptr, nullptr, &texture);
        created = texture;
    } else {
        IDirect3DTexture9* texture = nullptr;
        if (source.fromFile)
            result = D3DXCreateTextureFromFileExA(device, source.path, width, height,
                                                  source.levels, 0, D3DFMT_UNKNOWN, d3dPool,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                  nullptr, &texture);
        else
            result = D3DXCreateTextureFromFileInMemoryEx(
                device, source.data.data(), static_cast<UINT>(source.data.size()), width, height,
                source.levels, 0, D3DFMT_UNKNOWN, d3dPool, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                nullptr, nullptr, &texture);
        created = texture;
    }
    if (FAILED(result))
        created = nullptr;
    return result;
}

} // namespace

bool DXTexturePack::CreateTextures(const TextureSource& source)
{
    // A 2D creation from pack data that fails is reported after the lock is
    // left: a message box must not hold up the other loaders.
    HRESULT reported = S_OK;
    {
        // Taken as every thread takes it: while the device is lost and not
        // yet reset, a loader gives up after the bound instead of waiting
        // for good (the main thread holds it already then).
        YBoundedLock hold(DeviceLock(), DeviceLockWaitMs);
        if (!hold.IsHeld()) {
            YTextLong text("Device lock busy: texture not created: ");
            text.Append(name.c_str());
            LogText(text.c_str());
            return false;
        }
        if (!textures.empty())
            ReleaseTextures();

        if (renderTarget) {
            IDirect3DTexture9* target = nullptr;
            if (device == nullptr ||
                FAILED(device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height),
                                             1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                             D3DPOOL_DEFAULT, &target, nullptr)))
                return false;
            textures.push_back(target);
            return true;
        }
        if (!source.found || device == nullptr)
            return false;

        IDirect3DBaseTexture9* created = nullptr;
        HRESULT result = CreateFromSource(device, source, cube, pool, created);
        if (created != nullptr) {
            textures.push_back(created);
            return true;
        }
        if (!cube && !source.fromFile)
            reported = FAILED(result) ? result : E_FAIL;
    }
    if (FAILED(reported)) {
        char text[DXErrorTextCapacity];
        ReportWarning(GetDXErrorText(text, static_cast<int32_t>(reported)));
    }
    return false;
}

void DXTexturePack::ReleaseTextures()
{
    for (IDirect3DBaseTexture9*& texture : textures) {
        if (texture != nullptr)
            texture->Release();
        texture = nullptr;
    }
    textures.clear();
}
