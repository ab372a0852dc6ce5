/*
 * Loads one tree model and prepares it for drawing. Load reads the model file from the pack and
 * parses it, then looks up the material textures, sets the bounds and builds the buffers for each
 * geometry kind. The order matters, because the later steps read the geometry and extents that the
 * parse leaves behind. BuildBuffers releases what it made before, so it can run again on a loaded
 * model.
 */
#include "terrain/trees/dx_arbor.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "render/textures/texture_lookup.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"
#include "terrain/trees/srt_parser.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

void WarnNextError()
{
    std::string text;
    // Takes a single queued error. With none queued the warning still goes out, with the prefix
    // alone.
    if (Arbor::CErrorHandler::AnyReported())
        Arbor::CErrorHandler::TakeNextError(text);
    YTextLong warning("Arbor Error: ");
    warning.Append(text.c_str());
    ReportWarning(warning);
}

} // namespace

DXArbor::DXArbor(IDirect3DDevice9* device_, std::vector<DXTexturePack*>* textureList_)
    : textureList(textureList_), device(device_)
{
}

DXArbor::~DXArbor() { ReleaseBuffers(); }

void DXArbor::SeasonTextureName(const char* diffuse, int32_t season, YTextShort& baseName, YTextShort& extension)
{
    YSplitPath parts;
    SplitPath(diffuse, parts);
    baseName = parts.fileName;
    extension = parts.extension;
    static const char* const kSeasons[4] = {"TextureAtlas_Diffuse_wi", "TextureAtlas_Diffuse_sp",
                                            "TextureAtlas_Diffuse_su", "TextureAtlas_Diffuse_fa"};
    // Only the atlas name changes, whatever its letter case: season 2 gives
    // TextureAtlas_Diffuse_su. Other names, and seasons outside 0 to 3, keep the plain base name.
    if (TextEqualsNoCase(baseName.c_str(), "TextureAtlas_Diffuse") && season >= 0 && season < 4)
        baseName = kSeasons[season];
}

bool DXArbor::Load(int32_t speciesId, const char* modelName, float scale, int32_t season, int32_t textureDivisor)
{
    name = modelName;
    species = speciesId;
    YTextLong fileName(modelName);
    fileName.Append(".srt");
    std::unique_ptr<YPacker> pack(OpenPack("Environment"));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    // A failed read does not return here. It warns and goes on with null data and size 0, so
    // LoadFromMemory alone decides the result, and its failure warns again.
    if (pack == nullptr || pack->Load(fileName.c_str(), data, size) != 0 || data == nullptr) {
        WarnNextError();
        delete[] data;
        data = nullptr;
        size = 0;
    }
    Arbor::SetUpsideDownTextureCoordinates(true);
    const bool loaded = LoadFromMemory(data, size, scale);
    // The file bytes are this method's to free, and are freed before the result is tested so that
    // both outcomes release them.
    delete[] data;
    if (!loaded) {
        WarnNextError();
        return false;
    }
    FindTextures(season, textureDivisor);
    const YVector3 minimum(extents[0], extents[1], extents[2]);
    const YVector3 maximum(extents[3], extents[4], extents[5]);
    bounds.SetFromPoints(minimum, maximum);
    // Replaces the centre and radius after SetFromPoints: the sphere sits at the model's origin
    // and reaches the maximum corner. A corner at (3, 4, 12) gives radius 13 and square 169.
    bounds.centre = YVector3(0.0f, 0.0f, 0.0f);
    bounds.radius = maximum.Length();
    bounds.radiusSquared = bounds.radius * bounds.radius;
    BuildBuffers();
    return true;
}

void DXArbor::FindTextures(int32_t season, int32_t textureDivisor)
{
    // One entry per material, in the same order. Those without a diffuse name keep -1.
    textureIndices.assign(geometry.materials.size(), -1);
    for (size_t m = 0; m < geometry.materials.size(); ++m) {
        const char* diffuse = geometry.materials[m].textureNames[0].c_str();
        if (diffuse[0] == '\0' || textureList == nullptr)
            continue;
        YTextShort baseName, extension;
        SeasonTextureName(diffuse, season, baseName, extension);
        // The divisor is raised to at least 1, so 0 or a negative value means full size.
        textureIndices[m] = GetTextureIndexPack(device, *textureList, baseName.c_str(), "Environment",
                                                extension.c_str(), true, false,
                                                static_cast<uint32_t>(textureDivisor > 0 ? textureDivisor : 1), true);
    }
}

void DXArbor::BuildBuffers()
{
    ReleaseBuffers();
    static const TreeGeometryKind kKinds[4] = {TreeBranches, TreeFronds, TreeLeafCards, TreeLeafMeshes};
    for (TreeGeometryKind kind : kKinds) {
        TreeKindData data;
        if (kind == TreeLeafCards) {
            if (geometry.LeafCardLevelCount() == 0)
                continue;
            // The up axis is read from the runtime system now and goes into the vertex data, so
            // that system must be selected before the model loads.
            BuildTreeLeafCardData(geometry.leafCardLevels, Arbor::CoordSys().IsYAxisUp(), data);
        } else {
            int32_t count = 0;
            const TreeMeshLevel* levels = geometry.MeshLevels(kind, count);
            if (count == 0)
                continue;
            BuildTreeMeshData(levels, count, kind, data);
        }
        // The table and count are kept even for a kind without vertices; only the buffers are left
        // out then.
        tables[kind] = data.table;
        vertexCounts[kind] = data.vertexCount;
        if (data.vertexCount > 0)
            CreateKindBuffers(kind, data);
    }
}
