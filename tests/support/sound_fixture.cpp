#include "support/sound_fixture.h"

#include "formats/sns_writer.h"
#include "support/writers/pack_writer.h"

std::vector<PackFixtureFile> SoundFixtureFiles()
{
    std::vector<PackFixtureFile> files;
    files.push_back({"tone_mono.ogg", EncodeOggVorbis(ToneSamples(1, 22050, 440.0, SoundFixtureMonoFrames, 0.5f))});
    files.push_back(
        {"tone_stereo.ogg", EncodeOggVorbis(ToneSamples(2, 44100, 440.0, SoundFixtureStereoFrames, 0.5f, true))});
    files.push_back({"tone_low.ogg", EncodeOggVorbis(ToneSamples(1, 22050, 220.0, SoundFixtureMonoFrames, 0.5f))});
    files.push_back({"tone_long.ogg", EncodeOggVorbis(ToneSamples(1, 22050, 330.0, SoundFixtureLongFrames, 0.5f))});
    files.push_back({"not_ogg.ogg", std::vector<uint8_t>(200, 0x5A)});
    return files;
}

namespace {

// The environment's loops and ambient definitions beside the fixture's tones.
std::vector<PackFixtureFile> EnvironmentSoundFiles()
{
    std::vector<PackFixtureFile> files = SoundFixtureFiles();
    const std::vector<uint8_t> tone = files[0].data;
    for (const char* name : {"river_01", "waterfall_01", "wind_01", "rain_01", "hail_01", "sleet_01", "snow_01",
                             "ambient_forest_day_summer", "ambient_meadow_day_summer"})
        files.push_back({std::string(name) + ".ogg", tone});
    SnsFile forest;
    forest.frequency = "2.5";
    forest.factor = 3;
    forest.minimumDistance = 20;
    forest.maximumDistance = 30;
    forest.sounds = {{"tone_low", 2}, {"tone_long", 0}};
    files.push_back({"ambient_forest_day_summer.sns", SnsBytes(forest)});
    return files;
}

} // namespace

// One archive "Sound" for both (the pack reader keeps an archive's index
// once opened): the fixture's tones with the environment's sounds. Left in
// place for the life of the process.
bool WriteSoundFixturePack()
{
    static const bool written = [] {
        static StandardPackFiles files;
        return files.WriteArchive("Sound", BuildPackArchive(EnvironmentSoundFiles(), 2, PackFixtureZlib).bytes);
    }();
    return written;
}

bool WriteEnvironmentSoundPack() { return WriteSoundFixturePack(); }
