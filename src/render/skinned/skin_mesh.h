// Meshes deformed by a character's skeleton: DXSkinMesh (one ".char" file,
// its texture list and its skinning effect) and DXSkinTweenMesh (a base
// shape blended on the device with up to three variants of it).
//
// Meshes are loaded by the character model code and drawn by the character
// draw on the main thread; the current skinned mesh is main-thread state.
#pragma once

#include "core/math/matrix4.h"
#include "core/text.h"
#include "render/meshes/mesh.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/tween_shapes.h"

#include <cstdint>
#include <vector>

class Character;
class DXRenderer;
class DXTexturePack;
class YPacker;

class DXSkinMesh : public DXMesh {
public:
    DXSkinMesh(IDirect3DDevice9* device, DXRenderer* renderer);
    ~DXSkinMesh() override;

    // Sets the mesh's vertex declaration on the device.
    virtual void ApplyVertexDeclaration();
    // Called on the current mesh when a mesh of another class becomes
    // current, and on a mesh of the class already current.
    virtual void EndUse() {}
    virtual void ContinueUse() {}
    // Loads path's file name + extension from the "Character" pack, its
    // texture list and its effect (pool "geometry", BONE_NUMBER). False when
    // the entry is missing ("Error Reading File: " as a warning with
    // warnIfMissing) or broken (its step's text).
    virtual bool Load(const YSplitPath& path, int32_t textureNumber, std::vector<DXTexturePack*>& textureList,
                      bool warnIfMissing, int32_t textureQuality, int32_t textureFlag);
    // The mesh's bones on the character's skeleton; kept while the map has
    // one entry per mesh bone.
    virtual void BuildBoneMap(std::vector<int32_t>& map, const Character& character);
    // textures[0] (textures[1] when [0] is null) as "tex", the palette's
    // first bone-count matrices as "WorldArray", tint (three floats) with
    // the mask flag; keepStates leaves the render states alone, alpha blends.
    // tween and muscle are the tween mesh's.
    virtual void Draw(const YMatrix4* palette, IDirect3DBaseTexture9* const* textures, IDirect3DBaseTexture9* mask,
                      float tween, float muscle, const float* tint, bool keepStates, bool alpha);

    // Reads a whole ".char" file into the mesh and makes its buffers; the
    // effect name and the elements as read come back. False after the
    // step's text followed by fileName was reported.
    bool Read(const uint8_t* data, size_t size, const char* fileName, YTextShort& effectName,
              std::vector<CharMeshVertexElement>& elements);

    DXRenderer* renderer;  // not owned
    YTextShort name;
    int32_t meshType = 0;
    std::vector<int32_t> parts;
    uint32_t bonesPerVertex = 0;
    int32_t maskTextureIndex = -1;
    std::vector<int32_t> boneIds;
    // Kept for the tween declaration (the elements after the fix-up).
    std::vector<CharMeshVertexElement> elements;
};

// Reads path's file name + ".ctexts" from pack: its first line + the
// texture number in two digits names the colour set, + "_mask" the mask
// set (pack "Texture", ".dds"). False only for texture number -1.
bool LoadCharacterTextureList(DXSkinMesh& mesh, const YSplitPath& path, int32_t textureNumber,
                              std::vector<DXTexturePack*>& textureList, YPacker* pack,
                              int32_t textureQuality, int32_t textureFlag);

// The mesh whose class's declaration the device holds; none, or a mesh:
// EndUse on the old one when the class changes (or with none), ContinueUse
// on a mesh of the class already current, ApplyVertexDeclaration when one
// becomes current.
void SetCurrentSkinMesh(DXSkinMesh* mesh);
DXSkinMesh* CurrentSkinMesh();

class DXSkinTweenMesh : public DXSkinMesh {
public:
    // Shapes cleared; textureBlend: each shape has its own texture.
    DXSkinTweenMesh(IDirect3DDevice9* device, DXRenderer* renderer, bool textureBlend);
    ~DXSkinTweenMesh() override;

    // The texture on the base effect and on the tween effect.
    void SetTexture(const char* handle, IDirect3DBaseTexture9* texture) override;
    // out[i] = shape i's texture index (-1 without it) for i below count
    // and 4.
    void GetTextureIds(int32_t* out, int32_t count) const override;
    void ApplyVertexDeclaration() override;
    // The base from name + "_0", the variants from name + "_1", "_2" and
    // "_3" (missing ones left out), the tween effect and declaration.
    bool Load(const YSplitPath& path, int32_t textureNumber, std::vector<DXTexturePack*>& textureList,
              bool warnIfMissing, int32_t textureQuality, int32_t textureFlag) override;
    void Draw(const YMatrix4* palette, IDirect3DBaseTexture9* const* textures, IDirect3DBaseTexture9* mask,
              float tween, float muscle, const float* tint, bool keepStates, bool alpha) override;

    // [1] is the mesh itself; the others owned, null when missing.
    DXSkinMesh* shapes[TweenShapeCount] = {};
    DXShaderEffect* tweenEffect = nullptr;
    IDirect3DVertexDeclaration9* tweenDeclaration = nullptr;
    bool textureBlend = false;
};
