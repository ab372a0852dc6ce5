/*
 * Turns a received message into the record that is kept for it. BuildMessageRecord reads the id,
 * checks the size against the required length and takes one of three ways: a zero-padded copy for
 * TreeRemovedId, a plain copy for an id without a table row, or a fill by segments into a zeroed
 * record. The rows are built once by BuildFills and found through FindFill; FillSegment carries
 * out one segment. A segment has the same offset in message and record, so bytes that no segment
 * covers stay zero. Ids 57 and 195 get their headers written last.
 */
#include "net/message_records.h"

#include "core/byte_reader.h"
#include "data/records/item_record.h"
#include "data/records/vendor_history.h"
#include "net/message_header.h"
#include "net/dispatch/queued_message.h"

#include <cstring>
#include <initializer_list>

namespace {

enum class Fill : uint8_t {
    Plain,   // the bytes as received
    Text64,  // a text cut at 63 characters, then its terminator
    Item,    // an ItemMessage through ItemMessage::Assign
    Object,  // a YObjectRecord through YObjectRecord::Assign
    Vendor,  // a VendorHistoryMessage through VendorHistoryMessage::Assign
};

struct Segment {
    uint32_t offset;
    uint32_t length;  // bytes of the record; Item, Object and Vendor take their record's size
    Fill fill;
};

// The length is the size of the finished record and also the cap on how many message bytes its
// segments may read.
struct RecordFill {
    uint16_t id;
    uint32_t length;
    std::vector<Segment> segments;
};

void Add(std::vector<Segment>& segments, uint32_t offset, uint32_t length, Fill fill = Fill::Plain)
{
    segments.push_back({offset, length, fill});
}

// Records filled otherwise than by a plain copy of their length.
std::vector<RecordFill> BuildFills()
{
    std::vector<RecordFill> fills;
    // Returns a reference into the newest row. The next call can move the rows when the vector
    // grows, so each block finishes its Adds before another record is started.
    auto record = [&](uint16_t id, uint32_t length) -> std::vector<Segment>& {
        fills.push_back({id, length, {}});
        return fills.back().segments;
    };
    {
        auto& s = record(29, 56);  // the four bytes at +44 stay zero
        Add(s, 0, 44);
        Add(s, 48, 8);
    }
    {
        // The text ends at 58 + 64 = 122, so bytes 122 and 123 stay zero before the tail at 124.
        auto& s = record(56, 148);
        Add(s, 0, 58);
        Add(s, 58, 64, Fill::Text64);
        Add(s, 124, 24);
    }
    {
        auto& s = record(57, 84);  // header rebuilt: id, length, packed length 0
        Add(s, 12, 72);
    }
    {
        auto& s = record(58, 80);
        Add(s, 0, 16);
        Add(s, 16, 64, Fill::Text64);
    }
    {
        // 91 + 64 = 155: the last byte of the 156 is never filled and stays zero.
        auto& s = record(60, 156);
        Add(s, 0, 91);
        Add(s, 91, 64, Fill::Text64);
    }
    {
        auto& s = record(92, 972);
        Add(s, 0, 132);
        Add(s, 132, 840, Fill::Item);
    }
    {
        auto& s = record(95, 156);
        Add(s, 0, 28);
        Add(s, 28, 64, Fill::Text64);
        Add(s, 92, 64, Fill::Text64);
    }
    for (uint16_t id : {124, 182}) {
        auto& s = record(id, 860);
        Add(s, 0, 20);
        Add(s, 20, 840, Fill::Item);
    }
    {
        // Bytes 158, 159 and 177 to 179 stay zero.
        auto& s = record(178, 180);
        Add(s, 0, 32);
        Add(s, 32, 64, Fill::Text64);
        Add(s, 96, 62);
        Add(s, 160, 17);
    }
    {
        auto& s = record(186, 3808);
        Add(s, 0, 104);
        // Three items back to back: 104 + 840 = 944, 944 + 840 = 1784, and the third ends at 2624,
        // where the plain tail begins.
        for (uint32_t at : {104u, 944u, 1784u}) {
            Add(s, at, 840, Fill::Item);
        }
        Add(s, 2624, 3808 - 2624);
    }
    {
        auto& s = record(194, 864);
        Add(s, 0, 24);
        Add(s, 24, 840, Fill::Item);
    }
    {
        auto& s = record(195, 180);  // header: id, the message's total length, packed 0
        Add(s, 12, 2);
        Add(s, 16, 162, Fill::Vendor);
    }
    {
        auto& s = record(198, 1392);
        Add(s, 0, 31);
        for (uint32_t k = 0; k < 10; ++k) {
            // An entry is 8 + 64 + 64 = 136 bytes; the tenth starts at 32 + 136 * 9 = 1256 and
            // ends at 1392, the record's length.
            const uint32_t entry = 32 + 136 * k;
            Add(s, entry, 8);
            Add(s, entry + 8, 64, Fill::Text64);
            Add(s, entry + 72, 64, Fill::Text64);
        }
    }
    {
        auto& s = record(205, 2284);
        Add(s, 0, 17);
        for (uint32_t k = 0; k < 10; ++k) {
            // An entry fills 25 + 3 * 64 = 217 of its 220 bytes and leaves three zero. Ten entries
            // end at 2220, where the closing text starts.
            const uint32_t entry = 20 + 220 * k;
            Add(s, entry, 25);
            Add(s, entry + 25, 64, Fill::Text64);
            Add(s, entry + 89, 64, Fill::Text64);
            Add(s, entry + 153, 64, Fill::Text64);
        }
        Add(s, 2220, 64, Fill::Text64);
    }
    {
        auto& s = record(50, 8936);
        Add(s, 0, 16);
        for (uint32_t k = 0; k < 10; ++k) {
            Add(s, 16 + 892 * k, 892, Fill::Object);
        }
    }
    return fills;
}

// The table is built on the first call; the language runs that initialisation once even when
// threads arrive together. Afterwards it is only read, so the returned pointer stays valid. Null
// means the id is kept as a plain copy.
const RecordFill* FindFill(uint16_t id)
{
    static const std::vector<RecordFill> fills = BuildFills();
    for (const RecordFill& fill : fills) {
        if (fill.id == id) {
            return &fill;
        }
    }
    return nullptr;
}

// Assign decides whether the bytes are acceptable, and on a refusal destination is not written.
// The copy is sizeof(Record) bytes whatever the segment's length says, so the table must leave
// that much room.
template <typename Record>
bool AssignInto(uint8_t* destination, const uint8_t* source, size_t available)
{
    Record embedded;
    if (!embedded.Assign(source, available)) {
        return false;
    }
    std::memcpy(destination, &embedded, sizeof embedded);
    return true;
}

bool FillSegment(const Segment& segment, const uint8_t* message, uint32_t size, uint8_t* record)
{
    const uint8_t* source = message + segment.offset;
    // Cannot wrap below zero: BuildMessageRecord refuses a segment whose offset lies past the
    // readable bytes before it calls here.
    const size_t available = size - segment.offset;
    switch (segment.fill) {
    case Fill::Plain:
        std::memcpy(record + segment.offset, source, segment.length);
        return true;
    case Fill::Text64: {
        // Looks at 63 bytes at most, so a longer text is cut there. The terminator is not copied
        // but comes from the zeroed record: "abc" copies 3 bytes, and whatever followed its
        // terminator in the message is left behind.
        const void* end = std::memchr(source, 0, 63);
        const size_t count = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - source) : 63;
        std::memcpy(record + segment.offset, source, count);
        return true;
    }
    case Fill::Item:
        return AssignInto<ItemMessage>(record + segment.offset, source, available);
    case Fill::Object:
        return AssignInto<YObjectRecord>(record + segment.offset, source, available);
    case Fill::Vendor:
        return AssignInto<VendorHistoryMessage>(record + segment.offset, source, available);
    }
    return false;
}

