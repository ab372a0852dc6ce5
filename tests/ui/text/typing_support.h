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

// Letters, digits and a few signs, with their shifted characters.
inline KeyNameTable UsKeys()
{
    KeyNameTable keys;
    for (uint32_t c = 'A'; c <= 'Z'; ++c) {
        keys.plainCharacters[c] = static_cast<uint8_t>(std::tolower(static_cast<int>(c)));
        keys.shiftedCharacters[c] = static_cast<uint8_t>(c);
    }
    const char shiftedDigits[] = ")!@#$%^&*(";
    for (uint32_t c = '0'; c <= '9'; ++c) {
        keys.plainCharacters[c] = static_cast<uint8_t>(c);
        keys.shiftedCharacters[c] = static_cast<uint8_t>(shiftedDigits[c - '0']);
    }
    keys.plainCharacters[' '] = keys.shiftedCharacters[' '] = ' ';
    keys.plainCharacters[0xBD] = '-';   // minus key
    keys.shiftedCharacters[0xBD] = '_';
    keys.plainCharacters[0xBE] = '.';   // full stop key
    keys.shiftedCharacters[0xBE] = '>';
    keys.plainCharacters[0xDE] = '\'';
    keys.shiftedCharacters[0xDE] = '"';
    keys.plainCharacters[0xBF] = '/';   // slash key
    keys.shiftedCharacters[0xBF] = '?';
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
    switch (c) {
    case '-': return {0xBD, false};
    case '_': return {0xBD, true};
    case '.': return {0xBE, false};
    case '\'': return {0xDE, false};
    case '/': return {0xBF, false};
    case '*': return {'8', true};
    case '!': return {'1', true};
    default: return {static_cast<uint32_t>(c), false};
    }
}
