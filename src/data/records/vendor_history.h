// The vendor's sales history: one completed sale as the server sends it and
// as the history list keeps it.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Wire form, 162 bytes:
//   0 values int32[8] | 32 text1Length u8 | 33 text2Length u8 |
//   34 texts u8[128]: text 1 then text 2, without terminators
struct VendorHistoryMessage {
    static constexpr size_t Size = 162;
    static constexpr size_t FixedSize = 34;
    static constexpr size_t TextAreaSize = 128;

    int32_t values[8];
    uint8_t text1Length;
    uint8_t text2Length;
    uint8_t texts[TextAreaSize];

    // All zero.
    VendorHistoryMessage();
    // The values and both lengths, then as many text bytes as the lengths add
    // up to (at most the area); later text bytes stay.
    void Assign(const VendorHistoryMessage& source);
    // The same from received bytes. False, and the message zeroed, when size
    // holds less than the fixed fields and the text bytes the lengths ask
    // for; bytes past those are not read.
    bool Assign(const void* source, size_t size);
};

#pragma pack(pop)

static_assert(sizeof(VendorHistoryMessage) == 162, "VendorHistoryMessage is 162 bytes");

// One sale in the history list: value 0 the entry id, 2 the amount, 3 the
// price, 7 the age in days; text1 the item name, text2 the buyer.
struct VendorHistoryEntry {
    int32_t values[8];
    uint8_t zero[3];  // where the wire form has the lengths, and one more
    char text1[64];
    char text2[64];

    // All zero.
    VendorHistoryEntry();
    // The values, then both texts appended from the packed area.
    void SetFromMessage(const VendorHistoryMessage& message);
};
