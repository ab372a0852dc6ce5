// The key-name table built from a layout stand-in with the US keys (and one
// dead key): names, plain and shifted characters, the refused lists, and
// the per-frame states and edges.
#include "ui/input/key_name_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Letters, digits, the blank, the numeric pad's signs and a few OEM keys as
// a US layout types them; 0xDE is a dead key.
class UsLayout : public KeyboardLayout {
public:
    // A key that types something, is dead or is named gets its code plus one, so 'A' (65) gives
    // 66; the others give 0, which means the layout lacks the key. The offset lets Translate
    // notice a caller that passes the key where the scan code belongs.
    uint32_t ScanCode(uint32_t key) override { return Plain(key) != 0 || Dead(key) || Named(key) ? key + 1 : 0; }
    // Answers as the system's translation does: -1 for a dead key, 1 when a character was written,
    // 0 when the key types nothing. Each call is logged first, so a test can count the
    // translations.
    int32_t Translate(uint32_t key, uint32_t scanCode, const uint8_t (&state)[256], uint8_t (&out)[2]) override
    {
        EXPECT_EQ(key + 1, scanCode);
        translations.push_back(key);
        if (Dead(key))
            return -1;
        // In a keyboard state the high bit of an entry means the key is down; 0x10 is Shift.
        const bool shift = (state[0x10] & 0x80) != 0;
        out[0] = shift ? Shifted(key) : Plain(key);
        return out[0] != 0 ? 1 : 0;
    }
    std::vector<uint32_t> translations;

private:
    static bool Dead(uint32_t key) { return key == 0xDE; }
    // Keys with a scan code that type nothing.
    static bool Named(uint32_t key) { return key == 0x0D || key == 0x1B || key == 0x25 || key == 0x70; }
    // The numeric pad's digits are left out on purpose of the test table: keys 96 to 105 have no
    // scan code here, yet the built table must still give '0' for 96 and '9' for 105.
    static uint8_t Plain(uint32_t key)
    {
        if (key >= 'A' && key <= 'Z')
            return static_cast<uint8_t>(std::tolower(static_cast<int>(key)));
        if ((key >= '0' && key <= '9') || key == ' ')
            return static_cast<uint8_t>(key);
        switch (key) {
        case 0x08: return 8;     // Backspace types a control character
        case 0x6A: return '*';
        case 0x6B: return '+';
        case 0xBA: return ';';
        case 0xC0: return '`';
        default: return 0;
        }
    }
    // The digit is the index into the row of signs: '1' picks index 1, '!', and '0' picks index 0,
    // ')'. Keys without a shifted form of their own, such as the blank or '*', fall back to the
    // plain character.
    static uint8_t Shifted(uint32_t key)
    {
        static const char digits[] = ")!@#$%^&*(";
        if (key >= 'A' && key <= 'Z')
            return static_cast<uint8_t>(key);
        if (key >= '0' && key <= '9')
            return static_cast<uint8_t>(digits[key - '0']);
        switch (key) {
        case 0xBA: return ':';
        case 0xC0: return '~';
        default: return Plain(key);
        }
    }
};

// Both members are constructed before the constructor's body runs, so Build gets a finished
// layout.
struct Built {
    Built() { table.Build(layout); }
    UsLayout layout;
    KeyNameTable table;
};

