// Ogg Vorbis decoding from a block in memory: the decoder reads the block
// through four callbacks over a cursor (read, seek, close, tell), and the
// stream gives its format, its length and 16-bit little-endian signed PCM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The whole file in memory with a read cursor. Not owned.
struct OggMemoryBlock {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t cursor = 0;
};

// The decoder's callbacks. Read copies whole items only, as many as the
// count asks and the rest of the block holds, and answers how many it
// copied. Seek answers 0, or -1 for a target outside the block or an unknown
// origin (the cursor then stays). Close does nothing. Tell answers the
// cursor.
size_t OggMemoryRead(void* destination, size_t itemSize, size_t count, void* block);
int OggMemorySeek(void* block, int64_t offset, int origin);
int OggMemoryClose(void* block);
long OggMemoryTell(void* block);

class OggStream {
public:
    OggStream();
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Opens the stream over the block, which must outlive the stream; false
    // when the decoder refuses it.
    bool Open(OggMemoryBlock& block);
    bool IsOpen() const { return m_open; }

    int32_t Channels() const;
    int32_t Rate() const;
    // Sample frames in the whole stream; -1 when unknown.
    int64_t TotalFrames() const;
    // Decodes up to size bytes of 16-bit little-endian signed samples into
    // out: the bytes written, 0 at the end of the stream, below 0 on a
    // decoding error.
    long Read(uint8_t* out, uint32_t size);
    // Closes the decoder (also done by the destructor).
    void Close();

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
    bool m_open = false;
};

// Decodes the whole stream into out, at most capacity bytes, stopping at the
// end of the stream or at an error; the bytes written.
uint32_t DecodeOggInto(OggStream& stream, uint8_t* out, uint32_t capacity);
