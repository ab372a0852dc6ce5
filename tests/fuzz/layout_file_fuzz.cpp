// The interface layout file: any bytes read over the default table, written
// back and read again.
#include "ui/files/layout_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HudLayout layout;
    if (ReadLayoutRecord(data, size, layout) != LayoutReadResult::Read)
        return 0;
    const std::vector<uint8_t> bytes = WriteLayoutRecord(layout);
    if (bytes.size() != LayoutFileSize)
        std::abort();
    RescaleLayout(layout, 1.5f, 1920, 1080, nullptr, nullptr);
    HudLayout again;
    if (ReadLayoutRecord(bytes.data(), bytes.size(), again) != LayoutReadResult::Read)
        std::abort();
    return 0;
}
