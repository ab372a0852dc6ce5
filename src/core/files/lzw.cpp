#include "core/files/lzw.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A dictionary string, held as where its bytes already lie in the output: an
// entry is the previous string plus the first byte of the next, and the two
// are adjacent there.
struct LzwEntry {
    uint32_t position;
    uint32_t length;
};

// W bits at bit position bit, least-significant first. The caller has checked
// that they lie within the input.
uint32_t ReadCode(const uint8_t* input, uint32_t inputSize, uint64_t bit, uint32_t width)
{
    const uint64_t first = bit >> 3;
    uint32_t window = 0;
    for (uint32_t i = 0; i < 4 && first + i < inputSize; ++i) {
        window |= static_cast<uint32_t>(input[first + i]) << (8 * i);
    }
    return (window >> (bit & 7)) & ((1u << width) - 1u);
}

} // namespace

bool LzwDecode(const uint8_t* input, uint32_t inputSize, uint8_t*& data, uint32_t& size)
{
    data = nullptr;
    size = 0;
    if (input == nullptr || inputSize < LzwHeaderSize) {
        return false;
    }
    const uint32_t unpacked = static_cast<uint32_t>(input[0]) | (static_cast<uint32_t>(input[1]) << 8) |
                              (static_cast<uint32_t>(input[2]) << 16) |
                              (static_cast<uint32_t>(input[3]) << 24);
    const uint32_t width = input[4];
    if (width < LzwMinWidth || width > LzwMaxWidth) {
        return false;
    }

    // n codes give at most 1 + 2 + ... + n bytes (a string is at most one
    // byte longer than the longest before it): a bound on the size worth
    // allocating, so a damaged header cannot ask for gigabytes.
    // Only byte 5 of the first code is read.
    const uint64_t totalBits = static_cast<uint64_t>(inputSize) * 8;
    const uint64_t codes =
        inputSize <= LzwHeaderSize ? 0 : 1 + (totalBits >= 40 + width ? (totalBits - 40 - width) / width : 0);
    if (unpacked > 0 && (codes == 0 || static_cast<uint64_t>(unpacked) > codes * (codes + 1) / 2)) {
        return false;
    }

    uint8_t* out = new (std::nothrow) uint8_t[unpacked == 0 ? 1 : unpacked];
    if (out == nullptr) {
        return false;
    }
    if (unpacked == 0) {
        data = out;
        return true;
    }

    const uint32_t dictionaryLimit = (1u << width) - 256u;
    std::vector<LzwEntry> dictionary;
    out[0] = input[LzwHeaderSize];
    uint32_t produced = 1;
    uint32_t previousPosition = 0;
    uint32_t previousLength = 1;
    uint64_t bit = 40 + width;

    while (produced < unpacked) {
        if (bit + width > totalBits) {
            delete[] out;
            return false;
        }
        const uint32_t code = ReadCode(input, inputSize, bit, width);
        bit += width;
        if (dictionary.size() == dictionaryLimit) {
            dictionary.clear();
        }

        const uint32_t room = unpacked - produced;
        const uint32_t position = produced;
        uint32_t length = 0;
        if (code < 256) {
            out[produced++] = static_cast<uint8_t>(code);
            length = 1;
        } else if (code - 256 < dictionary.size()) {
            const LzwEntry& entry = dictionary[code - 256];
            length = entry.length;
            const uint32_t n = length < room ? length : room;
            std::memcpy(out + produced, out + entry.position, n);
            produced += n;
        } else if (code - 256 == dictionary.size()) {
            // The entry this very code is about to define: the previous
            // string and its own first byte.
            length = previousLength + 1;
            const uint32_t n = previousLength < room ? previousLength : room;
            std::memcpy(out + produced, out + previousPosition, n);
            produced += n;
            if (produced < unpacked) {
                out[produced++] = out[previousPosition];
            }
        } else {
            delete[] out;
            return false;
        }

        dictionary.push_back({previousPosition, previousLength + 1});
        previousPosition = position;
        previousLength = length;
    }

    data = out;
    size = unpacked;
    return true;
}
