/*
 * Loads a texture set in two halves. The public loaders store their arguments in the set's fields,
 * check the extension and go through LoadFrom, where ReadSource gathers the image bytes or path
 * with the size and level count, and CreateTextures does the device work. Because the fields are
 * kept, Load or LoadFiles can later repeat the work without arguments. ReadSource reports nothing
 * itself: it leaves found false and the device half decides the result.
 */
#include "render/textures/texture_pack.h"

#include "core/error_reporter.h"
#include "core/files/file.h"
#include "core/files/packer.h"
#include "render/textures/image_size.h"
#include "render/textures/texture_extension.h"

#include <memory>

namespace {

// Image files larger than this are not read for their size (the decoder
// still loads them at their own size).
constexpr int32_t kLargestSizedFile = 64 * 1024 * 1024;

// The size the image in a plain file declares; Unknown when unreadable.
ImageSize ReadFileImageSize(const char* path)
{
    ImageSize size;
    YFile file(path, YFile::ReadBinary);
    if (!file.IsOpen() || !file.Seek(0, YFileReader::SeekFromEnd))
        return size;
    int32_t length = file.Tell();
    // The position at the end of the file is its length. Empty and oversized files are turned away
    // before the buffer is allocated, and the rewind is needed because the read starts at the
    // current position.
    if (length <= 0 || length > kLargestSizedFile || !file.Seek(0, YFileReader::SeekFromStart))
        return size;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), length))
        ReadImageSize(bytes.data(), bytes.size(), size);
    return size;
}

bool PlainFileExists(const char* path)
{
    YFile file(path, YFile::ReadBinary);
    return file.IsOpen();
}

} // namespace

DXTexturePack::DXTexturePack() = default;

DXTexturePack::~DXTexturePack()
{
    // Must come before the set's memory goes: the waiting list holds a plain pointer to it, which
    // CreateWaitingTextures would otherwise follow.
    StopWaiting();
    ReleaseTextures();
}

bool DXTexturePack::LoadFromPack(const char* setName, const char* pack, const char* ext,
                                 IDirect3DDevice9* setDevice, bool fullMipChain,
                                 int32_t setWidth, int32_t setHeight, uint32_t setPool)
{
    device = setDevice;
    name = setName;
    packName = pack;
    extension = ext;
    height = setHeight;
    width = setWidth;
    pool = setPool;
    renderTarget = false;
    // Only a request: ReadSource lowers it to one level when allowMipLevels is off.
    mipLevels = fullMipChain ? 0 : 1;
    if (!CheckExtension())
        return false;
    return Load();
}

bool DXTexturePack::LoadCubeFromPack(const char* setName, const char* pack, const char* ext,
                                     IDirect3DDevice9* setDevice)
{
    device = setDevice;
    name = setName;
    packName = pack;
    extension = ext;
    width = TextureSizeOfImage;
    height = TextureSizeOfImage;
    // Stays set for later reloads, as no other loader clears it. The pool is not assigned here, so
    // a new set uses its managed default.
    cube = true;
    renderTarget = false;
    mipLevels = 1;
    if (!CheckExtension())
        return false;
    return Load();
}

bool DXTexturePack::LoadFromFolder(const char* setName, const char* folder, const char* ext,
                                   IDirect3DDevice9* setDevice, int32_t setWidth,
                                   int32_t setHeight)
{
    device = setDevice;
    name = setName;
    packName = folder;
    extension = ext;
    height = setHeight;
    width = setWidth;
    pool = TexturePoolScratch;
    renderTarget = false;
    mipLevels = 1;
    if (!CheckExtension())
        return false;
    // The pack-name field now holds a folder, so a reload must use LoadFiles too; Load would open
    // that name as a resource pack.
    return LoadFiles();
}

bool DXTexturePack::LoadFromFile(const char* setName, const char* prefix, const char* ext,
                                 IDirect3DDevice9* setDevice)
{
    device = setDevice;
    name = setName;
    extension = ext;
    // The pack name is left alone here, and Load reads a plain file only while that field is
    // empty.
    folderPrefix = prefix;
    width = TextureSizeOfImage;
    height = TextureSizeOfImage;
    pool = TexturePoolManaged;
    renderTarget = false;
    mipLevels = 1;
    if (!CheckExtension())
        return false;
    return Load();
}

bool DXTexturePack::Load() { return LoadFrom(false); }

bool DXTexturePack::LoadFiles() { return LoadFrom(true); }

bool DXTexturePack::LoadFrom(bool folderPack)
{
    TextureSource source;
    // A render target has no image to read; its source stays not found, which the device half does
    // not check for such a set.
    if (!renderTarget)
        ReadSource(folderPack, source);
    return CreateTextures(source);
}

void DXTexturePack::ReadSource(bool folderPack, TextureSource& source) const
{
    // Clears whatever the caller passed in, so each early return below leaves found false.
    source = TextureSource();
    source.levels = allowMipLevels ? mipLevels : 1;
    YTextShort fileName = name + extension.c_str();
    bool needsImage = TextureSizeNeedsImage(width, height, sizeDivisor);

    if (folderPack || !packName.IsEmpty()) {
        std::unique_ptr<YPacker> packer(folderPack ? OpenFolderPack(packName)
                                                   : OpenPack(packName));
        if (packer == nullptr)
            return;
        uint8_t* data = nullptr;
        uint32_t size = 0;
        // The packer hands back an array that this method must free with delete[]; the bytes are
        // copied first because a waiting set keeps its source beyond this call.
        packer->Load(fileName, data, size);
        if (data == nullptr)
            return;
        source.data.assign(data, data + size);
        delete[] data;
        // Stays Unknown when the header is not needed or not recognised. The size rule then leaves
        // a side of -1 alone and the entry still counts as found.
        ImageSize image;
        if (needsImage)
            ReadImageSize(source.data.data(), source.data.size(), image);
        source.size = WorkOutTextureSize(width, height, sizeDivisor, &image);
        source.found = true;
        return;
    }

    // Set before the existence check, so a missing file is still marked as a plain file, for which
    // the device half reports no creation error.
    source.fromFile = true;
    source.path = folderPrefix + fileName.c_str();
    if (!PlainFileExists(source.path))
        return;
    ImageSize image;
    if (needsImage)
        image = ReadFileImageSize(source.path);
    source.size = WorkOutTextureSize(width, height, sizeDivisor, &image);
    source.found = true;
}

IDirect3DBaseTexture9* DXTexturePack::GetCurrentTexture() const
{
    // The index is stored apart from the list, which may be empty after a failed load or while the
    // set waits.
    if (textures.empty() || currentIndex >= textures.size())
        return nullptr;
    return textures[currentIndex];
}

bool DXTexturePack::CheckExtension() const
{
    if (IsSupportedTextureExtension(extension))
        return true;
    ReportError(nullptr, IncompatibleFormatText(name, extension));
    return false;
}
