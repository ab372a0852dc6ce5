// The character creator (windows 132 to 135 and their pages): not built
// yet; the character screen and its commands call it by its operations'
// names, which do nothing.
#pragma once

#include <cstdint>

class CharCreator {
public:
    // Shows page 0 Appearance, 1 Stats, 2 Skills or 3 Location; whether it
    // did (least body: false).
    bool ShowPage(int32_t page);
};
