// The options file: any bytes read into a settings record, whose values are
// then put back in range.
#include "ui/files/options_file.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameOptions options;
    if (ReadOptionsRecord(std::vector<uint8_t>(data, data + size), options) != OptionsReadResult::Read)
        return 0;
    KeepOptionsInRange(options);
    if (options.windowMode < 0 || options.windowMode > 2 || !(options.uiScale >= 100.0f) ||
        options.antiAliasingIndex < 0 || options.antiAliasingIndex > 16)
        std::abort();
    if (WriteOptionsRecord(options).size() != OptionsFileSize)
        std::abort();
    return 0;
}
