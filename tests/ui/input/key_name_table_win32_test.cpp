// The key-name table built from the system's keyboard layout (US under
// Wine): names and the characters typed with and without Shift.
#include "ui/input/key_name_table.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Builds the table from the system's own layout and checks a sample of keys for their name and
// both characters. The expected values are those of a US layout, so the punctuation and shifted
// digits fail under another one.
TEST(SystemKeyNames, TheUsLayoutsNamesAndCharacters)
{
    KeyNameTable table;
    table.Build(SystemKeyboardLayout());
    struct Case {
        uint32_t key;
        const char* name;
        char plain;
        char shifted;
    } cases[] = {
        {'A', "a", 'a', 'A'},
        {'Z', "z", 'z', 'Z'},
        {'1', "1", '1', '!'},
        {'0', "0", '0', ')'},
        {VK_OEM_1, ";", ';', ':'},
        {VK_OEM_2, "/", '/', '?'},
        {VK_OEM_7, "'", '\'', '"'},
        {VK_OEM_MINUS, "-", '-', '_'},
        {VK_SPACE, "Spacebar", ' ', ' '},
        {VK_RETURN, "Enter", 0, 0},
        {VK_BACK, "Backspace", 0, 0},
        {VK_ESCAPE, "Esc", 0, 0},
        {VK_NUMPAD7, "N7", '7', '7'},
        {VK_MULTIPLY, "N*", '*', '*'},
        {VK_F10, "F10", 0, 0},
        {VK_LSHIFT, "Left Shift", 0, 0},
        {VK_DELETE, "Delete", 0, 0},
        {58, "NEnt", 0, 0},
    };
    // A 0 in the expected characters means that the key gives no text, which includes Enter,
    // Backspace and Esc although the system translates them to control characters. Code 58 is not
    // a virtual key of the system; its name comes from the table.
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, table.GetName(c.key).c_str()) << c.key;
        EXPECT_EQ(c.plain, static_cast<char>(table.Character(c.key, false))) << c.key;
        EXPECT_EQ(c.shifted, static_cast<char>(table.Character(c.key, true))) << c.key;
    }
}

} // namespace
