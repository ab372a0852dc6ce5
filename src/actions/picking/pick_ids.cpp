/*
 * Packs a slot and pick index, or a creature index, into a 32-bit id, spreads it over a colour for
 * painting, and unpacks what is read back. The top two bits choose the layout, so the packing
 * functions and DecodePickValue have to change together.
 */
#include "actions/picking/pick_ids.h"

#include <cstring>

uint32_t PlacedObjectPickId(int32_t slot, int32_t pickIndex)
{
    // Slot 4 with index 300 gives 0x44012C00. The masks cut silently, so the index must fit 16
    // bits.
    return PlacedObjectPickBit | (static_cast<uint32_t>(slot) & 0x3Fu) << 24 |
           (static_cast<uint32_t>(pickIndex) & 0xFFFFu) << 8;
}

uint32_t OtherObjectPickId(int32_t slot, int32_t pickIndex)
{
    return OtherObjectPickBit | (static_cast<uint32_t>(slot) & 0x7Fu) << 24 |
           (static_cast<uint32_t>(pickIndex) & 0xFFFFu) << 8;
}

// The added 1 keeps creature 0 from becoming 0, which means nothing was hit.
uint32_t CreaturePickId(int32_t creatureIndex) { return (static_cast<uint32_t>(creatureIndex + 1) & 0xFFFFFFu) << 8; }

void PickIdColour(uint32_t id, float (&rgba)[4])
{
    // 0x44012C00 becomes red 1, green 44, blue 0 and alpha 68, each over 255.
    rgba[0] = static_cast<float>((id >> 16) & 0xFFu) / 255.0f;
    rgba[1] = static_cast<float>((id >> 8) & 0xFFu) / 255.0f;
    rgba[2] = static_cast<float>(id & 0xFFu) / 255.0f;
    rgba[3] = static_cast<float>((id >> 24) & 0xFFu) / 255.0f;
}

uint32_t ReadPickValue(const uint8_t* rows, size_t pitch)
{
    auto pixel = [&](int row, int column) {
        uint32_t v;
        std::memcpy(&v, rows + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * 4, 4);
        return v;
    };
    uint32_t value = pixel(1, 1);
    if (value != 0)
        return value;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (const uint32_t v = pixel(row, column)) {
                value = v;
                break;
            }
        }
    }
    return value;
}

PickTarget DecodePickValue(uint32_t value)
{
    PickTarget t;
    if (value == 0)
        return t;
    const bool placed = (value & PlacedObjectPickBit) != 0;
    const bool other = (value & OtherObjectPickBit) != 0;
    t.index = static_cast<int32_t>((value >> 8) & 0xFFFFu);
    if (placed && other) {
        t.kind = PickTarget::Ignored;
    } else if (placed) {
        t.kind = PickTarget::PlacedObject;
        t.slot = static_cast<int32_t>((value >> 24) & 0x3Fu);
    } else if (other) {
        t.kind = PickTarget::OtherObject;
        t.slot = static_cast<int32_t>((value >> 24) & 0x7Fu);
    } else {
        t.kind = PickTarget::Creature;
        // Replaces the 16-bit index taken above with the full upper bits and takes the added 1 off
        // again: 0x00000503 is creature 4 with part code 3.
        t.index = static_cast<int32_t>(value >> 8) - 1;
        t.partCode = static_cast<int32_t>(value & 0xFFu);
    }
    return t;
}
