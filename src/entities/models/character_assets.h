// The world's two shared tables for character drawing: the character meshes
// (skinned meshes, one per mesh file, found by name, loaded on first use)
// and the character texture sets. Models refer to both by index; the
// character draw takes both lists as they are. Entries are never removed
// while the world lives; the table deletes them.
//
// Any thread: the spawn and inventory handlers (reader threads, engine lock
// held), the main thread and the world loader thread (without the engine
// lock) all look up and append. Both tables are guarded by one lock, taken
// after the engine lock and before the device lock (texture creation takes
// it inside the texture code). The lock is re-entrant: loading a mesh looks
// up its texture sets while holding it. The draw does not hold it: it works
// from a copy of both lists (CopyTables), whose entries stay where they are.
#pragma once

#include "core/critical_section.h"
#include "core/text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DXRenderer;
class DXSkinMesh;
class DXTexturePack;
class GameOptions;
class YFrameTimer;
struct IDirect3DDevice9;

struct CharacterMeshRequest {
    YTextShort name;
    int32_t textureNumber = -1;  // -1: no texture list
    bool tween = false;
    bool warnIfMissing = true;
};

class CharacterAssets {
public:
    CharacterAssets();
    ~CharacterAssets();
    CharacterAssets(const CharacterAssets&) = delete;
    CharacterAssets& operator=(const CharacterAssets&) = delete;

    // Index of the mesh of that name (without regard to case), else loaded
    // and appended; -1 when it cannot be loaded.
    int32_t FindMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing);
    // "World\\Actors\\Models\\" + name + ".char" into a DXSkinTweenMesh
    // (tween) or a DXSkinMesh, its texture sets into the texture-set table.
    bool LoadMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing);
    // The same for texture sets (pack "Texture", ".dds"); a loaded set gets
    // the frame timer's stamp.
    int32_t FindTextureSet(const char* name);
    bool LoadTextureSet(const char* name);

    // The entry at an index; null outside the table. The entry itself stays
    // where it is for the table's life.
    DXSkinMesh* Mesh(int32_t index) const;
    DXTexturePack* TextureSet(int32_t index) const;
    int32_t MeshCount() const;
    int32_t TextureSetCount() const;
    // Both lists as they are now, into the caller's vectors (their storage
    // is reused). For the draw, which must not hold the lock.
    void CopyTables(std::vector<DXSkinMesh*>& meshes, std::vector<DXTexturePack*>& textureSets) const;
    // Takes an entry (the loaders' last step); its index.
    int32_t AddMesh(std::unique_ptr<DXSkinMesh> mesh);
    int32_t AddTextureSet(std::unique_ptr<DXTexturePack> set);

    // Texture quality (4, 2 or 1) and flag for the mesh loads.
    int32_t TextureQuality() const;
    int32_t TextureFlag() const;

    // Tests replace the loads: null is a failed load. Empty: the pack loads.
    std::function<std::unique_ptr<DXSkinMesh>(const CharacterMeshRequest&)> meshLoader;
    std::function<std::unique_ptr<DXTexturePack>(const char* name)> textureLoader;

    // Set by the world loader before anything loads; not owned.
    IDirect3DDevice9* device = nullptr;
    DXRenderer* renderer = nullptr;
    const GameOptions* options = nullptr;      // texture detail and filter
    const YFrameTimer* frameTimer = nullptr;   // the use stamp of new sets

private:
    std::unique_ptr<DXSkinMesh> LoadMeshFromPack(const CharacterMeshRequest& request);
    std::unique_ptr<DXTexturePack> LoadTextureSetFromPack(const char* name);

    mutable YCriticalSection m_lock;
    std::vector<DXSkinMesh*> m_meshes;          // owned
    std::vector<DXTexturePack*> m_textureSets;  // owned; skinned meshes append through GetTextureIndexPack
};
