// A tree model file as the "Environment" pack hands it over: read under the
// world's settings (runtime coordinate system 3, upside-down texture
// coordinates), then what the client does with a model that loaded: scaled,
// its presence flags set, and every level's indices and groups walked.
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"
#include "terrain/trees/srt_parser.h"
#include "terrain/trees/tree_core.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void Walk(const TreeMeshLevel& level)
{
    for (int32_t i = 0; i < level.indexCount; ++i) {
        const uint32_t index = level.indices16 != nullptr ? level.indices16[i] : level.indices32[i];
        if (index >= static_cast<uint32_t>(level.vertexCount))
            __builtin_trap();
    }
    for (int32_t g = 0; g < level.groupCount && level.groups != nullptr; ++g) {
        if (static_cast<int64_t>(level.groups[g].first) + level.groups[g].count > level.indexCount)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Arbor::SetRuntimeCoordinateSystemId(3);
    Arbor::SelectCoordinateSystem(3);
    Arbor::SetUpsideDownTextureCoordinates(true);
    Arbor::CCore core;
    if (core.LoadFromMemory(data, size, 0.3048f)) {
        for (int32_t kind : {TreeBranches, TreeFronds, TreeLeafMeshes}) {
            int32_t count = 0;
            const TreeMeshLevel* levels = core.geometry.MeshLevels(static_cast<TreeGeometryKind>(kind), count);
            for (int32_t i = 0; i < count; ++i)
                Walk(levels[i]);
        }
        float value = 1.0f;
        for (int32_t i = 0; i < 5; ++i, value -= 0.5f) {
            uint8_t levels[4];
            core.ComputeDiscreteLods(value, levels);
        }
    }
    std::string text;
    while (Arbor::CErrorHandler::TakeNextError(text)) {
    }
    return 0;
}
