// The world's two shared tables for character drawing: the character meshes
// (one per mesh file, found by name, loaded on first use) and the character
// texture sets. Models refer to both by index; entries are never removed
// while the world lives.
//
// Any thread: the spawn and inventory handlers (reader threads, engine lock
// held), the main thread and the world loader thread (without the engine
// lock) all look up and append. Both tables are guarded by one lock, taken
// after the engine lock and before the device lock (texture creation takes
// it inside the texture code). The lock is re-entrant: loading a mesh looks
// up its texture sets while holding it.
#pragma once

#include "core/critical_section.h"
#include "core/text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DXTexturePack;
struct IDirect3DDevice9;

// A loaded character mesh as the model code sees it. The device layer's
// mesh classes derive from it.
class CharacterMesh {
public:
    virtual ~CharacterMesh();

    YTextShort name;                        // file name part, cut at 63 characters
    std::vector<int32_t> parts;             // the body parts it belongs to / covers
    int32_t textures[4] = {-1, -1, -1, -1}; // texture-set indices (colour first)
    int32_t mask = -1;                      // mask texture set
    uint8_t tween = 0;
};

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
    bool LoadMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing);
    // The same for texture sets (pack "Texture", ".dds").
    int32_t FindTextureSet(const char* name);
    bool LoadTextureSet(const char* name);

    // The entry at an index; null outside the table. The entry itself stays
    // where it is for the table's life.
    const CharacterMesh* Mesh(int32_t index) const;
    DXTexturePack* TextureSet(int32_t index) const;
    int32_t MeshCount() const;
    int32_t TextureSetCount() const;
    // Appends a loaded entry (the loaders' last step); its index.
    int32_t AddMesh(std::unique_ptr<CharacterMesh> mesh);
    int32_t AddTextureSet(std::unique_ptr<DXTexturePack> set);

    // Loads one mesh; the default reads ".char" and ".ctexts" from the
    // "Character" pack (LoadCharacterMeshFromPack). Null on failure.
    std::function<std::unique_ptr<CharacterMesh>(CharacterAssets&, const CharacterMeshRequest&)> meshLoader;
    // Loads one texture set; the default loads it from the "Texture" pack
    // on device. Null on failure.
    std::function<std::unique_ptr<DXTexturePack>(const char* name)> textureLoader;
    IDirect3DDevice9* device = nullptr;  // not owned

private:
    mutable YCriticalSection m_lock;
    std::vector<std::unique_ptr<CharacterMesh>> m_meshes;
    std::vector<std::unique_ptr<DXTexturePack>> m_textureSets;
};

// The default mesh loader: the entry name + ".char" (name + "_0.char" for
// the base shape of a tween mesh) of the pack "Character", its part list,
// and with a texture number its texture list name + ".ctexts": the first
// line + the number in two digits names the colour set, + "_mask" the mask
// set. A missing entry with warnIfMissing reports "Error Reading File: "
// and the entry name as a warning; a broken one its reader's step text.
std::unique_ptr<CharacterMesh> LoadCharacterMeshFromPack(CharacterAssets& assets,
                                                         const CharacterMeshRequest& request);
