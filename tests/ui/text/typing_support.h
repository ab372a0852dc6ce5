// Typing for the text-input and key-routing tests: a stand-in for the
// modifier keys and the clipboard, and a key table of the US characters.
#pragma once

#include "core/text.h"
#include "ui/input/edit_platform.h"
#include "ui/input/key_name_table.h"

#include <cctype>
#include <cstdint>
#include <string>

struct FakePlatform : EditPlatform {
    bool ShiftDown() override { return shift; }
    bool ControlDown() override { return control; }
    bool CopyText(const char* text, int32_t length) override
    {
        clipboard.assign(text, static_cast<size_t>(length));
        ++copies;
        return true;
    }
    YTextLong PasteText(void* owner) override
    {
        pasteOwner = owner;
        return YTextLong(clipboard.c_str());
    }
    bool shift = false;
    bool control = false;
    std::string clipboard;
    int copies = 0;
    void* pasteOwner = nullptr;
};

// The US layout's sign keys: virtual key, plain and shifted character.
struct UsSignKey {
    uint32_t code;
    char plain;
    char shifted;
};
constexpr UsSignKey UsSignKeys[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
    {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
constexpr char UsShiftedDigits[] = ")!@#$%^&*(";

// Letters, digits, the blank and the sign keys, with their shifted
// characters.
inline KeyNameTable UsKeys()
{
    KeyNameTable keys;
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        keys.plainCharacters[c] = static_cast<uint8_t>(std::tolower(static_cast<int>(c)));
        keys.shiftedCharacters[c] = static_cast<uint8_t>(c);
    }
    for (uint32_t c = '0'; c <= '9'; ++c) {
        keys.plainCharacters[c] = static_cast<uint8_t>(c);
        keys.shiftedCharacters[c] = static_cast<uint8_t>(UsShiftedDigits[c - '0']);
    }
    keys.plainCharacters[' '] = keys.shiftedCharacters[' '] = ' ';
    for (const UsSignKey& key : UsSignKeys) {
        keys.plainCharacters[key.code] = static_cast<uint8_t>(key.plain);
        keys.shiftedCharacters[key.code] = static_cast<uint8_t>(key.shifted);
    }
    return keys;
}

// The virtual key and Shift state that type c with UsKeys.
struct TypedKey {
    uint32_t code;
    bool shift;
};
inline TypedKey KeyForCharacter(char c)
{
    if (std::isupper(static_cast<unsigned char>(c)))
        return {static_cast<uint32_t>(c), true};
    if (std::islower(static_cast<unsigned char>(c)))
        return {static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), false};
    for (const UsSignKey& key : UsSignKeys) {
        if (c == key.plain || c == key.shifted)
            return {key.code, c == key.shifted};
    }
    for (uint32_t digit = 0; digit < 10; ++digit) {
        if (c == UsShiftedDigits[digit])
            return {'0' + digit, true};
    }
    return {static_cast<uint32_t>(c), false};
}
