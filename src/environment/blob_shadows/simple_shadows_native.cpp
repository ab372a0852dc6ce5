/*
 * Keeps the shadow store usable without graphics: the constructor makes one page whose root node
 * spans the whole atlas, and the target steps are empty.
 */
#include "environment/blob_shadows/simple_shadows.h"

// The native build has no device: one empty page and no pictures.
YorvuSimpleShadows::YorvuSimpleShadows(IDirect3DDevice9* device_) : YorvuTerrainDecal(device_, 2.0f, 22.5f, 25.0f)
{
    ShadowAtlasPage page;
    page.root = std::make_unique<ShadowAtlasNode>();
    // A node starts as 0 x 0, so the root gets the page's size here.
    page.root->width = page.root->height = ShadowAtlasSize;
    pages.push_back(std::move(page));
}

YorvuSimpleShadows::~YorvuSimpleShadows() = default;
void YorvuSimpleShadows::OnLostDevice() { ReleaseVertexBuffer(); }
void YorvuSimpleShadows::OnResetDevice() { CreateVertexBuffer(); }
void YorvuSimpleShadows::CreateTargets() {}
void YorvuSimpleShadows::ReleaseTargets() {}
