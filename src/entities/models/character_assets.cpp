/*
 * Owns the character meshes and texture sets in two growing lists and hands out indexes into them.
 * A find searches by name without regard to case and loads on a miss, through a replaceable loader
 * or from the packs. One lock guards both lists, and a find keeps it while it calls the load
 * method, which takes it again, so the lock has to allow re-entry by the same thread.
 */
#include "entities/models/character_assets.h"

#include "core/game_options.h"
#include "core/time/frame_timer.h"
#include "render/skinned/skin_mesh.h"
#include "render/textures/texture_pack.h"
#include "world/world_init.h"

#include <memory>

CharacterAssets::CharacterAssets() = default;

// The lists hold raw pointers released from unique_ptr, so this is where they are freed. Pointers
// handed out by Mesh, TextureSet and CopyTables end here as well.
CharacterAssets::~CharacterAssets()
{
    for (DXSkinMesh* mesh : m_meshes)
        delete mesh;
    for (DXTexturePack* set : m_textureSets)
        delete set;
}

int32_t CharacterAssets::FindMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing)
{
    // Held from the search through the load: two threads asking for the same name cannot both load
    // it, and the new mesh is still the last entry when its index is worked out.
    YScopedLock hold(m_lock);
    for (size_t i = 0; i < m_meshes.size(); ++i) {
        // A name match is enough: textureNumber and tween matter only for the call that loads the
        // mesh.
        if (TextEqualsNoCase(m_meshes[i]->name.c_str(), name.c_str()))
            return static_cast<int32_t>(i);
    }
    if (!LoadMesh(name, textureNumber, tween, warnIfMissing))
        return -1;
    return static_cast<int32_t>(m_meshes.size()) - 1;
}

bool CharacterAssets::LoadMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing)
{
    YScopedLock hold(m_lock);
    CharacterMeshRequest request;
    request.name = name;
    request.textureNumber = textureNumber;
    request.tween = tween;
    request.warnIfMissing = warnIfMissing;
    std::unique_ptr<DXSkinMesh> mesh = meshLoader ? meshLoader(request) : LoadMeshFromPack(request);
    if (mesh == nullptr)
        return false;
    m_meshes.push_back(mesh.release());
    return true;
}

int32_t CharacterAssets::FindTextureSet(const char* name)
{
    if (name == nullptr)
        return -1;
    YScopedLock hold(m_lock);
    // Shortened the same way as in LoadTextureSetFromPack, so a name too long for YTextShort is
    // searched under the form it is loaded by.
    const YTextShort wanted(name);
    for (size_t i = 0; i < m_textureSets.size(); ++i) {
        if (TextEqualsNoCase(m_textureSets[i]->name.c_str(), wanted.c_str()))
            return static_cast<int32_t>(i);
    }
    if (!LoadTextureSet(name))
        return -1;
    return static_cast<int32_t>(m_textureSets.size()) - 1;
}

bool CharacterAssets::LoadTextureSet(const char* name)
{
    if (name == nullptr)
        return false;
    YScopedLock hold(m_lock);
    std::unique_ptr<DXTexturePack> set = textureLoader ? textureLoader(name) : LoadTextureSetFromPack(name);
    if (set == nullptr)
        return false;
    set->useStamp = frameTimer != nullptr ? frameTimer->totalMilliseconds : 0;
    m_textureSets.push_back(set.release());
    return true;
}

DXSkinMesh* CharacterAssets::Mesh(int32_t index) const
{
    YScopedLock hold(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_meshes.size()))
        return nullptr;
    return m_meshes[static_cast<size_t>(index)];
}

DXTexturePack* CharacterAssets::TextureSet(int32_t index) const
{
    YScopedLock hold(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_textureSets.size()))
        return nullptr;
    return m_textureSets[static_cast<size_t>(index)];
}

int32_t CharacterAssets::MeshCount() const
{
    YScopedLock hold(m_lock);
    return static_cast<int32_t>(m_meshes.size());
}

int32_t CharacterAssets::TextureSetCount() const
{
    YScopedLock hold(m_lock);
    return static_cast<int32_t>(m_textureSets.size());
}

// Copies both lists under one lock so that they fit together. The objects stay owned here and must
// not be deleted through the copies.
void CharacterAssets::CopyTables(std::vector<DXSkinMesh*>& meshes, std::vector<DXTexturePack*>& textureSets) const
{
    YScopedLock hold(m_lock);
    meshes.assign(m_meshes.begin(), m_meshes.end());
    textureSets.assign(m_textureSets.begin(), m_textureSets.end());
}

// mesh must not be null, since FindMesh reads the name of the entries it passes. No name check is
// made: of two meshes with one name FindMesh gives the earlier.
int32_t CharacterAssets::AddMesh(std::unique_ptr<DXSkinMesh> mesh)
{
    YScopedLock hold(m_lock);
    m_meshes.push_back(mesh.release());
    return static_cast<int32_t>(m_meshes.size()) - 1;
}

int32_t CharacterAssets::AddTextureSet(std::unique_ptr<DXTexturePack> set)
{
    YScopedLock hold(m_lock);
    m_textureSets.push_back(set.release());
    return static_cast<int32_t>(m_textureSets.size()) - 1;
}

int32_t CharacterAssets::TextureQuality() const
{
    // Without options the defaults of a fresh GameOptions apply.
    return TextureQualityLevel(options != nullptr ? options->textureDetail : GameOptions().textureDetail);
}

int32_t CharacterAssets::TextureFlag() const
{
    const int32_t filter = options != nullptr ? options->textureFilter : GameOptions().textureFilter;
    return filter != 0 ? 1 : 0;
}

std::unique_ptr<DXSkinMesh> CharacterAssets::LoadMeshFromPack(const CharacterMeshRequest& request)
{
    // Mesh names come from description files and the server's class names.
    if (!IsPlainName(request.name.c_str()))
        return nullptr;
    YTextLong pathText("World\\Actors\\Models\\");
    pathText.Append(request.name.c_str());
    pathText.Append(".char");
    YSplitPath path;
    SplitPath(pathText.c_str(), path);
    // A tween mesh's shapes carry their own textures, blended by its effect.
    std::unique_ptr<DXSkinMesh> mesh(request.tween ? new DXSkinTweenMesh(device, renderer, true)
                                                   : new DXSkinMesh(device, renderer));
    // Gets the texture set list itself, so the caller has to hold the lock, as LoadMesh does. On
    // failure the unique_ptr frees the half-built mesh.
    if (!mesh->Load(path, request.textureNumber, m_textureSets, request.warnIfMissing, TextureQuality(),
                    TextureFlag()))
        return nullptr;
    return mesh;
}

std::unique_ptr<DXTexturePack> CharacterAssets::LoadTextureSetFromPack(const char* name)
{
    auto set = std::make_unique<DXTexturePack>();
    if (!set->LoadFromPack(YTextShort(name).c_str(), "Texture", ".dds", device, true, TextureSizeOfImage,
                           TextureSizeOfImage, TexturePoolManaged))
        return nullptr;
    return set;
}
