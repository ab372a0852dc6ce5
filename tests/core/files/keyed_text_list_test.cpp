/*
 * Checks how YKeyedTextList turns a text table from a pack into an ordered list of keys and texts.
 * The tests write a small table into an archive or a loose folder, choose with a scoped switch
 * which of the two is read, load it and compare the list entry by entry. Lookup with repeated
 * keys, appending a second table and the reports of failed loads are covered too.
 */
#include "core/files/keyed_text_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "support/writers/pack_writer.h"
#include "support/writers/text_bytes.h"

namespace {

using Entries = std::vector<std::pair<int32_t, std::string>>;

Entries EntriesOf(const YKeyedTextList& list)
{
    Entries out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        out.emplace_back(list.At(i).key, list.At(i).text.c_str());
    }
    return out;
}

// Sets the global loose-files switch for one scope. The old value is saved before the new one is
// set and put back by the destructor, so a test that returns early on a failed ASSERT does not
// change the mode for later tests.
class LooseFilesMode {
public:
    explicit LooseFilesMode(bool loose) : m_saved(PackLooseFiles()) { SetPackLooseFiles(loose); }
    ~LooseFilesMode() { SetPackLooseFiles(m_saved); }

private:
    bool m_saved;
};

} // namespace

TEST(KeyedTextList, TablesLoadAsTheFormatSays)
{
    struct Case {
        const char* what;
        std::string table;
        Entries expected;
    };
    // Longer than a line may be. The 1023 characters that are kept include the key and its tab, so
    // "8\t" leaves 1023 - 2 = 1021 for the text, and the rest of the line is dropped instead of
    // becoming an entry of its own.
    const std::string longText(1100, 'w');
    const Case cases[] = {
        {"carets become line breaks", "12\tone^two^three\n", {{12, "one\ntwo\nthree"}}},
        {"keys read as atoi reads them", "7a\tseven\nabc\tzero\n  -12\tminus\n+3\tplus\n",
         {{7, "seven"}, {0, "zero"}, {-12, "minus"}, {3, "plus"}}},
        {"key too large is clamped", "99999999999\tbig\n-99999999999\tsmall\n",
         {{INT32_MAX, "big"}, {INT32_MIN, "small"}}},
        {"later tabs stay in the text", "4\tx\ty\tz\n", {{4, "x\ty\tz"}}},
        {"first line without a tab goes under key 0", "no tab here\n3\tthree\n",
         {{0, "no tab here"}, {3, "three"}}},
        {"a line without a tab joins the last key", "5\tfirst\ncontinued\n6\tsix\n",
         {{5, "first"}, {5, "continued"}, {6, "six"}}},
        {"comments are passed over", "// header\n1\ta\n/2\tb\n3\tc", {{1, "a"}, {3, "c"}}},
        {"the first empty line ends the table", "1\ta\n2\tb\n3\tc\n\n4\td\n5\te\n",
         {{1, "a"}, {2, "b"}, {3, "c"}}},
        {"carriage returns are dropped; one alone is an empty line", "1\ta\r\n2\tb\r\n\r\n3\tc\r\n",
         {{1, "a"}, {2, "b"}}},
        {"a high byte ends the line; the rest joins the key", "1\tab\xE9" "cd\n2\tx\n",
         {{1, "ab"}, {1, "cd"}, {2, "x"}}},
        {"a line starting with a high byte ends the table", "1\ta\n\xE9" "2\tb\n3\tc\n", {{1, "a"}}},
        {"texts are cut at 1023 characters", "8\t" + longText + "\n9\tnine\n",
         {{8, longText.substr(0, 1021)}, {9, "nine"}}},
        {"empty text", "10\t\n11\televen\n", {{10, ""}, {11, "eleven"}}},
    };
    for (const Case& c : cases) {
        const std::string pack = UniquePackName("Source");
        StandardPackFiles standard;
        ASSERT_TRUE(standard.WriteArchive(
            pack, BuildPackArchive({{"table.mess", TextBytes(c.table)}}, 2, PackFixtureZlib).bytes));
        // The switch has to be set before Load, which then takes the table from the archive just
        // written and not from a loose folder.
        LooseFilesMode mode(false);
        YKeyedTextList list;
        ASSERT_TRUE(list.Load(pack.c_str(), "table.mess")) << c.what;
        EXPECT_EQ(EntriesOf(list), c.expected) << c.what;
    }
}

TEST(KeyedTextList, FindGivesTheFirstTextOfAKey)
{
    const std::string pack = UniquePackName("Source");
    StandardPackFiles standard;
    ASSERT_TRUE(standard.WriteLoose(pack, {{"mess_tutorial.mess", TextBytes("5\tfirst\n5\tsecond\n6\tsix\n")},
                                           {"mess_tuttitle.mess", TextBytes("5\ttitle\n")}}));
    LooseFilesMode mode(true);
    YKeyedTextList list;
    ASSERT_TRUE(list.Load(pack.c_str(), "mess_tutorial.mess"));
    EXPECT_STREQ(list.Find(5).c_str(), "first");
    EXPECT_STREQ(list.Find(6).c_str(), "six");
    EXPECT_STREQ(list.Find(7).c_str(), "");

    // A second table is appended; earlier keys still win.
    ASSERT_TRUE(list.Load(pack.c_str(), "mess_tuttitle.mess"));
    // The second table adds its one entry behind the three already there, so "title" sits at index
    // 3 and Find(5) still meets "first" before it.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_STREQ(list.Find(5).c_str(), "first");
    EXPECT_STREQ(list.At(3).text.c_str(), "title");
}

TEST(KeyedTextList, MissingTableIsReportedAndChangesNothing)
{
    ReporterInit();
    // History must be on before the loads below, as their reports are read back from it.
    ErrorReporter().keepHistory = true;
    LooseFilesMode mode(false);
    const std::string pack = UniquePackName("Source");
    StandardPackFiles standard;
    ASSERT_TRUE(standard.WriteArchive(
        pack, BuildPackArchive({{"mess_charcreator.mess", TextBytes("1\tone\n")}}, 1, PackFixtureLzw).bytes));

    YKeyedTextList list;
    ASSERT_TRUE(list.Load(pack.c_str(), "mess_charcreator.mess"));
    EXPECT_FALSE(list.Load(pack.c_str(), "mess_missing.mess"));
    EXPECT_FALSE(list.Load(UniquePackName("NoPack").c_str(), "mess_tutorial.mess"));
    EXPECT_FALSE(list.Load(pack.c_str(), ""));
    // The entry loaded before the three failures is still there, alone and unchanged.
    EXPECT_EQ(EntriesOf(list), (Entries{{1, "one"}}));

    char text[1024];
    // Reports come back newest first, so the expected texts run in the opposite order to the
    // failed loads: the empty name, the missing pack, then the missing table. The fourth pop finds
    // nothing, so a failed load reports exactly once.
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Could not load: ");
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Could not load: mess_tutorial.mess");
    ASSERT_TRUE(PopReportHistory(text));
    EXPECT_STREQ(text, "Could not load: mess_missing.mess");
    EXPECT_FALSE(PopReportHistory(text));
    ReporterInit();
}
