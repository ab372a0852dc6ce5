/*
 * Matches a mesh's bones to a skeleton once, then fills one shared palette for each draw. The
 * returned pointer shows the latest gather only, so use it before the next call.
 */
#include "render/skinned/bone_palette.h"

#include <cstddef>

namespace {

// All identity when first used.
YMatrix4 g_palette[BonePaletteSize];

} // namespace

void BuildSkinBoneMap(std::vector<int32_t>& map, const std::vector<int32_t>& meshBoneIds,
                      const std::vector<int32_t>& skeletonBoneIds)
{
    // Only the counts are compared, so a map must be cleared before it is reused for other ids or
    // another skeleton.
    if (map.size() == meshBoneIds.size())
        return;
    map.clear();
    map.reserve(meshBoneIds.size());
    for (int32_t id : meshBoneIds) {
        // Mesh ids {5, 9, 7} on skeleton ids {9, 5, 5} give {1, 0, -1}. A negative id is never
        // searched for.
        int32_t found = -1;
        if (id >= 0) {
            for (size_t b = 0; b < skeletonBoneIds.size(); ++b) {
                if (skeletonBoneIds[b] == id) {
                    found = static_cast<int32_t>(b);
                    break;
                }
            }
        }
        map.push_back(found);
    }
}

const YMatrix4* GatherBonePalette(const std::vector<int32_t>& boneMap, const std::vector<CharacterBone>& bones)
{
    const size_t count = boneMap.size() < static_cast<size_t>(BonePaletteSize) ? boneMap.size()
                                                                              : static_cast<size_t>(BonePaletteSize);
    for (size_t i = 0; i < count; ++i) {
        const int32_t bone = boneMap[i];
        if (bone >= 0 && static_cast<size_t>(bone) < bones.size())
            g_palette[i] = bones[bone].skinMatrix;
        else
            g_palette[i].SetIdentity();
    }
    return g_palette;
}
