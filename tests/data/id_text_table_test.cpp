/*
 * Checks a table of texts by id. RegisterIds adds a fixed set of ids with empty texts and leaves
 * texts that are already there alone, so it can be called again at any time. Find copies a text
 * out and reports whether the id is present. The last test goes through the table shared by the
 * whole process.
 */
#include "data/id_text_table.h"

#include <gtest/gtest.h>

#include <string>

#include "data/game_data.h"

namespace {

TEST(IdTextTable, RegisteredIdsHaveEmptyTexts)
{
    IdTextTable table;
    EXPECT_TRUE(table.RegisterIds());
    EXPECT_EQ(table.Count(), 258u);
    struct Case {
        int32_t id;
        bool found;
    };
    // The 258 registered ids fit the range 1 to 259 without 9. A miss must leave the output
    // unchanged, while a registered id sets it to empty.
    const Case cases[] = {{0, false},  {1, true},    {8, true},    {9, false},      {10, true},
                          {33, true},  {259, true},  {260, false}, {265, false},    {-1, false},
                          {-247, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        YTextLong out("unchanged");
        EXPECT_EQ(table.Find(c.id, out), c.found) << c.id;
        EXPECT_STREQ(out, c.found ? "" : "unchanged") << c.id;
    }
    // Registering again adds nothing.
    EXPECT_TRUE(table.RegisterIds());
    EXPECT_EQ(table.Count(), 258u);
}

TEST(IdTextTable, InsertedTextsAreFoundAndKeptWhenRegistering)
{
    IdTextTable table;
    table.Insert(33) = "Label";
    table.Insert(9) = std::string(1500, 'x').c_str();
    EXPECT_TRUE(table.RegisterIds());
    EXPECT_EQ(table.Count(), 259u);
    YTextLong out;
    ASSERT_TRUE(table.Find(33, out));
    EXPECT_STREQ(out, "Label");
    ASSERT_TRUE(table.Find(9, out));
    // The text holds at most 1023 characters; the rest of the 1500 is cut.
    EXPECT_EQ(out.Length(), 1023);
    // Insert of a present id gives its text.
    EXPECT_STREQ(table.Insert(33), "Label");
    EXPECT_EQ(table.Count(), 259u);
}

TEST(IdTextTable, GameDataRegistersTheProcessTable)
{
    GameData().RegisterIdTexts();
    YTextLong out("unchanged");
    EXPECT_TRUE(IdTexts().Find(259, out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(IdTexts().Find(9, out));
    EXPECT_EQ(IdTexts().Count(), 258u);
}

} // namespace
