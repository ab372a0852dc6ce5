// The key-binding window's layout: the boxes count 0-74 in the order they
// are added and each edits the table entry of its number, whose command is
// the one its row names.
#include "actions/keys/keybind_layout.h"

#include "actions/keys/key_binding_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeybindLayout, BoxNumbersFollowTheRowsAndMatchTheTablesCommands)
{
    int32_t box = 0, captions = 0;
    for (int32_t g = 0; g < KeybindLayout::GroupCount; ++g) {
        const KeybindGroup& group = KeybindGroupAt(g);
        for (int32_t r = 0; r < group.rowCount; ++r) {
            const KeybindRow& row = group.rows[r];
            ++captions;
            for (int32_t b = 0; b < row.boxes; ++b, ++box) {
                const std::string where = std::string(row.caption) + " box " + std::to_string(box);
                if (box == 25) {
                    EXPECT_EQ(KeyBindingTable::DefaultOf(box).command, 24) << "sleep in the second box";
                    continue;
                }
                EXPECT_EQ(KeyBindingTable::DefaultOf(box).command, row.command) << where;
            }
        }
    }
    EXPECT_EQ(box, KeybindLayout::BoxCount);
    EXPECT_EQ(captions, 62);
    // The action bars: each row is captioned after the bar its command
    // toggles (35 the skills bar, 36 the resource bar); the entries keep
    // their commands, so stored key files keep their meaning.
    const KeybindGroup& bars = KeybindGroupAt(4);
    ASSERT_EQ(bars.rowCount, 4);
    EXPECT_STREQ(bars.rows[2].caption, "Skills");
    EXPECT_EQ(KeyBindingTable::DefaultOf(47).command, 35);
    EXPECT_STREQ(bars.rows[3].caption, "Resources");
    EXPECT_EQ(KeyBindingTable::DefaultOf(48).command, 36);
    EXPECT_STREQ(KeybindGroupAt(7).rows[1].caption, "Drink");
}
