/*
 * Splits a bundle by walking its parts, using each header's wire length to find the next one.
 */
#include "net/dispatch/bundle.h"

#include "core/byte_reader.h"
#include "net/message_frame.h"

bool SplitBundle(const uint8_t* bundle, uint32_t size, std::vector<std::vector<uint8_t>>& parts)
{
    ByteReader reader(bundle, size);
    reader.Seek(16);
    const uint32_t count = reader.U32();
    if (!reader.Ok()) {
        return false;
    }
    // Parts gather here first, so a malformed later part leaves the caller's vector untouched.
    std::vector<std::vector<uint8_t>> found;
    for (uint32_t i = 0; i < count; ++i) {
        YMessageHeader header;
        // The header is only peeked at; Take below then covers it together with the payload.
        if (!ReadMessageHeader(bundle + reader.Offset(), reader.Remaining(), header) || !ValidateHeader(header)) {
            return false;
        }
        const uint32_t wire = WireLength(header);
        const uint8_t* part = reader.Take(wire);
        if (part == nullptr) {
            return false;
        }
        found.emplace_back(part, part + wire);
    }
    parts.insert(parts.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}
