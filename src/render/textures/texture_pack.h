// A texture set: one Direct3D texture and everything needed to create it
// again (its image's name, extension and where it is read from; size, mip
// levels, memory pool, cube map or render target), so that it can be
// reloaded after a change of settings or a device reset.
//
// Threads: a set belongs to one thread at a time (the loader threads make
// their own). Loading reads the image outside the device lock and holds the
// lock only around the device calls (release and creation). A load that
// does not have the lock in time keeps what it read and succeeds without a
// texture: the set waits, and the main thread makes its texture at a later
// frame (CreateWaitingTextures).
#pragma once

#include "core/text.h"
#include "render/textures/texture_size.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;

// Direct3D memory pools a set is created in.
constexpr uint32_t TexturePoolDefault = 0;
constexpr uint32_t TexturePoolManaged = 1;
constexpr uint32_t TexturePoolScratch = 3;

// What a load read before touching the device: the pack entry's bytes, or
// the path of a plain file, with the size and level count to create.
struct TextureSource {
    bool found = false;
    bool fromFile = false;
    std::vector<uint8_t> data;
    YTextShort path;
    TextureCreationSize size;
    uint32_t levels = 1;
};

class DXTexturePack {
public:
    DXTexturePack();
    // Releases every texture.
    ~DXTexturePack();
    DXTexturePack(const DXTexturePack&) = delete;
    DXTexturePack& operator=(const DXTexturePack&) = delete;

    // From a resource pack; full mip chain or one level. Folder prefix and
    // cube flag stay as they are.
    bool LoadFromPack(const char* name, const char* pack, const char* extension,
                      IDirect3DDevice9* device, bool fullMipChain, int32_t width, int32_t height,
                      uint32_t pool);
    // A cube map from a resource pack at the image's size, one level.
    bool LoadCubeFromPack(const char* name, const char* pack, const char* extension,
                          IDirect3DDevice9* device);
    // From the loose-file folder pack "Base\\" + folder, scratch pool, one
    // level.
    bool LoadFromFolder(const char* name, const char* folder, const char* extension,
                        IDirect3DDevice9* device, int32_t width, int32_t height);
    // The plain file prefix + name + extension, managed pool, one level.
    bool LoadFromFile(const char* name, const char* prefix, const char* extension,
                      IDirect3DDevice9* device);

    // (Re)create the texture from the stored fields: Load reads a resource
    // pack (or a plain file when the pack name is empty), LoadFiles the
    // folder pack named by the pack-name field (no cube maps). Any previous
    // texture is released first, so a failed reload leaves the set empty.
    bool Load();
    bool LoadFiles();

    // Releases every texture and empties the list.
    void ReleaseTextures();
    // The texture at the current index; null when there is none. No
    // reference is added.
    IDirect3DBaseTexture9* GetCurrentTexture() const;
    // The load did not have the device lock in time: the texture comes at a
    // later frame.
    bool Waiting() const;

    // What Load (folderPack false) or LoadFiles (true) reads: the entry or
    // file, and the size the rule works out from it. No device needed.
    void ReadSource(bool folderPack, TextureSource& source) const;

    YTextShort name;          // without extension; the lookups compare it
    YTextShort extension;     // with its dot
    YTextShort folderPrefix;  // plain files only
    YTextShort packName;      // empty: a plain file
    std::vector<IDirect3DBaseTexture9*> textures; // one reference each
    uint32_t mipLevels = 1;   // 1 one level, 0 the full chain
    int32_t height = TextureSizeOfImage;
    int32_t width = TextureSizeOfImage;
    IDirect3DDevice9* device = nullptr; // not owned
    bool cube = false;
    bool renderTarget = false;
    uint32_t pool = TexturePoolManaged;
    uint32_t currentIndex = 0;
    bool allowMipLevels = true; // off: one level whatever mipLevels says
    uint32_t sizeDivisor = 1;
    // The frame stamp of the set's last use by a draw.
    uint32_t useStamp = 0;

private:
    friend void CreateWaitingTextures();
    // Joins the waiting sets with what the load read (again: the newer
    // read); StopWaiting leaves them.
    void WaitForDevice(const TextureSource& source);
    void StopWaiting();
    // The stored extension passes the check, else "Incompatible Format: "
    // is reported.
    bool CheckExtension() const;
    bool LoadFrom(bool folderPack);
    // The device half (platform): under the device lock, releases the old
    // texture and creates the new one. False when nothing was created; true
    // without a texture when the set waits for the lock.
    bool CreateTextures(const TextureSource& source);

    // What a waiting set read; under the waiting sets' lock.
    std::unique_ptr<TextureSource> waitingSource;
};

// Makes the texture of every waiting set, under the device lock (nothing
// when it is not had in time: they go on waiting). Main thread, at a frame
// while no loader thread uses the sets.
void CreateWaitingTextures();
// The sets that wait.
size_t WaitingTextureCount();
