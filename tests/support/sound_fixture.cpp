#include "support/sound_fixture.h"

#include "support/pack_writer.h"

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

bool WriteSoundFixturePack()
{
    static const bool written = [] {
        // Left in place for the life of the process.
        static StandardPackFiles files;
        return files.WriteArchive("Sound", BuildPackArchive(SoundFixtureFiles(), 2, PackFixtureZlib).bytes);
    }();
    return written;
}
