// A received message as the reader thread sees it after the header read:
// validate, then unpack in place.
#include "net/message_frame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool keySet = SetScrambleKey("FuzzScrambleKey0123");
    (void)keySet;
    YMessageHeader header;
    if (!ReadMessageHeader(data, size, header) || !ValidateHeader(header))
        return 0;
    std::vector<uint8_t> message(data, data + size);
    UnscrambleBytes(message.data(), message.size() < 12 ? message.size() : 12, 0);
    if (message.size() > 12)
        UnscrambleBytes(message.data() + 12, message.size() - 12, 12);
    std::vector<uint8_t> plain(data, data + size);
    YUnpackState unpack;
    UnpackMessage(plain, unpack);
    return 0;
}
