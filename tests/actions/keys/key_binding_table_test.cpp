// The key-binding table: its defaults' shape, the edit copy, and the key
// search that the key labels use, which stops at the first entry of the
// command even when its key is cleared.
#include "actions/keys/key_binding_table.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyBindingTable, DefaultsHoldEachKeyOnceAndLeaveEntry73Unset)
{
    const KeyBindingTable table;
    EXPECT_EQ(table.selectedEntry, -1);
    std::set<int32_t> keys;
    // Entry 73 is left out because its command is -1, which the check on commands would refuse.
    // The placeholder keys 0 and 58 count as keys here, so neither may occur twice.
    for (int32_t i = 0; i < 73; ++i) {
        EXPECT_TRUE(keys.insert(table.entries[i].key).second) << "entry " << i << " repeats a key";
        EXPECT_GE(table.entries[i].command, 0) << i;
        EXPECT_EQ(table.editKeys[i], table.entries[i].key) << i;
    }
    EXPECT_EQ(table.entries[73].key, -1);
    EXPECT_EQ(table.entries[73].command, -1);
    // Main and second keys of one command, with the two placeholders.
    EXPECT_EQ(table.entries[0].command, table.entries[1].command);
    EXPECT_EQ(table.entries[21].key, 0);
    EXPECT_EQ(table.entries[23].key, 58);
    EXPECT_EQ(table.entries[KeyBindingTable::BlockEntry].key, 164) << "left Alt blocks";
    EXPECT_EQ(table.entries[72].key, 122);
    EXPECT_EQ(table.entries[72].command, 72);
}

TEST(KeyBindingTable, DefaultsRestoreEntries0To72AndTheEditCopyButKeepEntry73)
{
    KeyBindingTable table;
    table.entries[4].key = 90;
    table.entries[73] = {120, -1};
    table.editKeys[10] = 5;
    table.selectedEntry = 12;
    table.SetDefaults();
    EXPECT_EQ(table.entries[4].key, 65);
    EXPECT_EQ(table.entries[73].key, 120) << "the defaults do not set entry 73";
    EXPECT_EQ(table.editKeys[10], 69);
    // The edit copy follows the live entries here, not a list of defaults, so it picks up the 120
    // that entry 73 kept.
    EXPECT_EQ(table.editKeys[73], 120);
    EXPECT_EQ(table.selectedEntry, 12) << "only the window's key boxes choose the entry";

    table.entries[2].key = 77;
    // SaveKeys copies from the live entries to the edit copy, so the 77 written to entry 2 appears
    // in editKeys[2].
    EXPECT_TRUE(table.SaveKeys());
    EXPECT_EQ(table.editKeys[2], 77);
}

TEST(KeyBindingTable, FindKeyTakesTheFirstEntryOfTheCommand)
{
    KeyBindingTable table;
    struct Case {
        const char* what;
        // -1 leaves the defaults as they are, and key is then unused.
        int32_t entry;
        int32_t key;
        int32_t command;
        int32_t found;
    } cases[] = {
        {"the main key", -1, 0, 11, 87},
        {"a command no entry has", -1, 0, 0, 0},
        {"a command without an object (attack 1)", -1, 0, 28, 49},
        {"the main key cleared: 0, though the second key is bound", 0, 0, 11, 0},
        {"the main key unset: -1", 2, -1, 12, -1},
        {"the second key alone", 4, 0, 14, 68},
    };
    for (const Case& c : cases) {
        KeyBindingTable t;
        if (c.entry >= 0)
            t.entries[c.entry].key = c.key;
        // A result of 0 has two causes, a command that no entry has and a first entry whose key is
        // cleared, so it cannot tell a caller which. An unset key comes back as -1.
        EXPECT_EQ(t.FindKey(c.command), c.found) << c.what;
    }
}
