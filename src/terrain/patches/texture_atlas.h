// Square texture atlases with quadtree cell allocation: the terrain's blend
// textures (17, 33, 65 or 129 texels a side) packed into 2048 x 2048 textures.
// A set tries each of its atlases in turn and adds one when all are full.
//
// Used by the thread that builds a sector's terrain (loader threads for a new
// sector, the main thread for queued changes); a set is never shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DTexture9;

struct AtlasNode {
    AtlasNode() = default;
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    // Gives a node without children four empty ones (quadrants (0, 0),
    // (1, 0), (0, 1), (1, 1)); nothing when it has them.
    void Split();

    // Unit squares allocated in the subtree.
    int32_t used = 0;
    // The node itself is an allocated cell.
    bool occupied = false;
    std::unique_ptr<AtlasNode[]> children;
    AtlasNode* parent = nullptr;
};

class YTextureAtlas;

// A cell's texel rectangle (right and bottom exclusive). Owned by its user;
// Release gives the node back.
struct AtlasCell {
    YTextureAtlas* atlas = nullptr;
    AtlasNode* node = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Marks the cell's node free, takes its used count off every ancestor and
// frees the cell. Nothing for null.
void ReleaseAtlasCell(AtlasCell* cell);

// Cell units k (a power of two) that a cell of size texels takes a side.
int32_t AtlasCellUnits(int32_t size, int32_t cellUnit);

class YTextureAtlas {
public:
    YTextureAtlas(IDirect3DDevice9* device, int32_t textureSize, int32_t cellUnit, uint32_t format);
    ~YTextureAtlas();
    YTextureAtlas(const YTextureAtlas&) = delete;
    YTextureAtlas& operator=(const YTextureAtlas&) = delete;

    // Creates the texture on first use (a failure is logged and the cell is
    // still handed out, without texture), then inserts a cell.
    AtlasCell* Allocate(int32_t size);
    AtlasCell* Insert(AtlasNode& node, int32_t size, int32_t extent, int32_t ux, int32_t uz);

    // Usable units a side (texture size / cell unit) and the root's extent.
    int32_t Limit() const { return textureSize / cellUnit; }
    int32_t RootExtent() const;
    // Whether a cell of size texels can fit into an empty atlas.
    bool CanEverHold(int32_t size) const;

    // Locks the cell's rectangle of the texture: the first texel and the
    // pitch in 16-bit texels; null (nothing locked) without a texture or
    // when the lock fails.
    uint16_t* LockCell(const AtlasCell& cell, int32_t& pitchTexels);
    void UnlockCell();
    bool HasTexture() const;

    AtlasNode root;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DDevice9* device;
    int32_t textureSize;
    int32_t cellUnit;
    uint32_t format;
    // Natively the texture is this block of texels (empty on Windows).
    std::vector<uint16_t> hostTexels;

private:
    // Device half (texture_atlas_win32.cpp / texture_atlas_native.cpp).
    bool CreateTexture(int32_t& code);
    void ReleaseTexture();
};

class TextureAtlasSet {
public:
    TextureAtlasSet(IDirect3DDevice9* device, int32_t textureSize, int32_t cellUnit, uint32_t format);
    ~TextureAtlasSet() { Clear(); }
    TextureAtlasSet(const TextureAtlasSet&) = delete;
    TextureAtlasSet& operator=(const TextureAtlasSet&) = delete;

    // A cell of size x size texels from the first atlas that has room, else
    // from a new atlas; none for a size no empty atlas could hold, which
    // creates nothing.
    AtlasCell* Allocate(int32_t size);
    // Every atlas with its texture and nodes.
    void Clear();

    IDirect3DDevice9* device;
    int32_t textureSize;
    int32_t cellUnit;
    uint32_t format;
    std::vector<std::unique_ptr<YTextureAtlas>> atlases;
};

// The terrain's settings: 2048 texels, cells of 17, A4R4G4B4.
constexpr int32_t TerrainAtlasSize = 2048;
constexpr int32_t TerrainAtlasUnit = 17;
constexpr uint32_t TerrainAtlasFormat = 26;  // D3DFMT_A4R4G4B4
