// The key-binding file: any bytes read into the key table, whose keys must
// then index the key maps, with the commands untouched.
#include "actions/keys/key_binding_file.h"
#include "actions/keys/key_maps.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KeyBindingTable table;
    std::vector<std::string> notes;
    if (ReadKeyFile(data, size, table, notes) != KeyFileReadResult::Read)
        return 0;
    const KeyBindingTable defaults;
    for (int32_t i = 0; i < KeyBindingTable::EntryCount; ++i) {
        if (table.entries[i].key < -1 || table.entries[i].key > 255)
            std::abort();
        if (table.entries[i].command != defaults.entries[i].command)
            std::abort();
    }
    KeyMaps maps;
    maps.Clear();
    maps.SetFixedKeys();
    maps.BuildBoundMap(table);
    if (WriteKeyFile(table).size() != KeyFileSize)
        std::abort();
    return 0;
}
