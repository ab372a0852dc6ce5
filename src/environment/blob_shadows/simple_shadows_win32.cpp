/*
 * Sets up and tears down the shadow store on Direct3D 9. The constructor copies the shadow picture
 * into a cell of the first atlas page but leaves currentCell null, so AddVertices drops everything
 * until a cell is chosen. The atlas texture is in the managed pool and survives a device reset;
 * the render target, depth surface and vertex buffer are in the default pool and must be released
 * before a reset and made again after it.
 */
#include "environment/blob_shadows/simple_shadows.h"
#include "platform/com_release.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "render/effects/effect_registry.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"

#include <d3d9.h>
#include <d3dx9.h>

YorvuSimpleShadows::YorvuSimpleShadows(IDirect3DDevice9* device_) : YorvuTerrainDecal(device_, 2.0f, 22.5f, 25.0f)
{
    std::vector<DXTexturePack*> pictures;
    const int32_t picture = GetTextureIndexPack(device, pictures, "shadow", "Texture", ".dds", false, true, 1, false);
    OpenEffect(&effect, "SimpleShadow.fx", device, "geometry", nullptr);
    CreateTargets();

    ShadowAtlasPage page;
    page.root = std::make_unique<ShadowAtlasNode>();
    page.root->width = page.root->height = ShadowAtlasSize;
    if (device != nullptr) {
        YScopedLock lock(&DeviceLock());
        if (SUCCEEDED(device->CreateTexture(ShadowAtlasSize, ShadowAtlasSize, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED,
                                            &page.texture, nullptr)))
            page.texture->GetSurfaceLevel(0, &page.surface);
    }
    pages.push_back(std::move(page));

    // Without a picture source stays null and so does shadowCell, but the page has already been
    // added and can be used.
    IDirect3DTexture9* source =
        picture >= 0 ? static_cast<IDirect3DTexture9*>(pictures[static_cast<size_t>(picture)]->GetCurrentTexture())
                     : nullptr;
    D3DSURFACE_DESC desc = {};
    if (source != nullptr && SUCCEEDED(source->GetLevelDesc(0, &desc))) {
        // The cell is asked for at the picture's own size, so the copy below needs no scaling.
        shadowCell = pages[0].root->Insert(desc.Width, desc.Height);
        IDirect3DSurface9* sourceSurface = nullptr;
        if (shadowCell != nullptr && pages[0].surface != nullptr &&
            SUCCEEDED(source->GetSurfaceLevel(0, &sourceSurface))) {
            // RECT excludes its right and bottom edges: a 128 x 128 cell at (256, 0) gives 256, 0,
            // 384, 128.
            const RECT cell = {static_cast<LONG>(shadowCell->x), static_cast<LONG>(shadowCell->y),
                               static_cast<LONG>(shadowCell->x + shadowCell->width),
                               static_cast<LONG>(shadowCell->y + shadowCell->height)};
            D3DXLoadSurfaceFromSurface(pages[0].surface, nullptr, &cell, sourceSurface, nullptr, nullptr,
                                       D3DX_FILTER_NONE, 0);
            sourceSurface->Release();
        }
    }
    // The packs go last because source was taken from one of them and is read by the copy above.
    for (DXTexturePack* set : pictures)
        delete set;
}

YorvuSimpleShadows::~YorvuSimpleShadows()
{
    ReleaseTargets();
    for (ShadowAtlasPage& page : pages) {
        ReleaseCom(page.surface);
        ReleaseCom(page.texture);
        page.root.reset();
    }
    pages.clear();
    // Both point into the node trees freed above, which own the cells.
    currentCell = shadowCell = nullptr;
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}

void YorvuSimpleShadows::OnLostDevice()
{
    // This override replaces the base version, so it has to release the vertex buffer itself.
    ReleaseVertexBuffer();
    ReleaseTargets();
}

void YorvuSimpleShadows::OnResetDevice()
{
    CreateVertexBuffer();
    CreateTargets();
}

void YorvuSimpleShadows::CreateTargets()
{
    if (device == nullptr)
        return;
    YScopedLock lock(&DeviceLock());
    // Creates only what is null, so a repeated call keeps the existing target and depth surface.
    if (target == nullptr &&
        FAILED(device->CreateTexture(TargetSize, TargetSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr)))
        target = nullptr;
    if (depthSurface == nullptr &&
        FAILED(device->CreateDepthStencilSurface(TargetSize, TargetSize, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                 &depthSurface, nullptr)))
        depthSurface = nullptr;
}

void YorvuSimpleShadows::ReleaseTargets()
{
    ReleaseCom(target);
    ReleaseCom(depthSurface);
}
