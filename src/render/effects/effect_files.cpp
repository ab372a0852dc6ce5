/*
 * Decides between loose files and the pack by probing the disk, and builds the paths of the loose
 * files. It keeps no state, so each load looks afresh.
 */
#include "render/effects/effect_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool CanRead(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

DXEffectSource ChooseEffectSource(const char* sourcePath, const char* cachePath)
{
    if (!CanRead(sourcePath))
        return DXEffectSource::Pack;
    std::error_code sourceError;
    std::error_code cacheError;
    auto sourceTime = std::filesystem::last_write_time(sourcePath, sourceError);
    auto cacheTime = std::filesystem::last_write_time(cachePath, cacheError);
    // Equal times count as stale: a source and a cache both stamped 10:00 compile again. An
    // unreadable cache also leads to the source.
    if (!sourceError && !cacheError && CanRead(cachePath) && sourceTime < cacheTime)
        return DXEffectSource::CacheFile;
    return DXEffectSource::SourceFile;
}

YTextLong EffectScriptPath(const char* name)
{
    YTextLong path(EffectScriptsFolder);
    path.Append(name);
    return path;
}
