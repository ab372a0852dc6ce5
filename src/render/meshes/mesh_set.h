// A mesh set: the object meshes of one mesh file, appended to a mesh list
// its owner keeps, each with a texture set from its owner's texture list,
// and the union of their bounds.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class DXMesh;
class DXTexturePack;

// What a load needs of the graphics object: the device the buffers are made
// on and the texture-set lookup (device, name, pack, extension, quality,
// flag: the set's index in the list, loaded when missing; -1 when it cannot
// be had).
struct MeshLoadDevice {
    using TextureLookup = int32_t (*)(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name,
                                      const char* pack, const char* extension, int32_t quality, int32_t flag);
    IDirect3DDevice9* device = nullptr;
    TextureLookup textureLookup = nullptr;
};

class MeshSet {
public:
    MeshSet();
    ~MeshSet();
    MeshSet(const MeshSet&) = delete;
    MeshSet& operator=(const MeshSet&) = delete;

    // Loads fileName (with its extension) from the "Meshes" pack, appends its
    // meshes to meshList and looks up each mesh's texture set from
    // name + "_0.mtexts" (pack "Texture", ".dds"). False, with nothing
    // appended and the set empty, when the file is missing (silently) or bad
    // (reported). Without a texture list every mesh keeps texture index 0.
    bool Load(const char* fileName, std::vector<DXMesh*>& meshList, std::vector<DXTexturePack*>& textureList,
              const MeshLoadDevice& renderer, int32_t textureQuality, int32_t textureFlag);
    // The same from a file's bytes already loaded (data not owned).
    bool LoadFromData(const char* fileName, const uint8_t* data, size_t size, const uint8_t* textureListData,
                      size_t textureListSize, bool hasTextureList, std::vector<DXMesh*>& meshList,
                      std::vector<DXTexturePack*>& textureList, const MeshLoadDevice& renderer,
                      int32_t textureQuality, int32_t textureFlag);
    // Frees both index arrays and sets the mesh count to 0; the meshes and
    // texture sets stay with their lists.
    void Release();

    int32_t referenceCount = 0;
    YTextShort name;
    uint32_t meshCount = 0;
    std::vector<int32_t> textureIndices;
    std::vector<int32_t> meshIndices;
    int32_t textureVariant = 0;
    YBoundingVolume bounds;
    uint32_t nameKey = 0;
    // The device of the texture list applied; null without one.
    IDirect3DDevice9* textureDevice = nullptr;
    // Set by Load when the pack has no such file (as opposed to a bad one).
    bool missingFile = false;
};
