// The blob-shadow store: dark spots laid on the ground as decals with a
// short fade (opaque up to 22.5 units from the player, gone at 25), their
// pictures packed into DXT1 atlas pages, a 256 x 256 target with a 16-bit
// depth surface and the effect SimpleShadow.fx. Made at start-up, deleted
// at shutdown. Render thread only.
#pragma once

#include "environment/blob_shadows/shadow_atlas.h"
#include "environment/decals/terrain_decal.h"

#include <memory>
#include <vector>

struct IDirect3DSurface9;
struct IDirect3DTexture9;
class DXShaderEffect;

struct ShadowAtlasPage {
    std::unique_ptr<ShadowAtlasNode> root;
    IDirect3DTexture9* texture = nullptr; // 1024 x 1024 DXT1, managed
    IDirect3DSurface9* surface = nullptr; // its level 0
    std::vector<DecalVertex> vertices;
};

class YorvuSimpleShadows : public YorvuTerrainDecal {
public:
    static constexpr uint32_t TargetSize = 256;

    explicit YorvuSimpleShadows(IDirect3DDevice9* device);
    ~YorvuSimpleShadows() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    // Appends to the current cell's page, the texture coordinates moved
    // into the cell unless keepUV; nothing without a current cell.
    void AddVertices(const DecalVertex* added, int32_t count, bool keepUV) override;

    DXShaderEffect* effect = nullptr;
    IDirect3DTexture9* target = nullptr;
    IDirect3DSurface9* depthSurface = nullptr;
    std::vector<ShadowAtlasPage> pages;
    ShadowAtlasNode* currentCell = nullptr;
    ShadowAtlasNode* shadowCell = nullptr;

private:
    void CreateTargets();
    void ReleaseTargets();
};
