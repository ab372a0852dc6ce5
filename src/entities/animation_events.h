// Sound names of animation events.
#pragma once

#include "core/text.h"

#include <cstdint>

class YRandomGenerator;

// What a sound name is built from.
struct YEventSoundContext {
    int32_t gender = 0;             // 0 "m_", 1 "f_", other nothing
    int32_t surfaceSound = 0;       // the surface sound number
    int32_t actionTargetClass = 0;  // names the material word; 0 "branches"
};

// The event text with its tokens replaced in this order, each only when it
// stands at the first "$" left: $g the gender prefix, $s the surface sound
// number, $r and a digit N from 1 to 9 removed with a number from 0 to N - 1
// appended at the end, $x the material word of the target class (kept when
// the class has none). "$r" with any other character after it stays as it
// is, so that no empty range is drawn from.
YTextShort BuildEventSoundName(const char* text, const YEventSoundContext& context, YRandomGenerator& random);
