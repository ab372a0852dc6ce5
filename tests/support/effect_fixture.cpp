#include "support/effect_fixture.h"

#include "effects/effect_set.h"
#include "render/effects/effect_files.h"
#include "render/effects/shader_macros.h"
#include "support/pack_writer.h"

#include <chrono>
#include <filesystem>
#include <string>

bool WriteCompiledEffect(const char* fileName)
{
    namespace fs = std::filesystem;
    const DXMacroList combined = CombinedMacroList({});
    FxCompiledFile compiled;
    std::string error;
    if (!MakeRegistryEffectFile(fileName, combined, compiled, error))
        return false;
    const std::string source = std::string(EffectScriptsFolder) + fileName;
    const std::string cache = std::string(EffectScriptsFolder) + CompiledEffectName(fileName, combined).c_str();
    if (!WriteFixtureFile(source, {'/', '/', '\n'}) || !WriteFixtureFile(cache, compiled.bytes))
        return false;
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(source, then);
    fs::last_write_time(cache, then + std::chrono::seconds(60));
    return true;
}
