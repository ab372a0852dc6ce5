// Message 182 as received, header included: the two anchor floats and the
// item in its wire form. The reader must stay inside the message and keep
// every text of the item terminated within its field.
#include "net/requests/item_details_messages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

template <size_t N>
void CheckTerminated(const char (&text)[N])
{
    if (std::memchr(text, 0, N) == nullptr)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ItemDetails details;
    if (!ReadItemDetails(data, size, details))
        return 0;
    const ItemRecord& item = details.item;
    CheckTerminated(item.name);
    CheckTerminated(item.text2);
    CheckTerminated(item.text3);
    CheckTerminated(item.description);
    CheckTerminated(item.ownerName);
    CheckTerminated(item.permName1);
    CheckTerminated(item.permName2);
    return 0;
}
