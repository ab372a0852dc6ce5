// Message 84's recipe as received: the 220-byte recipe record (numbers and
// text lengths), then the packed text. Unpack must stay inside both and keep
// every text terminated within its 64 bytes.
#include "actions/timed/cook_recipe_record.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t recordSize = size < CookRecipeRecord::MessageRecordSize ? size : CookRecipeRecord::MessageRecordSize;
    CookRecipeRecord recipe;
    const char* packed = size > recordSize ? reinterpret_cast<const char*>(data + recordSize) : nullptr;
    recipe.Unpack(data, recordSize, packed, size - recordSize);
    if (std::memchr(recipe.name, 0, sizeof recipe.name) == nullptr)
        __builtin_trap();
    for (const auto& row : recipe.texts) {
        for (const auto& text : row) {
            if (std::memchr(text, 0, sizeof text) == nullptr)
                __builtin_trap();
        }
    }
    return 0;
}
