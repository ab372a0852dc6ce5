// The target frame's rules that need no window: the actions a server
// message offers for a target, the name line, the button rows and the
// offsets of the bars and rows above or below the frame's top edge.
#pragma once

#include "core/text.h"

#include <cstdint>

constexpr int32_t TargetActionSlots = 10;
constexpr int32_t TargetButtonsPerRow = 5;

// Message 144: +12 first target id, +16 second target id, +60 count, +64
// ten action codes (i32 each).
struct TargetActions {
    int32_t firstId = 0;
    int32_t secondId = 0;
    // Brought into 0-10: a count from the server never reaches past the
    // ten codes.
    int32_t count = 0;
    int32_t codes[TargetActionSlots] = {};
};

// False for a message too short to hold the record (nothing filled then).
bool ReadTargetActions(const uint8_t* message, uint32_t size, TargetActions& out);

// The name, or name - owner's Pet for a pet (cut at 63).
YTextShort TargetNameLine(const YTextShort& name, const YTextShort& ownerName);

// Reference offsets from the frame's top edge (before scaling).
struct TargetLayout {
    float healthBar;
    float attitudeBar;
    float firstRow;
    float secondRow;
    int32_t firstRowCount;
    int32_t secondRowCount;
    float backgroundWidth;  // centred on the frame's middle
};

// upperHalf: the frame's top edge lies in the upper half of the screen,
// shownButtons the number of action buttons shown (0-10).
TargetLayout LayOutTarget(bool upperHalf, int32_t shownButtons);
