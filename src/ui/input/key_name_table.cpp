/*
 * Turns a keyboard layout into lookup tables for names and typed characters, and raw key-down
 * flags into per-frame states and edges. Build asks the layout for each key's characters, then
 * lets BuildDisplayNames replace the names and characters of special keys. After that the names
 * and characters are only read, while UpdateStates rewrites the states and edges on every call.
 * The two static tests classify key codes and use none of the tables.
 */
#include "ui/input/key_name_table.h"

#include "ui/input/virtual_keys.h"

#include <cstring>

namespace {

// The high bit marks the key as held down, which is the bit a translation looks at for Shift.
constexpr uint8_t kShiftDown = 0x81;

struct SpecialKey {
    uint32_t code;
    const char* name;
    // True for keys that need a longer name but still type something, such as 106, shown as N* and
    // typing its character; otherwise both characters are cleared.
    bool keepCharacters;
};

// Names of the keys that type nothing printable, or whose character alone
// would not say which key it is.
constexpr SpecialKey kSpecialKeys[] = {
    {8, "Backspace", false},      {9, "Tab", false},         {13, "Enter", false},
    {27, "Esc", false},           {32, "Spacebar", true},    {33, "Page Up", false},
    {34, "Page Down", false},     {35, "End", false},        {36, "Home", false},
    {37, "Left Arrow", false},    {38, "Up Arrow", false},   {39, "Right Arrow", false},
    {40, "Down Arrow", false},    {44, "Print Screen", false}, {45, "Insert", false},
    {46, "Delete", false},        {58, "NEnt", false},       {91, "Left Windows", false},
    {92, "Right Windows", false}, {106, "N*", true},         {107, "N+", true},
    {109, "N-", true},            {110, "N.", true},         {111, "N/", true},
    {160, "Left Shift", false},   {161, "Right Shift", false}, {162, "Left Ctrl", false},
    {163, "Right Ctrl", false},   {164, "Left Alt", false},  {165, "Right Alt", false},
};

// Both ends are included.
bool InKeyRange(uint32_t value, uint32_t first, uint32_t last) { return value >= first && value <= last; }

} // namespace

KeyNameTable::KeyNameTable()
{
    std::memset(plainCharacters, 0, sizeof plainCharacters);
    std::memset(shiftedCharacters, 0, sizeof shiftedCharacters);
    std::memset(states, 0, sizeof states);
    std::memset(edges, 0, sizeof edges);
}

void KeyNameTable::Build(KeyboardLayout& layout)
{
    for (uint32_t key = 0; key < KeyCount; ++key) {
        plainCharacters[key] = BuildCharacters(layout, key, false);
        shiftedCharacters[key] = BuildCharacters(layout, key, true);
        // A key that types nothing has character 0, which makes this an empty string.
        const char name[2] = {static_cast<char>(plainCharacters[key]), '\0'};
        names[key] = name;
        states[key] = 0;
        edges[key] = 0;
        // Has to come last, since it overwrites the name and characters set just above.
        BuildDisplayNames(key);
    }
}

uint8_t KeyNameTable::BuildCharacters(KeyboardLayout& layout, uint32_t virtualKey, bool shifted)
{
    uint8_t keyState[KeyCount] = {};
    if (shifted)
        keyState[VirtualKey::Shift] = kShiftDown;
    const uint32_t scanCode = layout.ScanCode(virtualKey);
    // A key the layout does not have cannot be translated, so it types nothing.
    if (scanCode == 0)
        return 0;
    uint8_t characters[2] = {0, 0};
    if (layout.Translate(virtualKey, scanCode, keyState, characters) != -1)
        return characters[0];
    // A dead key: the second call clears what the layout keeps pending.
    uint8_t ignored[2] = {0, 0};
    // Without this call the pending accent would combine with the next key translated and spoil
    // its character.
    layout.Translate(virtualKey, scanCode, keyState, ignored);
    return 0;
}

