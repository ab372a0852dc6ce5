// The object picker's ids: what the id pass paints into its 3 x 3 target
// (A8R8G8B8, bits 24-31 alpha, 16-23 red, 8-15 green, 0-7 blue) and how the
// readback turns a pixel back into a target.
//
//   bits 31 30   meaning          bits 24-29 (30)       bits 8-23    bits 0-7
//        0  1    placed object    sector slot 0-8       pick index   0
//        1  0    other object     slot (bits 24-30)     pick index   0
//        0  0    creature         (bits 8-31) creature index + 1     part code
//        1  1    never written; ignored
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t PlacedObjectPickBit = 1u << 30;
constexpr uint32_t OtherObjectPickBit = 1u << 31;

uint32_t PlacedObjectPickId(int32_t slot, int32_t pickIndex);
uint32_t OtherObjectPickId(int32_t slot, int32_t pickIndex);
uint32_t CreaturePickId(int32_t creatureIndex);

// The id as the effect's fill colour: red, green, blue, alpha, each byte
// divided by 255.
void PickIdColour(uint32_t id, float (&rgba)[4]);

// The value under the aim point: the centre pixel (row 1, column 1); when it
// is 0, the first non-zero pixel of rows 0, 1 and 2 from the left, a later
// row's replacing an earlier one's. rows: the locked surface, pitch bytes
// from row to row.
uint32_t ReadPickValue(const uint8_t* rows, size_t pitch);

struct PickTarget {
    enum Kind : uint8_t { Nothing, Ignored, PlacedObject, OtherObject, Creature };
    Kind kind = Nothing;
    int32_t slot = 0;
    int32_t index = 0;  // pick index, or the creature's index in the world's list
    int32_t partCode = -1;
};

PickTarget DecodePickValue(uint32_t value);
