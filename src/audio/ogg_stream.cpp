/*
 * Feeds a memory block to vorbisfile through C callbacks that share the block's cursor, and hands
 * the decoded PCM out in pieces. A successful Open comes before any useful call: until then the
 * format getters answer 0, and the length and Read answer -1.
 */
#include "audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

struct OggStream::Decoder {
    OggVorbis_File file;
};

size_t OggMemoryRead(void* destination, size_t itemSize, size_t count, void* source)
{
    OggMemoryBlock* block = static_cast<OggMemoryBlock*>(source);
    // Guards the division below, and a cursor at or past the end would make the unsigned
    // subtraction wrap.
    if (itemSize == 0 || block->cursor >= block->size)
        return 0;
    // With 10 bytes left and items of 4, two items are copied and the cursor moves 8.
    size_t items = (block->size - block->cursor) / itemSize;
    if (items > count)
        items = count;
    std::memcpy(destination, block->data + block->cursor, items * itemSize);
    block->cursor += items * itemSize;
    return items;
}

int OggMemorySeek(void* source, int64_t offset, int origin)
{
    OggMemoryBlock* block = static_cast<OggMemoryBlock*>(source);
    int64_t base;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(block->cursor); break;
    case SEEK_END: base = static_cast<int64_t>(block->size); break;
    default: return -1;
    }
    // A cursor outside the block would make the next read run past it.
    if (offset < -base || offset > static_cast<int64_t>(block->size) - base)
        return -1;
    // The end itself is a valid target: in a block of 100 with the cursor at 40, SEEK_CUR accepts
    // -40 to 60.
    block->cursor = static_cast<size_t>(base + offset);
    return 0;
}

int OggMemoryClose(void*) { return 0; }

long OggMemoryTell(void* source) { return static_cast<long>(static_cast<OggMemoryBlock*>(source)->cursor); }

namespace {

// Matches the callback table's offset type, which need not be the same type as int64_t.
int SeekThunk(void* source, ogg_int64_t offset, int origin)
{
    return OggMemorySeek(source, static_cast<int64_t>(offset), origin);
}

const ov_callbacks kCallbacks = {OggMemoryRead, SeekThunk, OggMemoryClose, OggMemoryTell};

} // namespace

OggStream::OggStream() : m_decoder(new Decoder()) {}

OggStream::~OggStream() { Close(); }

bool OggStream::Open(OggMemoryBlock& block)
{
    Close();
    // After a failed open m_open stays false, so Close never clears a decoder that was not set up.
    m_open = ov_open_callbacks(&block, &m_decoder->file, nullptr, 0, kCallbacks) == 0;
    return m_open;
}

int32_t OggStream::Channels() const
{
    const vorbis_info* info = m_open ? ov_info(&m_decoder->file, -1) : nullptr;
    return info != nullptr ? info->channels : 0;
}

int32_t OggStream::Rate() const
{
    const vorbis_info* info = m_open ? ov_info(&m_decoder->file, -1) : nullptr;
    return info != nullptr ? static_cast<int32_t>(info->rate) : 0;
}

int64_t OggStream::TotalFrames() const
{
    if (!m_open)
        return -1;
    const ogg_int64_t total = ov_pcm_total(&m_decoder->file, -1);
    return total < 0 ? -1 : static_cast<int64_t>(total);
}

long OggStream::Read(uint8_t* out, uint32_t size)
{
    if (!m_open)
        return -1;
    int section = 0;
    // ov_read takes an int length, so larger sizes are capped.
    const int chunk = size > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(size);
    return ov_read(&m_decoder->file, reinterpret_cast<char*>(out), chunk, 0, 2, 1, &section);
}

void OggStream::Close()
{
    if (m_open)
        ov_clear(&m_decoder->file);
    m_open = false;
}

uint32_t DecodeOggInto(OggStream& stream, uint8_t* out, uint32_t capacity)
{
    uint32_t written = 0;
    // One ov_read usually yields far less than asked, hence the loop.
    while (written < capacity) {
        const long got = stream.Read(out + written, capacity - written);
        if (got <= 0)
            break;
        written += static_cast<uint32_t>(got);
    }
    return written;
}
