// A tree model that draws with Direct3D 9: one per tree species, owned by
// the forest manager. It loads its ".srt" file from the "Environment" pack,
// finds its material textures in the manager's texture list (the season's
// variant of the texture atlas), builds one vertex buffer (and, except for
// leaf cards, one 32-bit index buffer) per geometry kind in the managed
// pool, and draws the instances a culling pass selected, kind by kind.
//
// Loaded on the world loader thread (buffers made under the device lock;
// when it is not had in time, by the first draw that wants them); drawn on
// the main thread inside the manager's passes.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "terrain/trees/forest.h"
#include "terrain/trees/tree_core.h"
#include "terrain/trees/tree_vertex_builder.h"

#include <atomic>
#include <cstdint>
#include <vector>

class DXArborForest;
class DXShaderEffect;
class DXTexturePack;
struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;

class DXArbor : public Arbor::CCore {
public:
    // The texture list is the manager's; the caller sets the owner.
    DXArbor(IDirect3DDevice9* device, std::vector<DXTexturePack*>* textureList);
    ~DXArbor() override;

    // Reads name + ".srt" from "Environment" and loads it at the scale; the
    // texture size divisor shrinks the textures. False (warned as "Arbor
    // Error: " and the runtime's next text) when the file is missing or
    // does not read.
    bool Load(int32_t speciesId, const char* modelName, float scale, int32_t season, int32_t textureDivisor);

    // The kind's instances of a culling pass, in the manager's effect pass.
    void DrawBranches(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances);
    void DrawFronds(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances);
    void DrawLeafCards(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances);
    void DrawLeafMeshes(DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances);
    // A material's shader values and diffuse texture; nothing for an index
    // outside the materials.
    void SetMaterial(DXShaderEffect* effect, int32_t material);
    // "g_vLodProfile" and the seven wind vectors.
    void SetModelConstants(DXShaderEffect* effect);

    // The diffuse texture name a material asks for in a season: the texture
    // atlas takes the season's variant. Empty for none.
    static void SeasonTextureName(const char* diffuse, int32_t season, YTextShort& baseName, YTextShort& extension);

    std::vector<DXTexturePack*>* textureList; // the manager's
    std::vector<int32_t> textureIndices;      // per material; -1 none
    IDirect3DDevice9* device;
    TreeDrawTable tables[4];                  // branches, fronds, leaf cards, leaf meshes
    int32_t vertexCounts[4] = {};
    IDirect3DVertexBuffer9* vertexBuffers[4] = {};
    IDirect3DIndexBuffer9* indexBuffers[4] = {}; // none for leaf cards
    YBoundingVolume bounds;
    DXArborForest* owner = nullptr;
    YTextShort name;
    int32_t species = 0;
    // A kind's buffers were not made for want of the device lock: the next
    // draw builds them all again.
    std::atomic<bool> buffersWaiting{false};

private:
    void FindTextures(int32_t season, int32_t textureDivisor);
    void BuildBuffers();
    // The kind's buffers from its data (device calls; none natively).
    void CreateKindBuffers(TreeGeometryKind kind, const TreeKindData& data);
    void ReleaseBuffers();
    void DrawKind(TreeGeometryKind kind, DXShaderEffect* effect, const std::vector<Arbor::SInstanceLod>& instances);
};
