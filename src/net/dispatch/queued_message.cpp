#include "net/dispatch/queued_message.h"

#include "core/byte_reader.h"
#include "net/message_header.h"
#include "net/dispatch/receive_routes.h"

#include <algorithm>
#include <array>

namespace {

struct FixedLength {
    uint16_t id;
    uint32_t length;
};

// Records of the queued ids that have one length, and the router's own
// main-thread messages by the last field they read.
constexpr FixedLength FixedLengths[] = {
    {9, 12},     {10, 12},    {11, 12},    {14, 12},    {15, 140},   {18, 1040},  {19, 1040},
    {26, 96},    {27, 16},    {29, 56},    {31, 12},    {32, 528},   {33, 20},    {37, 54},
    {39, 36},    {44, 28},    {46, 16},    {53, 32},    {54, 24},
    {56, 148},   {57, 84},    {58, 80},    {59, 140},   {60, 156},   {62, 72},    {63, 32},
    {64, 300},   {65, 52},    {67, 24},    {68, 40},    {70, 1616},  {71, 24},    {72, 24},
    {82, 1656},  {86, 12},    {88, 136},   {92, 972},   {93, 32},    {94, 24},    {95, 156},
    {96, 124},   {97, 56},    {98, 80},    {100, 80},   {110, 68},   {112, 28},   {113, 20},
    {124, 860},  {125, 16},   {126, 24},   {138, 20},   {144, 108},  {149, 88},   {151, 16},
    {154, 16},   {156, 1556}, {162, 20},   {166, 20},   {168, 56},   {170, 12},   {173, 1800},
    {178, 180},  {182, 860},  {185, 88},   {186, 3808}, {187, 64},   {189, 88},   {192, 92},
    {194, 864}, {196, 16},   {198, 1392}, {200, 388},  {205, 2284}, {206, 108},
    {207, 1104}, {216, 120},  {217, 24},
};

constexpr bool FixedIdsInRange()
{
    for (const FixedLength& fixed : FixedLengths) {
        if (fixed.id > MaxMessageId) {
            return false;
        }
    }
    return true;
}
static_assert(FixedIdsInRange(), "a fixed length for an id above MaxMessageId");

// The fixed lengths by id (0 for none), looked up once per routed message.
uint32_t FixedLengthOf(uint16_t id)
{
    static const std::array<uint32_t, MaxMessageId + 1> lengths = [] {
        std::array<uint32_t, MaxMessageId + 1> table = {};
        for (const FixedLength& fixed : FixedLengths) {
            table[fixed.id] = fixed.length;
        }
        return table;
    }();
    return id < lengths.size() ? lengths[id] : 0;
}

// base + entry * count, with the count read at countOffset (16 or 32 bits).
// 64-bit arithmetic: a count from the server cannot wrap the length.
uint32_t CountedLength(ByteReader& reader, size_t countOffset, bool wide, uint64_t base, uint64_t entry)
{
    reader.Seek(countOffset);
    const uint64_t count = wide ? reader.U32() : reader.U16();
    if (!reader.Ok()) {
        return static_cast<uint32_t>(base);
    }
    const uint64_t length = base + entry * count;
    return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

}  // namespace

YQueuedMessage::YQueuedMessage(const uint8_t* message, uint32_t size) : m_bytes(message, message + size) {}

uint16_t YQueuedMessage::Id() const
{
    ByteReader reader(m_bytes.data(), m_bytes.size());
    return reader.U16();
}

uint32_t RequiredMessageLength(const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    if (!reader.Ok()) {
        return MessageHeaderSize;
    }
    switch (id) {
    case TreeRemovedId:  // tree removed: sector and cell at +12 to +23; its record is longer
        return TreeRemovedLength;
    case 40:  // trees: u16 count at +12, 24-byte entries from +20
        return CountedLength(reader, 12, false, 20, 24);
    case 42:  // terrain triples: u16 count at +16, 12-byte triples from +20
    case 43:
        return CountedLength(reader, 16, false, 20, 12);
    case 45:  // objects: u16 count at +12, 44-byte entries from +20
        return CountedLength(reader, 12, false, 20, 44);
    case 50:  // object batch: u32 count at +12, 892-byte entries from +16, ten in the record
        return std::max<uint32_t>(8936, CountedLength(reader, 12, true, 16, 892));
    case 106:  // moves: u16 count at +12, 68-byte entries from +16
        return CountedLength(reader, 12, false, 16, 68);
    case 163:  // container: u32 count at +68, 840-byte items from +136
        return CountedLength(reader, 68, true, 136, 840);
    case 165:  // pets: u32 count at +12, 220-byte entries from +16
        return CountedLength(reader, 12, true, 16, 220);
    case 193:  // vendor items: u32 count at +16, 532-byte entries from +20, fifty in the record
        return std::max<uint32_t>(26620, CountedLength(reader, 16, true, 20, 532));
    case 195: {
        // Vendor history: 16 bytes, then eight ints, two text lengths (+48,
        // +49) and that many packed text bytes, at most the 128 of the field.
        reader.Seek(48);
        const uint32_t texts = static_cast<uint32_t>(reader.U8()) + reader.U8();
        return reader.Ok() ? 50 + std::min<uint32_t>(texts, 128) : 50;
    }
    default:
        break;
    }
    return FixedLengthOf(id);
}
