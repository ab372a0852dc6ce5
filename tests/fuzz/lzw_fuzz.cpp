// One LZW pack entry.
#include "core/files/lzw.h"

#include <cstddef>
#include <cstdint>

// Decodes the input as one LZW entry; on success the output buffer is freed with delete[].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t* out = nullptr;
    uint32_t outSize = 0;
    if (LzwDecode(data, static_cast<uint32_t>(size), out, outSize))
        delete[] out;
    return 0;
}
