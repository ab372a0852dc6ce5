/*
 * Loads skinned meshes from the character pack and tracks which one is current for drawing. A
 * plain load runs Read for the buffers and bone data, then makes the vertex declaration, looks up
 * the textures and opens the effect. The tween load runs that whole sequence for its base shape
 * first, because the tween effect, the checks on the variants and the tween declaration use what
 * it leaves in the mesh. Variants go through Read alone, plus a texture lookup when textures are
 * blended, since they only lend their vertex buffers to the base's draw.
 */
#include "render/skinned/skin_mesh.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "entities/animation/character.h"
#include "render/effects/effect_registry.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/char_mesh_device.h"
#include "render/skinned/character_texture_list.h"
#include "render/textures/texture_lookup.h"

#include <cstdio>
#include <memory>
#include <typeinfo>

namespace {

constexpr const char* kCharacterPack = "Character";

// Main thread.
DXSkinMesh* g_currentSkinMesh = nullptr;

YTextShort EntryName(const char* fileName, const char* extension)
{
    YTextShort entry(fileName);
    entry.Append(extension);
    return entry;
}

// The pack entry's bytes; null when it is missing.
std::unique_ptr<uint8_t[]> LoadEntry(YPacker& pack, const char* entry, uint32_t& size)
{
    uint8_t* raw = nullptr;
    size = 0;
    pack.Load(entry, raw, size);
    // The array is owned from here on and freed with delete[]; callers test the pointer, not the
    // size, to detect a missing entry.
    return std::unique_ptr<uint8_t[]>(raw);
}

int32_t CharacterTextureIndex(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name,
                              int32_t textureQuality, int32_t textureFlag)
{
    // A quality of 0 or -2 is passed as 1, while 3 stays 3; the clamp precedes the cast because a
    // negative value would become a huge unsigned one.
    return GetTextureIndexPack(device, list, name, "Texture", ".dds", true, false,
                               static_cast<uint32_t>(textureQuality > 0 ? textureQuality : 1), textureFlag != 0);
}

} // namespace

DXSkinMesh::DXSkinMesh(IDirect3DDevice9* device_, DXRenderer* renderer_) : DXMesh(device_), renderer(renderer_) {}

DXSkinMesh::~DXSkinMesh()
{
    // A destroyed mesh must not stay current, or SetCurrentSkinMesh would use typeid and EndUse on
    // a dead object. EndUse is not called here.
    if (g_currentSkinMesh == this)
        g_currentSkinMesh = nullptr;
}

bool DXSkinMesh::Read(const uint8_t* data, size_t size, const char* fileName, YTextShort& effectName,
                      std::vector<CharMeshVertexElement>& elementsRead)
{
    CharMeshFile file;
    const char* step = nullptr;
    IDirect3DVertexBuffer9* newVertices = nullptr;
    IDirect3DIndexBuffer9* newIndices = nullptr;
    // Both steps work on locals, so a failure leaves the mesh's present buffers and fields as they
    // were. Buffers are made only after the parse succeeded.
    if (!ReadCharMesh(data, size, file, step) || !CreateCharMeshBuffers(device, file, newVertices, newIndices, step)) {
        ReportError(nullptr, YTextLong(step != nullptr ? step : "Error Reading Version Number: ") + fileName);
        return false;
    }
    ReleaseCharMeshBuffers(vertexBuffer, indexBuffer);
    vertexBuffer = newVertices;
    indexBuffer = newIndices;
    meshType = file.meshType;
    parts = file.parts;
    boneIds = file.boneIds;
    bonesPerVertex = file.bonesPerVertex;
    bounds = file.bounds;
    vertexCount = file.vertexCount;
    vertexStride = file.stride;
    faceCount = file.faceCount;
    effectName = file.effectName;
    elementsRead = file.elements;
    return true;
}

