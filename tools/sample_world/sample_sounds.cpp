// The sounds: the interface's click sounds, the login music theme and the
// player's splash, synthesised and encoded as Ogg Vorbis.
#include "sample_world/sample_world.h"

#include "formats/ogg_writer.h"

namespace {

PackFixtureFile Sound(const char* name, int32_t channels, int32_t rate, const std::vector<OggNote>& notes)
{
    OggPcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    AppendNotes(pcm, notes);
    return {std::string(name) + ".ogg", EncodeOggVorbis(pcm)};
}

// A short tune in C major, two bars a phrase.
std::vector<OggNote> ThemeNotes()
{
    const float c4 = 261.63f, d4 = 293.66f, e4 = 329.63f, f4 = 349.23f, g4 = 392.0f, a4 = 440.0f, c5 = 523.25f;
    const float tunes[] = {c4, e4, g4, c5, a4, g4, e4, 0.0f, d4, f4, a4, g4, e4, d4, c4, 0.0f,
                           e4, g4, c5, g4, a4, f4, d4, 0.0f, g4, e4, d4, e4, c4, 0.0f, c4, 0.0f};
    std::vector<OggNote> notes;
    for (float frequency : tunes)
        notes.push_back({frequency, 0.25f, 0.35f});
    return notes;
}

} // namespace

SamplePack SampleSoundPack()
{
    SamplePack pack;
    pack.name = "Sound";
    // Encoded audio does not pack further.
    pack.compression = PackFixtureStored;
    pack.files.push_back(Sound("button_thump", 1, 22050, {{110.0f, 0.08f, 0.8f}}));
    pack.files.push_back(Sound("button_shake", 1, 22050, {{660.0f, 0.05f, 0.5f}, {880.0f, 0.05f, 0.5f}}));
    pack.files.push_back(Sound("button_pack", 1, 22050, {{330.0f, 0.06f, 0.6f}, {220.0f, 0.08f, 0.6f}}));
    // The level-up and stat-up windows' Cancel and apply buttons.
    pack.files.push_back(Sound("button_rattle", 1, 22050, {{440.0f, 0.03f, 0.5f}, {400.0f, 0.03f, 0.5f}}));
    pack.files.push_back(Sound("button_chant", 1, 22050, {{523.0f, 0.08f, 0.5f}, {659.0f, 0.08f, 0.5f}}));
    pack.files.push_back(Sound(SampleThemeName, 2, 44100, ThemeNotes()));
    pack.files.push_back(Sound("water_descending splash", 1, 22050,
                               {{180.0f, 0.05f, 0.7f}, {140.0f, 0.1f, 0.5f}, {100.0f, 0.15f, 0.3f}}));
    for (PackFixtureFile& file : SampleAmbientSounds())
        pack.files.push_back(std::move(file));
    return pack;
}
