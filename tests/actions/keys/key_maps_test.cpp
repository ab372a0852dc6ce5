// The key maps: the fixed and free-camera keys, and the bound-key map's
// rebuild from the key-binding table (later entries win, reserved keys keep
// their entry, damaged keys are never an index).
#include "actions/keys/key_maps.h"

#include "actions/keys/key_binding_table.h"

#include <gtest/gtest.h>

namespace {

// Starts from cleared maps each time, so no reserved key is carried over from an earlier table. A
// test of what survives a rebuild has to call BuildBoundMap again on one KeyMaps instead.
KeyMaps Built(const KeyBindingTable& table)
{
    KeyMaps maps;
    maps.Clear();
    maps.SetFixedKeys();
    maps.BuildBoundMap(table);
    return maps;
}

} // namespace

TEST(KeyMaps, FixedAndFreeCameraKeysAndTheMouseEntries)
{
    const KeyMaps maps = Built(KeyBindingTable());
    int32_t fixedCount = 0;
    // 0 is a real command, the one on key 27, so an unused place is recognised by its negative
    // value and not by zero.
    for (int32_t command : maps.fixed)
        fixedCount += command >= 0 ? 1 : 0;
    EXPECT_EQ(fixedCount, 4);
    EXPECT_EQ(maps.fixed[27], 0);
    EXPECT_EQ(maps.fixed[44], 6);
    EXPECT_EQ(maps.fixed[45], 74);
    EXPECT_EQ(maps.fixed[144], 5);

    EXPECT_EQ(maps.bound[256], 8);
    EXPECT_EQ(maps.bound[257], -1);
    EXPECT_EQ(maps.bound[258], 9);
    EXPECT_EQ(maps.bound[259], 10);

    int32_t freeCount = 0;
    for (int32_t command : maps.freeCamera)
        freeCount += command >= 0 ? 1 : 0;
    EXPECT_EQ(freeCount, 21);
    EXPECT_EQ(maps.freeCamera['W'], 11);
    EXPECT_EQ(maps.freeCamera['S'], 12);
    EXPECT_EQ(maps.freeCamera['A'], -1) << "the free camera has no side steps";
    EXPECT_EQ(maps.freeCamera['D'], -1);
    EXPECT_EQ(maps.freeCamera[101], 93) << "numeric pad 5: home";
    EXPECT_EQ(maps.freeCamera[256], -1) << "no mouse entries";

    // The defaults: each key to its command; the placeholders 0 and 58 too.
    EXPECT_EQ(maps.bound['W'], 11);
    EXPECT_EQ(maps.bound[104], 11);
    EXPECT_EQ(maps.bound[0], 21);
    EXPECT_EQ(maps.bound[58], 22);
    EXPECT_EQ(maps.bound[164], 27) << "block: no object, the entry is written all the same";
    EXPECT_EQ(maps.bound[27], -1) << "Escape is the fixed map's";
}

TEST(KeyMaps, TheLaterOfTwoEntriesWithOneKeyDecides)
{
    KeyBindingTable table;
    table.entries[40].key = 'W';  // Social, after Forward's entry 0
    EXPECT_EQ(Built(table).bound['W'], 41);
    table.entries[40].key = 85;
    table.entries[0].key = 'J';  // Forward, before Stats' entry 36
    // Entry 0 writes command 11 to J first, then entry 36, which holds J by default, overwrites it
    // with 37.
    EXPECT_EQ(Built(table).bound['J'], 37);
    table.entries[73].key = 'J';  // Eat: no command
    EXPECT_EQ(Built(table).bound['J'], -1) << "entry 73 has command -1 and comes last";
}

TEST(KeyMaps, AReservedKeyKeepsItsEntryAfterItsBindingMoves)
{
    KeyBindingTable table;
    KeyMaps maps = Built(table);
    table.entries[27].key = 9;  // Chat Reply on Tab
    maps.BuildBoundMap(table);
    EXPECT_EQ(maps.bound[9], 7);
    EXPECT_EQ(maps.bound['R'], -1);
    // The rebuild above left command 7 on Tab. Going back to R adds the command there without
    // removing it from Tab, so both keys run command 7 after the next rebuild.
    table.entries[27].key = 'R';
    table.entries[12].key = 'M';  // Walk moves onto M, which Map's later entry 44 holds
    maps.BuildBoundMap(table);
    EXPECT_EQ(maps.bound['R'], 7);
    EXPECT_EQ(maps.bound[9], 7) << "a reserved key is never cleared by a rebuild";
    EXPECT_EQ(maps.bound[160], -1) << "left Shift is not reserved: cleared";
    EXPECT_EQ(maps.bound['M'], 45) << "Map's later entry wins over Walk";
}

TEST(KeyMaps, KeysOutsideTheMapAreSkipped)
{
    KeyBindingTable table;
    // 256 is the telling case: the bound array goes on to 259 for the mouse entries, so a check
    // against the array's size would let this key overwrite the left button's command 8. The limit
    // has to be the highest key, 255.
    table.entries[0].key = 256;
    table.entries[1].key = -7;
    table.entries[2].key = 1 << 20;
    const KeyMaps maps = Built(table);
    EXPECT_EQ(maps.bound[256], 8) << "entry 256 is the left button's, not a key's";
    EXPECT_EQ(maps.bound['W'], -1);
    EXPECT_EQ(maps.bound[104], -1);
    EXPECT_EQ(maps.bound['S'], -1);
    EXPECT_EQ(maps.bound[101], 12) << "the entries after them still bind";
}

TEST(KeyMaps, HeldCommandsRunWhileDownOthersOnThePress)
{
    // Trigger 3 goes by the level: it is due while the level is 3, whatever the edge. Trigger 4
    // goes by the edge: it is due on edge 4 and not again while the level stays 3 with edge 0.
    struct Case {
        int32_t trigger, level, edge;
        bool due;
    } cases[] = {
        {3, 3, 4, true}, {3, 3, 0, true}, {3, 1, 2, false}, {3, 1, 0, false},
        {4, 3, 4, true}, {4, 3, 0, false}, {4, 1, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyCommandDue(c.trigger, c.level, c.edge), c.due) << c.trigger << " " << c.level << " " << c.edge;
}