bool DXSkinMesh::Load(const YSplitPath& path, int32_t textureNumber, std::vector<DXTexturePack*>& textureList,
                      bool warnIfMissing, int32_t textureQuality, int32_t textureFlag)
{
    // Set before the entry is looked for, so a failed load still changes the name.
    name = path.fileName;
    const YTextShort entry = EntryName(path.fileName, path.extension);
    std::unique_ptr<YPacker> pack(OpenPack(kCharacterPack));
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = pack ? LoadEntry(*pack, entry.c_str(), size) : nullptr;
    if (data == nullptr) {
        if (warnIfMissing)
            ReportWarning(YTextLong("Error Reading File: ") + entry.c_str());
        return false;
    }
    YTextShort effectName;
    std::vector<CharMeshVertexElement> read;
    if (!Read(data.get(), size, entry.c_str(), effectName, read))
        return false;
    data.reset();

    FixUpVertexElements(read);
    elements = read;
    ReleaseCharMeshDeclaration(vertexDeclaration);
    vertexDeclaration = CreateCharMeshDeclaration(device, elements);

    LoadCharacterTextureList(*this, path, textureNumber, textureList, pack.get(), textureQuality, textureFlag);

    // When the file names no effect, one from an earlier load stays in place.
    if (!effectName.IsEmpty()) {
        YTextShort effectFile(effectName.c_str());
        effectFile.Append(".fx");
        YTextShort bones;
        bones.AppendInt(static_cast<int32_t>(bonesPerVertex));
        // The null pair ends the list. The macro points into bones, which therefore has to live
        // until OpenEffect returns.
        const DXShaderMacro macros[] = {{"BONE_NUMBER", bones.c_str()}, {nullptr, nullptr}};
        // Starts null, so if OpenEffect stores nothing the mesh ends up without an effect and Draw
        // returns early.
        DXShaderEffect* opened = nullptr;
        OpenEffect(&opened, effectFile.c_str(), device, "geometry", macros);
        if (effect != nullptr)
            ReleaseEffectRef(effect);
        effect = opened;
    }
    return true;
}

bool LoadCharacterTextureList(DXSkinMesh& mesh, const YSplitPath& path, int32_t textureNumber,
                              std::vector<DXTexturePack*>& textureList, YPacker* pack, int32_t textureQuality,
                              int32_t textureFlag)
{
    if (textureNumber == -1)
        return false;
    const YTextShort entry = EntryName(path.fileName, ".ctexts");
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = pack != nullptr ? LoadEntry(*pack, entry.c_str(), size) : nullptr;
    YTextShort baseName;
    // A missing or unreadable list leaves both texture indices as they were, and the function
    // still returns true.
    if (data != nullptr && ReadCharacterTextureList(data.get(), size, entry.c_str(), baseName)) {
        const YTextShort colour = CharacterTextureName(baseName.c_str(), textureNumber);
        YTextShort maskName(colour.c_str());
        maskName.Append("_mask");
        mesh.SetTextureIndex(
            CharacterTextureIndex(mesh.device, textureList, colour.c_str(), textureQuality, textureFlag));
        mesh.maskTextureIndex =
            CharacterTextureIndex(mesh.device, textureList, maskName.c_str(), textureQuality, textureFlag);
    }
    return true;
}

void DXSkinMesh::BuildBoneMap(std::vector<int32_t>& map, const Character& character)
{
    BuildSkinBoneMap(map, boneIds, character.boneIds);
}

void SetCurrentSkinMesh(DXSkinMesh* mesh)
{
    if (mesh == nullptr) {
        if (g_currentSkinMesh != nullptr)
            g_currentSkinMesh->EndUse();
        g_currentSkinMesh = nullptr;
        return;
    }
    // typeid compares the dynamic class, so a tween mesh does not count as a plain one. The
    // recorded mesh stays the first of its class: with plain A, plain B, then tween T, A has its
    // declaration applied, B gets ContinueUse, and T causes EndUse on A, not on B.
    if (g_currentSkinMesh != nullptr && typeid(*g_currentSkinMesh) == typeid(*mesh)) {
        mesh->ContinueUse();
        return;
    }
    if (g_currentSkinMesh != nullptr)
        g_currentSkinMesh->EndUse();
    g_currentSkinMesh = mesh;
    mesh->ApplyVertexDeclaration();
}

DXSkinMesh* CurrentSkinMesh() { return g_currentSkinMesh; }

DXSkinTweenMesh::DXSkinTweenMesh(IDirect3DDevice9* device_, DXRenderer* renderer_, bool textureBlend_)
    : DXSkinMesh(device_, renderer_), textureBlend(textureBlend_)
{
}

