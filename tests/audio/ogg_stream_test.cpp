// Ogg Vorbis from memory: the decoder's callbacks over a block, and our
// generator's mono and stereo files decoded back through vorbisfile.
#include "audio/ogg_stream.h"
#include "formats/ogg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Drives the in-memory Ogg reader at two levels: first the callbacks over ten bytes, then whole
// streams opened on tones encoded in memory. A block only points at bytes that the test owns, so
// the array or vector has to outlive the block and the stream reading from it. The cursor lives in
// the block and carries over between calls, which makes the order of calls in the first test part
// of what it expects.
TEST(OggMemoryBlock, ReadCopiesWholeItemsAndSeekStaysInsideTheBlock)
{
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    OggMemoryBlock block;
    block.data = bytes;
    block.size = sizeof bytes;
    uint8_t out[16] = {};

    // The answer counts items, not bytes, as fread does: one item of four bytes gives 1 while the
    // cursor moves by 4.
    EXPECT_EQ(OggMemoryRead(out, 4, 1, &block), 1u);
    EXPECT_EQ(OggMemoryTell(&block), 4);
    // Six bytes left: one whole item of four; the cursor stops after it.
    EXPECT_EQ(OggMemoryRead(out, 4, 3, &block), 1u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(OggMemoryTell(&block), 8);
    // An item size of zero gives no count and must leave the cursor at 8, because the next read
    // expects bytes 8 and 9 to remain.
    EXPECT_EQ(OggMemoryRead(out, 0, 5, &block), 0u);
    EXPECT_EQ(OggMemoryRead(out, 1, 5, &block), 2u);
    EXPECT_EQ(OggMemoryRead(out, 1, 5, &block), 0u) << "at the end";

    struct Case {
        const char* what;
        int64_t offset;
        int origin;
        int answer;
        long cursor;
    };
    // The rows share one block, so a SEEK_CUR row starts where the row above left off: 3 + 2 is 5.
    // A refused seek keeps the cursor, here at 10. The low 32 bits of 1LL << 40 are zero, so
    // cutting the offset to 32 bits would turn it into a valid seek to 0.
    const Case cases[] = {
        {"from the start", 3, SEEK_SET, 0, 3},
        {"forward from the cursor", 2, SEEK_CUR, 0, 5},
        {"back from the end", -1, SEEK_END, 0, 9},
        {"to the very end", 0, SEEK_END, 0, 10},
        {"past the end", 1, SEEK_END, -1, 10},
        {"before the start", -11, SEEK_CUR, -1, 10},
        {"far past the end", 1LL << 40, SEEK_SET, -1, 10},
        {"unknown origin", 0, 7, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OggMemorySeek(&block, c.offset, c.origin), c.answer);
        EXPECT_EQ(OggMemoryTell(&block), c.cursor);
    }
    EXPECT_EQ(OggMemoryClose(&block), 0);
}

TEST(OggStream, GeneratedMonoAndStereoFilesDecodeToTheirTone)
{
    struct Case {
        int32_t channels;
        int32_t rate;
        int64_t frames;
    };
    const Case cases[] = {{1, 22050, 22050 / 4}, {2, 44100, 44100 / 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const std::vector<uint8_t> file =
            EncodeOggVorbis(ToneSamples(c.channels, c.rate, 440.0, c.frames, 0.5f, true));
        ASSERT_GT(file.size(), 100u);
        OggMemoryBlock block;
        block.data = file.data();
        block.size = file.size();
        OggStream stream;
        ASSERT_TRUE(stream.Open(block));
        EXPECT_EQ(stream.Channels(), c.channels);
        EXPECT_EQ(stream.Rate(), c.rate);
        EXPECT_EQ(stream.TotalFrames(), c.frames);

        std::vector<uint8_t> pcm(static_cast<size_t>(c.frames * c.channels * 2));
        const uint32_t written = DecodeOggInto(stream, pcm.data(), static_cast<uint32_t>(pcm.size()));
        EXPECT_EQ(written, pcm.size());
        std::vector<int16_t> samples(written / 2);
        std::memcpy(samples.data(), pcm.data(), samples.size() * 2);

        // Loud, at the tone's pitch, and with two channels the right one
        // opposes the left.
        double squares = 0.0;
        int crossings = 0;
        int64_t opposed = 0;
        for (int64_t i = 0; i < c.frames; ++i) {
            const int left = samples[static_cast<size_t>(i * c.channels)];
            squares += static_cast<double>(left) * left;
            if (i > 0 && (samples[static_cast<size_t>((i - 1) * c.channels)] < 0) != (left < 0))
                ++crossings;
            // Quiet samples are left out, since near a zero crossing lossy coding can flip the
            // sign of one channel alone.
            if (c.channels == 2 && std::abs(left) > 2000 &&
                (left > 0) != (samples[static_cast<size_t>(i * 2 + 1)] > 0))
                ++opposed;
        }
        // A sine at half of full scale has an RMS near 0.35 of full scale; the factor 0.7 lowers
        // the bar to about 8028 to allow for coding loss.
        EXPECT_GT(std::sqrt(squares / static_cast<double>(c.frames)), 0.35 * 32767 * 0.7);
        // A tone crosses zero twice per period, so 440 Hz over 8820 frames at 44100 gives 2 * 440
        // * 0.2 = 176 crossings.
        const double expected = 2.0 * 440.0 * static_cast<double>(c.frames) / c.rate;
        EXPECT_NEAR(crossings, expected, expected * 0.1);
        if (c.channels == 2) {
            EXPECT_GT(opposed, c.frames / 2);
        }
        EXPECT_EQ(stream.Read(pcm.data(), 64), 0) << "the end of the stream";
    }
}

TEST(OggStream, DamagedOrCutFilesAreRefusedOrDecodeWhatTheyHold)
{
    // Eight seconds: the audio spans several pages.
    const int64_t frames = 22050 * 8;
    const std::vector<uint8_t> file = EncodeOggVorbis(ToneSamples(1, 22050, 440.0, frames, 0.5f));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    // Every page but the last.
    size_t cut = file.size() - 4;
    // The search runs backwards from the last place where four bytes fit, so its first match on
    // the page mark is taken as the start of the final page.
    while (cut > 0 && std::memcmp(file.data() + cut, "OggS", 4) != 0)
        --cut;
    std::vector<uint8_t> flipped = file;
    for (size_t i = 0; i < 40; ++i)
        flipped[i] ^= 0xA5;
    const Case cases[] = {
        {"empty", {}, false},
        {"a header cut short", std::vector<uint8_t>(file.begin(), file.begin() + 20), false},
        {"a damaged first page", flipped, false},
        {"not an Ogg file", std::vector<uint8_t>(500, 0x5A), false},
        {"the last page cut off", std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OggMemoryBlock block;
        block.data = c.bytes.data();
        block.size = c.bytes.size();
        OggStream stream;
        ASSERT_EQ(stream.Open(block), c.opens);
        std::vector<uint8_t> pcm(static_cast<size_t>(frames * 2));
        const uint32_t written = DecodeOggInto(stream, pcm.data(), static_cast<uint32_t>(pcm.size()));
        if (c.opens) {
            EXPECT_GT(written, 0u);
            // The buffer has room for the full eight seconds, 352800 bytes, so a file without its
            // last page has to come up short.
            EXPECT_LT(written, pcm.size());
        } else {
            EXPECT_EQ(written, 0u);
        }
    }
}

} // namespace
