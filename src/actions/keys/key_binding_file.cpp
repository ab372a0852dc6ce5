/*
 * Turns the key-binding table into its file bytes and back. Only keys are stored, in entry order,
 * so position alone ties a key to its command. The version is checked before the table is touched,
 * which leaves a rejected file without effect.
 */
#include "actions/keys/key_binding_file.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"

namespace {

constexpr int32_t HighestKey = 255;

} // namespace

KeyFileReadResult ReadKeyFile(const uint8_t* data, size_t size, KeyBindingTable& table,
                              std::vector<std::string>& notes)
{
    ByteReader reader(data, size < KeyFileSize ? size : KeyFileSize);
    const uint32_t version = reader.U32();
    if (!reader.Ok() || version != KeyFileVersion)
        return KeyFileReadResult::WrongVersion;
    // With 10 bytes, 6 remain after the version: entry 0 is read, 2 bytes are left, and entries 1
    // to 73 keep their keys.
    for (int32_t i = 0; i < KeyBindingTable::EntryCount && reader.Remaining() >= 4; ++i) {
        const int32_t key = reader.I32();
        if (key < -1 || key > HighestKey) {
            // Entry 73 has no built-in default, so its fallback is -1.
            const int32_t fallback = KeyBindingTable::DefaultOf(i).key;
            notes.push_back("Key Bindings: entry " + std::to_string(i) + " holds key " + std::to_string(key) +
                            ", not -1 to 255: using its default " + std::to_string(fallback));
            table.entries[i].key = fallback;
            continue;
        }
        table.entries[i].key = key;
    }
    return KeyFileReadResult::Read;
}

std::vector<uint8_t> WriteKeyFile(const KeyBindingTable& table)
{
    ByteWriter writer;
    writer.U32(KeyFileVersion);
    for (const KeyBinding& binding : table.entries)
        writer.I32(binding.key);
    return writer.Release();
}
