/*
 * Synthesises sine tones as interleaved float samples and encodes them into a complete Ogg Vorbis
 * file. AppendNotes and ToneSamples fill an OggPcm; EncodeOggVorbis feeds it to the encoder in
 * chunks. After each chunk DrainEncoder carries the data on from block to packet to page to output
 * bytes. The library states must be set up in dependency order, the headers written before any
 * audio, and the end of the stream signalled before the last drain.
 */
#include "formats/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr long kChunkFrames = 1024;

// The page points into memory owned by the ogg stream, so its bytes are copied out before the next
// call on that stream.
void AppendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished packet of the encoder into the stream and every full
// page into out; true once the end-of-stream page was written.
bool DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    bool ended = false;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because the bitrate engine, fed on the next line, hands the
        // packets out.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&stream, &page) != 0) {
                AppendPage(page, out);
                if (ogg_page_eos(&page))
                    ended = true;
            }
        }
    }
    return ended;
}

} // namespace

void AppendNotes(OggPcm& pcm, const std::vector<OggNote>& notes, bool invertRight)
{
    for (const OggNote& note : notes) {
        // The fraction of a frame is dropped: 0.25 s at 44100 gives 11025 frames, of which the
        // first 220 are the attack.
        const int64_t frames = static_cast<int64_t>(note.seconds * static_cast<float>(pcm.rate));
        // At least one frame, so that the attack slope never divides by zero at rates below 200.
        const int64_t attack = std::max<int64_t>(1, pcm.rate / 200); // 5 ms
        const double step = kTwoPi * note.frequency / pcm.rate;
        for (int64_t i = 0; i < frames; ++i) {
            // Rises from 0, reaches 1 at frame attack, then falls in a straight line to just above
            // 0 on the last frame. Since each note also starts its sine at phase 0, notes join
            // without a jump at their start.
            const double envelope = i < attack ? static_cast<double>(i) / attack
                                               : 1.0 - static_cast<double>(i - attack) / static_cast<double>(frames - attack + 1);
            // A rest still appends its frames, as zeros, and so keeps the notes after it in time.
            const float v = note.frequency > 0.0f
                                ? static_cast<float>(note.amplitude * envelope * std::sin(step * static_cast<double>(i)))
                                : 0.0f;
            for (int32_t c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(c == 1 && invertRight ? -v : v);
        }
    }
}

OggPcm ToneSamples(int32_t channels, int32_t rate, double frequency, int64_t frames, float amplitude, bool invertRight)
{
    OggPcm pcm;
    pcm.channels = channels;
    pcm.rate = rate;
    pcm.samples.reserve(static_cast<size_t>(frames * channels));
    const double step = kTwoPi * frequency / rate;
    for (int64_t i = 0; i < frames; ++i) {
        // The phase is computed from the frame number rather than summed up, so rounding errors do
        // not build up over a long tone.
        const float v = static_cast<float>(amplitude * std::sin(step * static_cast<double>(i)));
        for (int32_t c = 0; c < channels; ++c)
            pcm.samples.push_back(c == 1 && invertRight ? -v : v);
    }
    return pcm;
}

std::vector<uint8_t> EncodeOggVorbis(const OggPcm& pcm, float quality)
{
    std::vector<uint8_t> out;
    if (pcm.channels < 1 || pcm.rate < 1)
        return out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal just the info structure has been set up, so it alone is cleared.
    if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // Vorbis requires these three packets first and in this order: identification, comment,
    // codebooks.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces out pages that are not yet full, so the audio begins on a page of its own,
    // as the format demands.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    const int64_t frames = pcm.Frames();
    int64_t written = 0;
    bool ended = false;
    while (written < frames) {
        // 2500 frames go in as 1024, 1024 and 452.
        const long chunk = static_cast<long>(std::min<int64_t>(kChunkFrames, frames - written));
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
        // The encoder wants one array a channel, so the interleaved samples are split here.
        for (long i = 0; i < chunk; ++i)
            for (int32_t c = 0; c < pcm.channels; ++c)
                buffer[c][i] = pcm.samples[static_cast<size_t>((written + i) * pcm.channels + c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
        written += chunk;
        ended = DrainEncoder(dsp, block, stream, out);
    }
    // Without this call the encoder would hold back its last blocks and mark no packet as the end
    // of the stream.
    vorbis_analysis_wrote(&dsp, 0); // the end of the stream
    ended = DrainEncoder(dsp, block, stream, out) || ended;
    // Pushes out what the stream still holds if no end page has been written.
    if (!ended) {
        while (ogg_stream_flush(&stream, &page) != 0)
            AppendPage(page, out);
    }

    // Torn down in reverse order of setup: the block and the encoder state refer to the info
    // structure, which therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
