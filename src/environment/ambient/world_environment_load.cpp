// Loading the world environment: maps, river, waterfall and weather sounds,
// and the season's ambient set.
#include "environment/ambient/world_environment.h"

#include "audio/sound_manager.h"
#include "core/error_reporter.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"

#include <memory>

// The steps run in order and the first failure ends the load, leaving whatever was loaded before
// it in place. The ambient set comes last and cannot fail the load, since its problems only
// produce warnings.
bool WorldEnvironment::Load(int32_t season, IDirect3DDevice9* device)
{
    if (device == nullptr)
        return false;
    std::unique_ptr<YPacker> pack(OpenPack("Environment"));
    // The ambient map is loaded first, then the fog map; a failure of the first skips the second.
    if (!LoadMap(*pack, device, false) || !LoadMap(*pack, device, true))
        return false;
    if (!LoadWeatherSounds())
        return false;
    LoadAmbientSet(season);
    return true;
}

bool WorldEnvironment::LoadWeatherSounds()
{
    if (sounds == nullptr)
        return false;
    riverSound = sounds->LoadSound("river_01", SoundKindAmbient);
    if (riverSound < 0)
        return false;
    // Each slot gets its own sound index because each follows a different emitter. The loop writes
    // straight into the member array, so after a failure the slots not yet reached still hold -1.
    for (int32_t& index : waterfallSounds) {
        index = sounds->LoadSound("waterfall_01", SoundKindEmitter);
        if (index < 0) {
            ReportWarning("Could not create waterfall sound");
            return false;
        }
        sounds->SetMinDistance(index, 1.0f);
        sounds->SetMaxDistance(index, 1000.0f);
        // It follows its emitter vector, which UpdateAmbientSounds moves.
        sounds->SoundAt(SoundKindEmitter, index)->references = 1;
    }
    // Pairs each file with the member that receives its index, so one loop can load and check them
    // all.
    struct Loop {
        const char* name;
        int32_t* index;
        const char* failure;
    };
    const Loop loops[] = {
        {"wind_01", &windSounds[0], "Could not create wind sound"},
        {"wind_01", &windSounds[1], "Could not create wind sound"},
        {"wind_01", &windSounds[2], "Could not create wind sound"},
        {"rain_01", &rainSounds[0], "Could not create rain sound"},
        {"rain_01", &rainSounds[1], "Could not create rain sound"},
        {"rain_01", &rainSounds[2], "Could not create rain sound"},
        {"hail_01", &hailSound, "Could not create hail_01 sound"},
        {"sleet_01", &sleetSound, "Could not create sleet_01 sound"},
        {"snow_01", &snowSound, "Could not create snow_01 sound"},
    };
    for (const Loop& loop : loops) {
        *loop.index = sounds->LoadSound(loop.name, SoundKindAmbient);
        // The index is stored before the test, so a failed entry keeps its negative value and
        // later entries keep their initial 0.
        if (*loop.index < 0) {
            ReportWarning(loop.failure);
            return false;
        }
    }
    return true;
}

void WorldEnvironment::LoadAmbientSet(int32_t season)
{
    std::unique_ptr<YPacker> pack(OpenPack("Sound"));
    for (int32_t time = 0; time < 2; ++time) {
        const bool night = time == 1;
        for (int32_t biome = 0; biome < BiomeCount; ++biome) {
            // The bed and its definitions share this name: "ambient_forest_day_winter" is the
            // sound, and the same with ".sns" the text file.
            const YTextLong name = AmbientSetName(biome, night, season);
            (night ? nightBeds : dayBeds)[biome] =
                sounds != nullptr ? sounds->LoadSound(name.c_str(), SoundKindAmbient) : -1;
            YTextLong fileName(name);
            fileName.Append(".sns");
            std::unique_ptr<YMemoryFile> file(pack->LoadMemoryFile(fileName.c_str()));
            // Skipping the read leaves this biome with the constructor's parameters and adds no
            // one-shots; the bed loaded above is unaffected.
            if (file == nullptr || !file->IsOpen()) {
                ReportWarning(YTextLong("Could not read") + fileName.c_str());
                continue;
            }
            // The definitions are read even without a sound manager, when the bed index is -1.
            ReadAmbientDefinitions(*file, (night ? nightParams : dayParams)[biome],
                                   (night ? nightOneShots : dayOneShots)[biome]);
        }
    }
}