bool KeyNameTable::BuildDisplayNames(uint32_t virtualKey)
{
    if (virtualKey >= KeyCount)
        return false;
    char name[8] = {};
    if (InKeyRange(virtualKey, VirtualKey::Numpad0, VirtualKey::Numpad0 + 9)) {
        // The digit is stored for both cases whatever the layout said: Numpad0 + 3 is named N3 and
        // types 3 with or without Shift.
        const char digit = static_cast<char>('0' + (virtualKey - VirtualKey::Numpad0));
        name[0] = 'N';
        name[1] = digit;
        names[virtualKey] = name;
        plainCharacters[virtualKey] = static_cast<uint8_t>(digit);
        shiftedCharacters[virtualKey] = static_cast<uint8_t>(digit);
        return true;
    }
    if (InKeyRange(virtualKey, VirtualKey::F1, VirtualKey::F15)) {
        YTextShort function("F");
        // Counted from F1, so F1 + 11 gives F12. Function keys type nothing, hence the cleared
        // characters.
        function.AppendInt(static_cast<int32_t>(virtualKey - VirtualKey::F1 + 1));
        names[virtualKey] = function;
        plainCharacters[virtualKey] = 0;
        shiftedCharacters[virtualKey] = 0;
        return true;
    }
    for (const SpecialKey& key : kSpecialKeys) {
        if (key.code != virtualKey)
            continue;
        names[virtualKey] = key.name;
        if (!key.keepCharacters) {
            plainCharacters[virtualKey] = 0;
            shiftedCharacters[virtualKey] = 0;
        }
        return true;
    }
    return false;
}

YTextShort KeyNameTable::GetName(uint32_t virtualKey) const
{
    return virtualKey < KeyCount ? names[virtualKey] : YTextShort();
}

uint8_t KeyNameTable::Character(uint32_t virtualKey, bool shifted) const
{
    if (virtualKey >= KeyCount)
        return 0;
    return shifted ? shiftedCharacters[virtualKey] : plainCharacters[virtualKey];
}

bool KeyNameTable::IsUnbindableKey(uint32_t k)
{
    // Codes absent from this list can be bound, among them 32 to 40 (space, paging and arrow keys)
    // and 46 (Delete). Codes 0 and 255 also give false, so a caller has to keep to 1..254 itself.
    return InKeyRange(k, 1, 6) || k == 8 || k == 9 || k == 12 || k == 13 || InKeyRange(k, 16, 18) || k == 19 ||
           k == 20 || k == 21 || InKeyRange(k, 23, 25) || InKeyRange(k, 27, 31) || InKeyRange(k, 41, 45) || k == 47 ||
           InKeyRange(k, 91, 93) || k == 95 || k == 144 || k == 145 || InKeyRange(k, 166, 183) ||
           InKeyRange(k, 225, 231) || InKeyRange(k, 233, 254);
}

bool KeyNameTable::IsEditIgnoredKey(uint32_t k)
{
    using namespace VirtualKey;
    // Left and Right are absent because they are not ignored in editing, and the range ends at F12
    // although names go up to F15.
    return k == Tab || k == Capital || k == Up || k == Down || InKeyRange(k, F1, F12) || k == LeftShift ||
           k == RightShift || k == LeftControl || k == RightControl;
}

void KeyNameTable::UpdateStates(const uint8_t (&keyDown)[KeyCount])
{
    for (int32_t key = 0; key < KeyCount; ++key) {
        // The old state must be read before it is overwritten, as the edge comes from comparing
        // the two. A key held for three frames gives edges 4, 0, 0 and then 2 on release. The
        // state 0 left by Build matches neither test, so the first frame gives no edge. A press
        // and release between two calls leaves no trace.
        const int32_t old = states[key];
        if (keyDown[key] != 0) {
            states[key] = StateDown;
            edges[key] = old == StateUp ? EdgePressed : 0;
        } else {
            states[key] = StateUp;
            edges[key] = old == StateDown ? EdgeReleased : 0;
        }
    }
}
