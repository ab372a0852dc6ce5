/*
 * Fills the binding table from the built-in defaults and answers look-ups by command or by entry.
 * The live entries and the edit copy are separate; SaveKeys brings the copy level with the live
 * keys, and a reset ends with it so both start equal.
 */
#include "actions/keys/key_binding_table.h"

namespace {

constexpr int32_t DefaultCount = 73;

// Entries 0-72: {key, command}. Entries 0-23 pair a main and a second key
// for one command; 21 (0) and 23 (58) hold no keyboard key of their own.
constexpr KeyBinding Defaults[DefaultCount] = {
    {87, 11},  {104, 11}, {83, 12},  {101, 12}, {65, 13},  {100, 13}, {68, 14},  {102, 14},
    {81, 15},  {103, 15}, {69, 16},  {105, 16}, {160, 17}, {96, 17},  {88, 18},  {110, 18},
    {84, 19},  {106, 19}, {71, 20},  {111, 20}, {70, 21},  {0, 21},   {32, 22},  {58, 22},
    {86, 23},  {66, 24},  {36, 73},  {82, 7},   {38, 48},  {40, 49},  {67, 25},  {164, 27},
    {49, 28},  {50, 29},  {51, 30},  {52, 31},  {74, 37},  {75, 38},  {73, 39},  {89, 40},
    {85, 41},  {79, 42},  {80, 43},  {191, 44}, {77, 45},  {46, 33},  {35, 34},  {33, 35},
    {34, 36},  {76, 50},  {78, 51},  {188, 52}, {190, 53}, {53, 54},  {54, 55},  {55, 56},
    {56, 57},  {57, 58},  {48, 59},  {189, 60}, {187, 61}, {72, 26},  {112, 62}, {113, 63},
    {114, 64}, {115, 65}, {116, 66}, {117, 67}, {118, 68}, {119, 69}, {120, 70}, {121, 71},
    {122, 72},
};

} // namespace

KeyBindingTable::KeyBindingTable()
{
    SetDefaults();
    selectedEntry = -1;
}

void KeyBindingTable::SetDefaults()
{
    // Entry 73 lies past the defaults: a reset leaves its live key alone, yet that key still
    // reaches the edit copy.
    for (int32_t i = 0; i < DefaultCount; ++i)
        entries[i] = Defaults[i];
    SaveKeys();
}

bool KeyBindingTable::SaveKeys()
{
    for (int32_t i = 0; i < EntryCount; ++i)
        editKeys[i] = entries[i].key;
    return true;
}

int32_t KeyBindingTable::FindKey(int32_t command) const
{
    // The main key comes before the second one: by default command 11 gives 87, not 104. A main
    // key cleared to 0 still ends the search, so the result is 0 even while 104 stays bound.
    for (const KeyBinding& binding : entries) {
        if (binding.command == command)
            return binding.key;
    }
    return 0;
}

KeyBinding KeyBindingTable::DefaultOf(int32_t entry)
{
    return entry >= 0 && entry < DefaultCount ? Defaults[entry] : KeyBinding();
}