// Backspace is the case to watch: the layout types character 8 for it, but the table must hold 0,
// since control characters are not text. The dead key has a scan code and still ends with no name
// and no character.
TEST(KeyNameTableTest, NamesAndCharactersOfTheKeys)
{
    Built built;
    const KeyNameTable& t = built.table;
    struct Case {
        uint32_t key;
        const char* name;
        char plain;
        char shifted;
    } cases[] = {
        {'A', "a", 'a', 'A'},          {'Q', "q", 'q', 'Q'},           {'1', "1", '1', '!'},
        {'6', "6", '6', '^'},          {0xBA, ";", ';', ':'},          {0xC0, "`", '`', '~'},
        {0xDE, "", 0, 0},              {' ', "Spacebar", ' ', ' '},    {8, "Backspace", 0, 0},
        {13, "Enter", 0, 0},           {27, "Esc", 0, 0},              {37, "Left Arrow", 0, 0},
        {58, "NEnt", 0, 0},            {96, "N0", '0', '0'},           {105, "N9", '9', '9'},
        {106, "N*", '*', '*'},         {107, "N+", '+', '+'},          {109, "N-", 0, 0},
        {112, "F1", 0, 0},             {126, "F15", 0, 0},             {160, "Left Shift", 0, 0},
        {165, "Right Alt", 0, 0},      {0xFF, "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, t.GetName(c.key).c_str()) << c.key;
        EXPECT_EQ(c.plain, static_cast<char>(t.Character(c.key, false))) << c.key;
        EXPECT_EQ(c.shifted, static_cast<char>(t.Character(c.key, true))) << c.key;
    }
    // Codes past the last virtual key, 255, must give an empty name and no character instead of
    // reading outside the table.
    EXPECT_STREQ("", t.GetName(256).c_str());
    EXPECT_EQ(0, t.Character(300, false));
    for (int32_t key = 0; key < KeyNameTable::KeyCount; ++key) {
        EXPECT_EQ(0, t.states[key]);
        EXPECT_EQ(0, t.edges[key]);
    }
}

// Translating a dead key leaves its accent waiting in a real layout, where it would join the next
// key translated. The second call uses it up, so the log shows 0xDE twice, while an ordinary key
// such as 'W' appears once.
TEST(KeyNameTableTest, ADeadKeyIsTranslatedTwiceSoTheLayoutForgetsIt)
{
    UsLayout layout;
    EXPECT_EQ(0, KeyNameTable::BuildCharacters(layout, 0xDE, false));
    EXPECT_EQ((std::vector<uint32_t>{0xDE, 0xDE}), layout.translations);
    // Emptied so that the last check sees the two following calls alone: 'W' is logged and 0x2C is
    // not.
    layout.translations.clear();
    EXPECT_EQ('W', KeyNameTable::BuildCharacters(layout, 'W', true));
    EXPECT_EQ(0, KeyNameTable::BuildCharacters(layout, 0x2C, false)) << "no scan code: not translated";
    EXPECT_EQ((std::vector<uint32_t>{'W'}), layout.translations);
}

// Each list is rebuilt by asking about the codes in ascending order and compared whole, so a
// missing code and an extra one both fail. The lists are independent: F1 to F12 (112 to 123) can
// be bound but are ignored while editing, and Tab (9) is in both.
TEST(KeyNameTableTest, TheRefusedKeyLists)
{
    const std::vector<uint32_t> unbindable = {
        1,   2,   3,   4,   5,   6,   8,   9,   12,  13,  16,  17,  18,  19,  20,  21,  23,  24,  25,  27,
        28,  29,  30,  31,  41,  42,  43,  44,  45,  47,  91,  92,  93,  95,  144, 145, 166, 167, 168, 169,
        170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 225, 226, 227, 228, 229, 230,
        231, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251,
        252, 253, 254};
    std::vector<uint32_t> found;
    for (uint32_t key = 1; key <= 254; ++key)
        if (KeyNameTable::IsUnbindableKey(key))
            found.push_back(key);
    EXPECT_EQ(unbindable, found);

    const std::vector<uint32_t> ignored = {9,   20,  38,  40,  112, 113, 114, 115, 116,
                                           117, 118, 119, 120, 121, 122, 123, 160, 161, 162, 163};
    found.clear();
    for (uint32_t key = 0; key < 256; ++key)
        if (KeyNameTable::IsEditIgnoredKey(key))
            found.push_back(key);
    EXPECT_EQ(ignored, found);
}

// A state is 3 while the key is down and 1 while it is up; an edge is 4 on a press, 2 on a release
// and 0 otherwise. In the second frame W goes from 3 to 1 with edge 2 and A from 1 to 3 with edge
// 4; in the third both edges are 0 again. The first frame has no earlier state to compare with, so
// it gives no edge.
TEST(KeyNameTableTest, StatesAndEdgesFollowTheRawFlagsOnceAFrame)
{
    KeyNameTable table;
    uint8_t down[KeyNameTable::KeyCount] = {};
    down['W'] = 1;  // held before the first frame
    struct Frame {
        uint8_t w;
        uint8_t a;
        int32_t wState, wEdge, aState, aEdge;
    } frames[] = {
        {1, 0, 3, 0, 1, 0},  // no press edge for a key down at the start
        {0, 1, 1, 2, 3, 4},
        {0, 1, 1, 0, 3, 0},
        {1, 1, 3, 4, 3, 0},
        {1, 0, 3, 0, 1, 2},
        {1, 0, 3, 0, 1, 0},
    };
    for (const Frame& f : frames) {
        down['W'] = f.w;
        down['A'] = f.a;
        table.UpdateStates(down);
        EXPECT_EQ(f.wState, table.states['W']);
        EXPECT_EQ(f.wEdge, table.edges['W']);
        EXPECT_EQ(f.aState, table.states['A']);
        EXPECT_EQ(f.aEdge, table.edges['A']);
    }
}

} // namespace
