// The system's keyboard layout behind the key-name table.
#include "ui/input/key_name_table.h"
#include "ui/input/key_routing.h"

#include <windows.h>

namespace {

class SystemLayout : public KeyboardLayout {
public:
    uint32_t ScanCode(uint32_t virtualKey) override
    {
        return MapVirtualKeyExA(virtualKey, MAPVK_VK_TO_VSC, Layout());
    }
    int32_t Translate(uint32_t virtualKey, uint32_t scanCode, const uint8_t (&keyState)[256],
                      uint8_t (&characters)[2]) override
    {
        // ToAsciiEx packs up to two characters into one WORD, the first in the low byte, so 0x4161
        // splits into 0x61, then 0x41.
        WORD buffer = 0;
        const int result = ToAsciiEx(virtualKey, scanCode, keyState, &buffer, 0, Layout());
        characters[0] = static_cast<uint8_t>(buffer & 0xFF);
        characters[1] = static_cast<uint8_t>(buffer >> 8);
        return result;
    }

private:
    HKL Layout()
    {
        // Fetched once for the calling thread and kept, so ScanCode and Translate share one
        // layout.
        if (m_layout == nullptr)
            m_layout = GetKeyboardLayout(0);
        return m_layout;
    }
    HKL m_layout = nullptr;
};

} // namespace

KeyboardLayout& SystemKeyboardLayout()
{
    static SystemLayout layout;
    return layout;
}

// The _EX map tells left from right: scan code 0x2A gives LeftShift (0xA0), 0x36 RightShift
// (0xA1).
uint32_t SystemShiftKeyFromScanCode(uint32_t scanCode) { return MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK_EX); }
