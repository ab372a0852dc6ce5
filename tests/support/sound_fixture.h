// The sound tests' "Sound" pack: self-made Ogg Vorbis files written where
// OpenPack looks, once per test program (archives are cached by path for the
// life of the process).
#pragma once

#include "formats/ogg_writer.h"
#include "formats/pack_writer.h"

#include <vector>

// 0.2 s of 440 Hz: mono at 22050 Hz ("tone_mono"), stereo at 44100 Hz with
// the right channel inverted ("tone_stereo"); a second mono sound
// ("tone_low", 220 Hz), one second of 330 Hz mono ("tone_long") and an
// ".ogg" that is no Ogg stream ("not_ogg").
constexpr int64_t SoundFixtureMonoFrames = 22050 / 5;
constexpr int64_t SoundFixtureLongFrames = 22050;
constexpr int64_t SoundFixtureStereoFrames = 44100 / 5;
std::vector<PackFixtureFile> SoundFixtureFiles();

// Writes the files as "Data\\Sound.ysip" in the working folder the first
// time it is called in the process; false when it cannot be written.
bool WriteSoundFixturePack();

// The world environment's "Sound" pack, for programs that use it in place of
// the one above: the fixture's files, the river, waterfall and weather loops
// ("river_01" .. "snow_01"), the summer day beds of the forest and the
// meadow (tone_mono's bytes) and the forest's definitions
// "ambient_forest_day_summer.sns" (frequency 2.5, factor 3, distances 20 to
// 30, "tone_low" weight 2, "tone_long" weight 0).
bool WriteEnvironmentSoundPack();
