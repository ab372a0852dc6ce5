// Writer of Ogg Vorbis sound files (".ogg") from synthesised samples, encoded
// with libvorbisenc: the sounds of the sample world and of the sound tests.
#pragma once

#include <cstdint>
#include <vector>

// Interleaved float samples in -1..1, channels samples a frame.
struct OggPcm {
    int32_t channels = 1;
    int32_t rate = 44100;
    std::vector<float> samples;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// A note for the synthesiser: a sine tone with a short attack and a decay to
// silence over its length. frequency 0 is a rest.
struct OggNote {
    float frequency = 440.0f;
    float seconds = 0.25f;
    float amplitude = 0.5f;
};

// Appends the notes one after the other to pcm; every channel gets the same
// signal, except that with two channels the right one is inverted when
// invertRight is set (so tests can tell the channels apart).
void AppendNotes(OggPcm& pcm, const std::vector<OggNote>& notes, bool invertRight = false);

// One steady tone of frames frames (no envelope), as the decoding tests use.
OggPcm ToneSamples(int32_t channels, int32_t rate, double frequency, int64_t frames, float amplitude,
                   bool invertRight = false);

// The whole file: an Ogg stream (serial number 1) with the three Vorbis
// headers and the audio, VBR at the given quality (-0.1 to 1). Empty when
// the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const OggPcm& pcm, float quality = 0.4f);