// Writes the low byte first, so the result does not depend on the machine's byte order.
void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The header of a rebuilt record: id, total length, everything else zero.
void RebuildHeader(uint8_t* record, uint16_t id, uint32_t total)
{
    std::memset(record, 0, MessageHeaderSize);
    record[0] = static_cast<uint8_t>(id);
    record[1] = static_cast<uint8_t>(id >> 8);
    PutU32(record + 4, total);
}

}  // namespace

// The message must not point into record, which is cleared and refilled while the message is still
// being read.
bool BuildMessageRecord(const uint8_t* message, uint32_t size, std::vector<uint8_t>& record)
{
    record.clear();
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    const uint32_t required = RequiredMessageLength(message, size);
    if (!reader.Ok() || size < MessageHeaderSize || size < required) {
        return false;
    }
    if (id == TreeRemovedId) {
        // The server's bytes, at most the record's length; the rest zero.
        const uint32_t copied = size < TreeRemovedRecordLength ? size : TreeRemovedRecordLength;
        record.assign(TreeRemovedRecordLength, 0);
        std::memcpy(record.data(), message, copied);
        return true;
    }
    const RecordFill* fill = FindFill(id);
    if (fill == nullptr) {
        // Plain copies of the record's length, of the length the count gives,
        // or of the whole message.
        const uint32_t length = required != 0 ? required : size;
        record.assign(message, message + length);
        return true;
    }
    // Only the bytes of the record's own length are read.
    const uint32_t readable = size < fill->length ? size : fill->length;
    record.assign(fill->length, 0);
    for (const Segment& segment : fill->segments) {
        // Embedded records check their own bytes in Assign.
        const uint32_t reads = segment.fill == Fill::Plain ? segment.length : segment.fill == Fill::Text64 ? 63 : 0;
        // For id 56 the text reads up to 58 + 63 = 121 and the tail up to 124 + 24 = 148; with 147
        // readable bytes the tail fails and the half-filled record is emptied.
        if (segment.offset + reads > readable || !FillSegment(segment, message, readable, record.data())) {
            record.clear();
            return false;
        }
    }
    if (id == 57) {
        RebuildHeader(record.data(), 57, fill->length);
    } else if (id == 195) {
        // The reader stands at 2 after the id, and the total length lies at 4. Id 195 keeps the
        // length its message states, while 57 gets its record's own 84.
        reader.Seek(4);
        RebuildHeader(record.data(), 195, reader.U32());
    }
    return true;
}