DXSkinTweenMesh::~DXSkinTweenMesh()
{
    ReleaseCharMeshDeclaration(tweenDeclaration);
    for (int32_t k = 0; k < TweenShapeCount; ++k) {
        // The base slot holds this object itself; deleting it here would run the destructor again.
        if (k != TweenBaseShape)
            delete shapes[k];
        shapes[k] = nullptr;
    }
    if (tweenEffect != nullptr)
        ReleaseEffectRef(tweenEffect);
    tweenEffect = nullptr;
}

void DXSkinTweenMesh::GetTextureIds(int32_t* out, int32_t count) const
{
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < count && i < TweenShapeCount; ++i)
        out[i] = shapes[i] != nullptr ? shapes[i]->TextureIndex() : -1;
}

bool DXSkinTweenMesh::Load(const YSplitPath& path, int32_t textureNumber, std::vector<DXTexturePack*>& textureList,
                           bool warnIfMissing, int32_t textureQuality, int32_t textureFlag)
{
    YSplitPath basePath = path;
    // For "body" the base is loaded as "body_0"; the extension is left empty because the base Load
    // appends it. snprintf cuts the name to fit the field and terminates it.
    const YTextShort baseFile = TweenShapeFileName(path.fileName, TweenBaseShape, "");
    std::snprintf(basePath.fileName, sizeof(basePath.fileName), "%s", baseFile.c_str());
    if (!DXSkinMesh::Load(basePath, textureNumber, textureList, warnIfMissing, textureQuality, textureFlag))
        return false;
    // The base load stored the "_0" name; this puts back the one that was asked for.
    name = path.fileName;

    YTextShort bones;
    bones.AppendInt(static_cast<int32_t>(bonesPerVertex));
    const DXShaderMacro blendMacros[] = {{"BONE_NUMBER", bones.c_str()}, {"TEXTURE_BLEND", "1"}, {nullptr, nullptr}};
    const DXShaderMacro plainMacros[] = {{"BONE_NUMBER", bones.c_str()}, {nullptr, nullptr}};
    // Needs the effect opened by the base load: "Skin.fx" gives "SkinTween.fx", and no effect
    // gives "Tween.fx".
    const YTextShort tweenFile = TweenEffectFileName(effect != nullptr ? effect->fileName.c_str() : "");
    if (tweenEffect != nullptr)
        ReleaseEffectRef(tweenEffect);
    tweenEffect = nullptr;
    OpenEffect(&tweenEffect, tweenFile.c_str(), device, "geometry", textureBlend ? blendMacros : plainMacros);

    std::unique_ptr<YPacker> pack(OpenPack(kCharacterPack));
    for (int32_t k = 0; k < TweenShapeCount; ++k) {
        if (k == TweenBaseShape) {
            shapes[k] = this;
            continue;
        }
        // Variants of an earlier load go first, so an entry missing this time ends as null and not
        // as a stale shape.
        delete shapes[k];
        shapes[k] = nullptr;
        const YTextShort shapeFile = TweenShapeFileName(path.fileName, k, "");
        const YTextShort entry = EntryName(shapeFile.c_str(), path.extension);
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data = pack ? LoadEntry(*pack, entry.c_str(), size) : nullptr;
        // A missing variant is skipped without a warning; ChooseTweenShapes puts the base in its
        // place.
        if (data == nullptr)
            continue;
        std::unique_ptr<DXSkinMesh> shape(new DXSkinMesh(device, renderer));
        YTextShort unusedEffect;
        std::vector<CharMeshVertexElement> unusedElements;
        // A broken variant is reported by Read but does not fail the load: the unique_ptr frees it
        // and its slot stays null.
        if (!shape->Read(data.get(), size, entry.c_str(), unusedEffect, unusedElements))
            continue;
        // The variants share the base's vertex order; one that does not
        // match would be read past its end.
        if (shape->vertexCount != vertexCount || shape->vertexStride != vertexStride)
            continue;
        shape->name = shapeFile.c_str();
        if (textureBlend) {
            YSplitPath shapePath = path;
            std::snprintf(shapePath.fileName, sizeof(shapePath.fileName), "%s", shapeFile.c_str());
            LoadCharacterTextureList(*shape, shapePath, textureNumber, textureList, pack.get(), textureQuality,
                                     textureFlag);
        }
        shapes[k] = shape.release();
    }

    ReleaseCharMeshDeclaration(tweenDeclaration);
    tweenDeclaration = CreateCharMeshDeclaration(device, BuildTweenDeclaration(elements));
    return true;
}
