#include "entities/models/character_assets.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/character_texture_list.h"
#include "render/textures/texture_pack.h"

#include <memory>

CharacterMesh::~CharacterMesh() = default;

CharacterAssets::CharacterAssets()
    : meshLoader(LoadCharacterMeshFromPack),
      textureLoader([this](const char* name) -> std::unique_ptr<DXTexturePack> {
          auto set = std::make_unique<DXTexturePack>();
          if (!set->LoadFromPack(YTextShort(name).c_str(), "Texture", ".dds", device, true, -1, -1,
                                 TexturePoolManaged))
              return nullptr;
          return set;
      })
{
}

CharacterAssets::~CharacterAssets() = default;

int32_t CharacterAssets::FindMesh(const YTextShort& name, int32_t textureNumber, bool tween,
                                  bool warnIfMissing)
{
    YScopedLock hold(m_lock);
    for (size_t i = 0; i < m_meshes.size(); ++i) {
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
    if (!meshLoader)
        return false;
    CharacterMeshRequest request;
    request.name = name;
    request.textureNumber = textureNumber;
    request.tween = tween;
    request.warnIfMissing = warnIfMissing;
    std::unique_ptr<CharacterMesh> mesh = meshLoader(*this, request);
    if (mesh == nullptr)
        return false;
    m_meshes.push_back(std::move(mesh));
    return true;
}

int32_t CharacterAssets::FindTextureSet(const char* name)
{
    YScopedLock hold(m_lock);
    for (size_t i = 0; i < m_textureSets.size(); ++i) {
        if (TextEqualsNoCase(m_textureSets[i]->name.c_str(), YTextShort(name).c_str()))
            return static_cast<int32_t>(i);
    }
    if (!LoadTextureSet(name))
        return -1;
    return static_cast<int32_t>(m_textureSets.size()) - 1;
}

bool CharacterAssets::LoadTextureSet(const char* name)
{
    YScopedLock hold(m_lock);
    if (!textureLoader || name == nullptr)
        return false;
    std::unique_ptr<DXTexturePack> set = textureLoader(name);
    if (set == nullptr)
        return false;
    m_textureSets.push_back(std::move(set));
    return true;
}

const CharacterMesh* CharacterAssets::Mesh(int32_t index) const
{
    YScopedLock hold(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_meshes.size()))
        return nullptr;
    return m_meshes[static_cast<size_t>(index)].get();
}

DXTexturePack* CharacterAssets::TextureSet(int32_t index) const
{
    YScopedLock hold(m_lock);
    if (index < 0 || index >= static_cast<int32_t>(m_textureSets.size()))
        return nullptr;
    return m_textureSets[static_cast<size_t>(index)].get();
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

int32_t CharacterAssets::AddMesh(std::unique_ptr<CharacterMesh> mesh)
{
    YScopedLock hold(m_lock);
    m_meshes.push_back(std::move(mesh));
    return static_cast<int32_t>(m_meshes.size()) - 1;
}

int32_t CharacterAssets::AddTextureSet(std::unique_ptr<DXTexturePack> set)
{
    YScopedLock hold(m_lock);
    m_textureSets.push_back(std::move(set));
    return static_cast<int32_t>(m_textureSets.size()) - 1;
}

std::unique_ptr<CharacterMesh> LoadCharacterMeshFromPack(CharacterAssets& assets,
                                                         const CharacterMeshRequest& request)
{
    if (!IsPlainName(request.name.c_str()))
        return nullptr;
    std::unique_ptr<YPacker> pack(OpenPack("Character"));
    YTextShort entry = request.name;
    if (request.tween)
        entry.Append("_0");
    entry.Append(".char");
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (pack == nullptr || pack->Load(entry.c_str(), data, size) != PackErrorNone || data == nullptr) {
        if (request.warnIfMissing)
            ReportWarning(YTextLong("Error Reading File: ") + entry.c_str());
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> owned(data);
    CharMeshFile file;
    const char* failedStep = nullptr;
    if (!ReadCharMesh(owned.get(), size, file, failedStep)) {
        ReportWarning(YTextLong(failedStep != nullptr ? failedStep : "Error Reading File: ") + entry.c_str());
        return nullptr;
    }
    auto mesh = std::make_unique<CharacterMesh>();
    mesh->name = request.name;
    mesh->parts = file.parts;
    mesh->tween = request.tween ? 1 : 0;
    owned.reset();

    if (request.textureNumber == -1)
        return mesh;
    YTextShort listName = request.name + ".ctexts";
    if (pack->Load(listName.c_str(), data, size) != PackErrorNone || data == nullptr)
        return mesh;
    owned.reset(data);
    YTextShort baseName;
    if (ReadCharacterTextureList(owned.get(), size, listName.c_str(), baseName)) {
        const YTextShort colour = CharacterTextureName(baseName.c_str(), request.textureNumber);
        mesh->textures[0] = assets.FindTextureSet(colour.c_str());
        mesh->mask = assets.FindTextureSet((colour + "_mask").c_str());
    }
    return mesh;
}
