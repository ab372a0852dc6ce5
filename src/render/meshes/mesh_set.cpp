/*
 * Loads one mesh file and its texture list and joins them to lists the caller owns. Load fetches
 * both files' bytes from the pack and hands them to LoadFromData, which parses, builds the meshes,
 * appends them and then resolves texture names. The set itself keeps only indices into the two
 * lists, one mesh index and one texture index per mesh, so those lists must keep their order while
 * the set is in use.
 */
#include "render/meshes/mesh_set.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "render/meshes/mesh.h"
#include "render/meshes/mesh_set_file.h"

#include <memory>
#include <utility>

MeshSet::MeshSet() = default;

MeshSet::~MeshSet() = default;

void MeshSet::Release()
{
    textureIndices.clear();
    textureIndices.shrink_to_fit();
    meshIndices.clear();
    meshIndices.shrink_to_fit();
    meshCount = 0;
}

namespace {

struct PackData {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // Runs on each return path of Load; delete[] on null does nothing, so a file that was not
    // found needs no test.
    ~PackData() { delete[] data; }
};

} // namespace

bool MeshSet::Load(const char* fileName, std::vector<DXMesh*>& meshList, std::vector<DXTexturePack*>& textureList,
                   const MeshLoadDevice& renderer, int32_t textureQuality, int32_t textureFlag)
{
    textureVariant = 0;
    name = MeshSetNameOf(fileName);
    std::unique_ptr<YPacker> pack(OpenPack("Meshes"));
    PackData file;
    pack->Load(fileName, file.data, file.size);
    missingFile = file.data == nullptr;
    if (file.data == nullptr)
        return false;
    PackData list;
    // The name was set from fileName above, so "rock.mesh" with variant 0 asks for
    // "rock_0.mtexts".
    pack->Load(MeshTextureListName(name, textureVariant), list.data, list.size);
    return LoadFromData(fileName, file.data, file.size, list.data, list.size, list.data != nullptr, meshList,
                        textureList, renderer, textureQuality, textureFlag);
}

bool MeshSet::LoadFromData(const char* fileName, const uint8_t* data, size_t size, const uint8_t* textureListData,
                           size_t textureListSize, bool hasTextureList, std::vector<DXMesh*>& meshList,
                           std::vector<DXTexturePack*>& textureList, const MeshLoadDevice& renderer,
                           int32_t textureQuality, int32_t textureFlag)
{
    textureVariant = 0;
    name = MeshSetNameOf(fileName);
    // Emptied before parsing, so a set that held meshes shows none if this load fails.
    Release();
    MeshSetFile parsed;
    MeshRecordError recordError = MeshRecordError::None;
    const MeshSetFileError error = ParseMeshSetFile(data, size, parsed, recordError);
    if (error != MeshSetFileError::None) {
        const char* text =
            error == MeshSetFileError::Record ? MeshRecordErrorText(recordError) : MeshSetFileErrorText(error);
        // A record error of Skip has an empty text, so that failure returns false without a
        // report.
        if (text[0] != '\0')
            ReportError(nullptr, YTextLong(text) + fileName);
        return false;
    }

    // Every mesh is made before any is appended, so a failure leaves the
    // caller's list as it was.
    std::vector<std::unique_ptr<DXObjectMesh>> made;
    made.reserve(parsed.meshes.size());
    for (ObjectMeshRecord& record : parsed.meshes) {
        made.emplace_back(new DXObjectMesh(renderer.device));
        if (!made.back()->Take(std::move(record), fileName))
            return false;
    }
    meshCount = static_cast<uint32_t>(made.size());
    meshIndices.resize(meshCount);
    textureIndices.assign(meshCount, 0);
    for (uint32_t i = 0; i < meshCount; ++i) {
        // The first box is copied, not merged, so bounds left by an earlier load cannot widen the
        // union.
        if (i == 0)
            bounds = made[i]->bounds;
        else
            bounds.Merge(made[i]->bounds);
        // The index is taken before the push: with 5 meshes already listed, a set of 3 gets 5, 6
        // and 7. Releasing the pointer leaves the list holding the mesh.
        meshIndices[i] = static_cast<int32_t>(meshList.size());
        meshList.push_back(made[i].release());
    }

    // Without a texture list every mesh keeps texture index 0; with one a
    // mesh whose line is missing has none.
    if (!hasTextureList)
        return true;
    std::vector<YTextShort> names;
    ParseMeshTextureList(textureListData, textureListSize, meshCount, names);
    for (uint32_t i = 0; i < meshCount; ++i) {
        // Set first, so a mesh skipped for an empty name or a null lookup ends with -1 instead of
        // the 0 assigned above.
        textureIndices[i] = -1;
        if (names[i].IsEmpty() || renderer.textureLookup == nullptr)
            continue;
        textureIndices[i] =
            renderer.textureLookup(renderer.device, textureList, names[i], "Texture", ".dds", textureQuality,
                                   textureFlag);
    }
    textureDevice = renderer.device;
    return true;
}
