// zlib and Ogg Vorbis as the client uses them: packing round trips, and Vorbis
// decoded from memory through vorbisfile callbacks.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include "formats/ogg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---- zlib ------------------------------------------------------------------

std::vector<uint8_t> TextLike(size_t size)
{
    static const char kWords[] = "wood stone fibre flint hide bone ";
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(kWords[i % (sizeof(kWords) - 1)]);
    return out;
}

std::vector<uint8_t> Noise(size_t size)
{
    std::vector<uint8_t> out(size);
    uint32_t x = 12345;
    for (uint8_t& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return out;
}

TEST(Zlib, CompressUncompressRoundTrip)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool shrinks;
    };
    const Case cases[] = {
        {"one byte", std::vector<uint8_t>(1, 0x5A), false},
        {"repetitive text", TextLike(20000), true},
        {"noise", Noise(5000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uLongf packedSize = compressBound(static_cast<uLong>(c.data.size()));
        std::vector<uint8_t> packed(packedSize);
        ASSERT_EQ(compress(packed.data(), &packedSize, c.data.data(), static_cast<uLong>(c.data.size())),
                  Z_OK);
        if (c.shrinks) {
            EXPECT_LT(packedSize, c.data.size() / 4);
        }

        std::vector<uint8_t> unpacked(c.data.size());
        uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
        ASSERT_EQ(uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize), Z_OK);
        EXPECT_EQ(unpackedSize, c.data.size());
        EXPECT_EQ(unpacked, c.data);
    }
}

TEST(Zlib, UncompressRejectsShortDestinationAndDamagedInput)
{
    const std::vector<uint8_t> data = TextLike(4000);
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size())), Z_OK);
    packed.resize(packedSize);

    std::vector<uint8_t> out(data.size());
    uLongf outSize = static_cast<uLongf>(data.size() - 1);
    EXPECT_EQ(uncompress(out.data(), &outSize, packed.data(), packedSize), Z_BUF_ERROR);

    std::vector<uint8_t> damaged = packed;
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() - 1] ^= 0xFF;  // the Adler-32 trailer
    outSize = static_cast<uLongf>(out.size());
    EXPECT_NE(uncompress(out.data(), &outSize, damaged.data(), static_cast<uLong>(damaged.size())),
              Z_OK);

    outSize = static_cast<uLongf>(out.size());
    EXPECT_NE(uncompress(out.data(), &outSize, packed.data(), packedSize / 2), Z_OK);
}

// ---- Ogg Vorbis ------------------------------------------------------------

const int kRate = 44100;
const int kChannels = 2;
const double kToneHz = 440.0;
const long kFrames = kRate / 5;  // 0.2 s

// kFrames of a stereo sine tone, the right channel inverted, as an Ogg
// Vorbis stream in memory (our writer, libvorbisenc).
bool EncodeTone(std::vector<uint8_t>& out)
{
    out = EncodeOggVorbis(ToneSamples(kChannels, kRate, kToneHz, kFrames, 0.5f, true));
    return !out.empty();
}

struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t ReadMemory(void* dest, size_t size, size_t count, void* source)
{
    MemoryStream* m = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    size_t items = std::min(count, (m->size - m->position) / size);
    std::memcpy(dest, m->data + m->position, items * size);
    m->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    MemoryStream* m = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->position)
                                            : static_cast<ogg_int64_t>(m->size);
    ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(m->size)) return -1;
    m->position = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

const ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

TEST(Vorbis, ToneEncodedInMemoryDecodesThroughCallbacks)
{
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeTone(file));
    ASSERT_GT(file.size(), 100u);

    MemoryStream stream = {file.data(), file.size(), 0};
    OggVorbis_File vf;
    ASSERT_EQ(ov_open_callbacks(&stream, &vf, nullptr, 0, kMemoryCallbacks), 0);

    vorbis_info* info = ov_info(&vf, -1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->channels, kChannels);
    EXPECT_EQ(info->rate, kRate);
    EXPECT_EQ(ov_pcm_total(&vf, -1), kFrames);

    std::vector<int16_t> pcm;
    char chunk[4096];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &section)) > 0) {
        const size_t before = pcm.size();
        pcm.resize(before + static_cast<size_t>(got) / 2);
        std::memcpy(pcm.data() + before, chunk, static_cast<size_t>(got) & ~size_t(1));
    }
    EXPECT_EQ(got, 0) << "ov_read reported an error";
    ov_clear(&vf);

    const long frames = static_cast<long>(pcm.size() / kChannels);
    EXPECT_NEAR(frames, kFrames, kFrames / 100);

    // Loud, with the tone's pitch and the right channel inverted against the left.
    double sumSquares = 0.0;
    int crossings = 0;
    long opposed = 0;
    for (long i = 0; i < frames; ++i) {
        const int left = pcm[2 * i], right = pcm[2 * i + 1];
        sumSquares += static_cast<double>(left) * left;
        if (i > 0 && (pcm[2 * (i - 1)] < 0) != (left < 0)) ++crossings;
        if (std::abs(left) > 2000 && (left > 0) != (right > 0)) ++opposed;
    }
    const double rms = std::sqrt(sumSquares / static_cast<double>(frames));
    EXPECT_GT(rms, 0.25 * 32767 * 0.7);
    const double expectedCrossings = 2.0 * kToneHz * frames / kRate;
    EXPECT_NEAR(crossings, expectedCrossings, expectedCrossings * 0.1);
    EXPECT_GT(opposed, frames / 2);
}

TEST(Vorbis, DamagedStreamIsRefused)
{
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeTone(file));
    std::vector<uint8_t> truncated(file.begin(), file.begin() + 20);
    MemoryStream stream = {truncated.data(), truncated.size(), 0};
    OggVorbis_File vf;
    EXPECT_NE(ov_open_callbacks(&stream, &vf, nullptr, 0, kMemoryCallbacks), 0);
}

}  // namespace
