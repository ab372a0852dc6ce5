// An ".ogg" sound as the sound manager reads it: opened from memory through
// our callbacks and decoded into a buffer of the size its length asks for
// (capped).
#include "audio/ogg_stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OggMemoryBlock block;
    block.data = data;
    block.size = size;
    OggStream stream;
    if (!stream.Open(block))
        return 0;
    const int32_t channels = stream.Channels();
    const int64_t frames = stream.TotalFrames();
    if (channels < 1 || channels > 8 || frames <= 0)
        return 0;
    const int64_t bytes = frames * channels * 2;
    std::vector<uint8_t> pcm(static_cast<size_t>(bytes < (1 << 20) ? bytes : (1 << 20)));
    DecodeOggInto(stream, pcm.data(), static_cast<uint32_t>(pcm.size()));
    return 0;
}
