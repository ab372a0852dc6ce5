// The device half of a texture set: release and creation under the device
// lock, after the image has been read.
#include "render/textures/texture_pack.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "render/device/dx_error_text.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <memory>
#include <vector>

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

// The set's old texture released and the new one made from what was read;
// the device lock held. A 2D creation from pack data that fails leaves its
// result in reported.
bool MakeTextures(DXTexturePack& set, const TextureSource& source, HRESULT& reported)
{
    if (!set.textures.empty())
        set.ReleaseTextures();
    if (set.renderTarget) {
        IDirect3DTexture9* target = nullptr;
        if (set.device == nullptr ||
            FAILED(set.device->CreateTexture(static_cast<UINT>(set.width), static_cast<UINT>(set.height), 1,
                                             D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                             nullptr)))
            return false;
        set.textures.push_back(target);
        return true;
    }
    if (!source.found || set.device == nullptr)
        return false;
    IDirect3DBaseTexture9* created = nullptr;
    const HRESULT result = CreateFromSource(set.device, source, set.cube, set.pool, created);
    if (created != nullptr) {
        set.textures.push_back(created);
        return true;
    }
    if (!set.cube && !source.fromFile)
        reported = FAILED(result) ? result : E_FAIL;
    return false;
}

// Reported after the locks are left: a message box must not hold up the
// other loaders.
void ReportCreation(HRESULT reported)
{
    if (SUCCEEDED(reported))
        return;
    char text[DXErrorTextCapacity];
    ReportWarning(GetDXErrorText(text, static_cast<int32_t>(reported)));
}

// The sets whose creation waits for the device lock. Lock order: the
// device lock, then this one.
YCriticalSection& WaitingLock()
{
    static YCriticalSection lock;
    return lock;
}

std::vector<DXTexturePack*>& WaitingSets()
{
    static std::vector<DXTexturePack*> sets;
    return sets;
}

} // namespace

bool DXTexturePack::CreateTextures(const TextureSource& source)
{
    HRESULT reported = S_OK;
    bool made = false;
    {
        // Taken as every thread takes it: while the device is lost and not
        // yet reset, a loader gives up after the bound instead of waiting
        // for good (the main thread holds it already then), and the set
        // waits for a later frame.
        YBoundedLock hold(DeviceLock(), DeviceLockWait());
        if (!hold.IsHeld()) {
            // A missing image has nothing to wait for.
            if (device == nullptr || (!renderTarget && !source.found))
                return false;
            YTextLong text("Device lock busy: texture waits for a later frame: ");
            text.Append(name.c_str());
            LogText(text.c_str());
            WaitForDevice(source);
            return true;
        }
        StopWaiting();
        made = MakeTextures(*this, source, reported);
    }
    ReportCreation(reported);
    return made;
}

void DXTexturePack::WaitForDevice(const TextureSource& source)
{
    YScopedLock hold(WaitingLock());
    if (waitingSource == nullptr)
        WaitingSets().push_back(this);
    waitingSource = std::make_unique<TextureSource>(source);
}

void DXTexturePack::StopWaiting()
{
    YScopedLock hold(WaitingLock());
    if (waitingSource == nullptr)
        return;
    waitingSource.reset();
    std::vector<DXTexturePack*>& sets = WaitingSets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

void CreateWaitingTextures()
{
    // Most frames have none: they do not wait for the lock a loader holds.
    if (WaitingTextureCount() == 0)
        return;
    std::vector<HRESULT> reports;
    {
        YBoundedLock device(DeviceLock(), DeviceLockWait());
        if (!device.IsHeld())
            return;
        YScopedLock hold(WaitingLock());
        for (DXTexturePack* set : WaitingSets()) {
            HRESULT reported = S_OK;
            MakeTextures(*set, *set->waitingSource, reported);
            set->waitingSource.reset();
            reports.push_back(reported);
        }
        WaitingSets().clear();
    }
    for (HRESULT reported : reports)
        ReportCreation(reported);
}

bool DXTexturePack::Waiting() const
{
    YScopedLock hold(WaitingLock());
    return waitingSource != nullptr;
}

size_t WaitingTextureCount()
{
    YScopedLock hold(WaitingLock());
    return WaitingSets().size();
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
