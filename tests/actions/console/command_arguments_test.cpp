// The console's argument readers: each token reader as a table of lines to
// value and cursor, then argument lists read in order with their defaults,
// the stop at the first failure and the enum's prefix match.
#include "actions/console/command_arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The cursor's offset into the line after a read.
template <typename T, typename Reader>
void ExpectToken(Reader read, const char* line, bool ok, T value, int32_t cursorAt)
{
    const char* cursor = line;
    // Starts from zero so that a reader which reports success without writing shows up as a wrong
    // value in the rows that expect another number.
    T out{};
    EXPECT_EQ(read(cursor, out), ok) << '"' << line << '"';
    // The value counts after a successful read only; a failed one is judged by its result and
    // cursor.
    if (ok) {
        EXPECT_EQ(out, value) << '"' << line << '"';
    }
    // The offset is checked for failures too, because a failed read may still pass white space: "
    // x" stops at 2, in front of the letter.
    EXPECT_EQ(cursor - line, cursorAt) << '"' << line << '"';
}

} // namespace

TEST(CommandArguments, NumberTokensReadAsTheCLibraryConvertsAndStopAfterTheNumber)
{
    // Leading blanks count towards the offset, so "  -2 rest" ends at 4. An exponent belongs to
    // the number, and "12abc" stops at 2 and still succeeds.
    const struct {
        const char* line;
        bool ok;
        float value;
        int32_t cursorAt;
    } floats[] = {
        {"1.5", true, 1.5f, 3},      {"  -2 rest", true, -2.0f, 4}, {"1e3", true, 1000.0f, 3},
        {".5", true, 0.5f, 2},       {"12abc", true, 12.0f, 2},     {"", false, 0.0f, 0},
        {" \t\n", false, 0.0f, 3},   {"abc", false, 0.0f, 0},       {"  x", false, 0.0f, 2},
    };
    for (const auto& c : floats)
        ExpectToken<float>(ParseFloatToken, c.line, c.ok, c.value, c.cursorAt);

    // A number too large is held at the limit of the type, yet the cursor passes all its digits:
    // 99999999999 gives INT32_MAX and ends at 11. "1.9" stops at the point with value 1.
    const struct {
        const char* line;
        bool ok;
        int32_t value;
        int32_t cursorAt;
    } ints[] = {
        {"42", true, 42, 2},
        {" -7 8", true, -7, 3},
        {"+5", true, 5, 2},
        {"12abc", true, 12, 2},
        {"99999999999", true, INT32_MAX, 11},
        {"-99999999999", true, INT32_MIN, 12},
        {"1.9", true, 1, 1},
        {"letters", false, 0, 0},
        {"-", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : ints)
        ExpectToken<int32_t>(ParseIntToken, c.line, c.ok, c.value, c.cursorAt);

    // A minus wraps around modulo 2 to the power of 32, so -5 reads as 0xFFFFFFFB. A number out of
    // range gives the maximum even with a minus. In "- 5" the sign does not touch the digits, so
    // nothing is read.
    const struct {
        const char* line;
        bool ok;
        uint32_t value;
        int32_t cursorAt;
    } unsigneds[] = {
        {"4000000000", true, 4000000000u, 10},
        {"-1", true, 0xFFFFFFFFu, 2},
        {"-5", true, 0xFFFFFFFBu, 2},
        {"99999999999", true, 0xFFFFFFFFu, 11},
        {"-99999999999", true, 0xFFFFFFFFu, 12},
        {"7x", true, 7u, 1},
        {"- 5", false, 0u, 0},
        {"x", false, 0u, 0},
    };
    for (const auto& c : unsigneds)
        ExpectToken<uint32_t>(ParseUnsignedToken, c.line, c.ok, c.value, c.cursorAt);
}

TEST(CommandArguments, TextTokensRunToWhiteSpaceOrTheClosingQuoteAndAreCutAt63)
{
    const std::string seventy(70, 'a');
    const std::string longLine = seventy + " next";
    // The offset behind a quoted text includes both quotes: one, seven letters and blanks, and one
    // make 9 for "Ann Lee". An empty pair of quotes is a successful read of an empty text, unlike
    // an empty line.
    const struct {
        std::string line;
        bool ok;
        std::string value;
        int32_t cursorAt;
    } cases[] = {
        {"  Ann rest", true, "Ann", 5},
        {"\"Ann Lee\" 5", true, "Ann Lee", 9},
        {"\"open to the end", true, "open to the end", 16},
        {"\"\" x", true, "", 2},
        {longLine, true, std::string(63, 'a'), 70},
        {"", false, "", 0},
        {"   ", false, "", 3},
    };
    for (const auto& c : cases) {
        const char* cursor = c.line.c_str();
        // A failed read must leave the caller's text alone, which this starting value makes
        // visible.
        YTextShort out("unchanged");
        EXPECT_EQ(ParseTextShortToken(cursor, out), c.ok) << c.line;
        EXPECT_EQ(std::string(out.c_str()), c.ok ? c.value : std::string("unchanged")) << c.line;
        EXPECT_EQ(cursor - c.line.c_str(), c.cursorAt) << c.line;
    }
}

// Each argument is bound to a variable of the caller by address, so the results are read from the
// variables and not from the argument objects.
TEST(CommandArguments, ListsReadInOrderTakeDefaultsAndStopAtTheFirstFailure)
{
    // 10 and 20 as unsigned, float and an optional float with default 1.0.
    {
        uint32_t a = 0;
        float b = 0.0f, c = 0.0f;
        YCommandArgument<uint32_t> first(&a);
        YCommandArgument<float> second(&b);
        YCommandArgument<float> third(&c);
        // The line holds two numbers for three arguments, so the third has to come from its
        // default.
        third.optional = true;
        third.defaultValue = 1.0f;
        EXPECT_TRUE(ParseCommandArguments("10 20", first, second, third));
        EXPECT_EQ(a, 10u);
        EXPECT_EQ(b, 20.0f);
        EXPECT_EQ(c, 1.0f);
    }
    // An empty or null line: required fails, optional takes its default.
    for (const char* line : {"", static_cast<const char*>(nullptr)}) {
        // Starting at 5 separates the three outcomes: -3 means the default was taken, 5 means
        // untouched and 0 would mean a value was written anyway.
        int32_t required = 5, optional = 5;
        YTextShort text("kept");
        YCommandArgument<int32_t> r(&required);
        YCommandArgument<int32_t> o(&optional);
        o.optional = true;
        o.defaultValue = -3;
        YCommandArgument<YTextShort> t(&text);
        // No default is set for the text, so the empty one of a new argument replaces "kept".
        t.optional = true;
        EXPECT_TRUE(ParseCommandArguments(line, o, t));
        EXPECT_EQ(optional, -3);
        EXPECT_STREQ(text.c_str(), "");
        EXPECT_FALSE(ParseCommandArguments(line, r));
        EXPECT_EQ(required, 5);
    }
    // A word for a required integer: false, and the later arguments keep
    // what the caller put there.
    {
        int32_t number = 9;
        // Neither the 5 on the line nor the default of 1 may arrive here, because a failure ends
        // the reading before the later arguments get even their defaults.
        uint32_t later = 77;
        YCommandArgument<int32_t> n(&number);
        YCommandArgument<uint32_t> l(&later);
        l.optional = true;
        l.defaultValue = 1;
        EXPECT_FALSE(ParseCommandArguments("word 5", n, l));
        EXPECT_EQ(number, 9);
        EXPECT_EQ(later, 77u);
    }
    // A quoted pair of words then 5; "12abc" as integer then text; a text of
    // 70 characters then the next argument after the whole token.
    {
        YTextShort name;
        int32_t number = 0;
        YCommandArgument<YTextShort> t(&name);
        YCommandArgument<int32_t> n(&number);
        EXPECT_TRUE(ParseCommandArguments("\"Ann Lee\" 5", t, n));
        EXPECT_STREQ(name.c_str(), "Ann Lee");
        EXPECT_EQ(number, 5);
        // No white space is needed between two arguments: the integer stops after 12 and the text
        // goes on with "abc".
        EXPECT_TRUE(ParseCommandArguments("12abc", n, t));
        EXPECT_EQ(number, 12);
        EXPECT_STREQ(name.c_str(), "abc");
        // The name is cut to 63 letters but the cursor passes all 70, so the next argument reads 8
        // and not the remaining letters.
        const std::string line = std::string(70, 'b') + " 8";
        EXPECT_TRUE(ParseCommandArguments(line.c_str(), t, n));
        EXPECT_EQ(std::string(name.c_str()), std::string(63, 'b'));
        EXPECT_EQ(number, 8);
    }
}

TEST(CommandArguments, EnumMatchesANamePrefixIgnoringCaseOrTakesItsDefault)
{
    // In "redwood" the name "red" matches and "wood" is left for the next argument. "pine" matches
    // nothing: with a default the word takes white and uses up no text, so the next argument reads
    // "pine"; without one the whole list fails.
    const struct {
        const char* line;
        bool withDefault;
        bool ok;
        uint32_t value;
        const char* after;  // what the next text argument reads
    } cases[] = {
        {"red", true, true, 2, ""},
        {"redwood", true, true, 2, "wood"},
        {"WHITE oak", false, true, 1, "oak"},
        {"  blue", false, true, 3, ""},
        {"pine", true, true, 1, "pine"},
        {"pine", false, false, 0, ""},
        {"", true, true, 1, ""},
    };
    for (const auto& c : cases) {
        uint32_t colour = 0;
        YTextShort rest;
        YCommandArgumentEnum word(&colour);
        // The default is kept as an index among these entries, so they are added before it is
        // chosen.
        word.AddValue("white", 1).AddValue("red", 2).AddValue("blue", 3);
        if (c.withDefault)
            word.SetDefaultWhite();
        YCommandArgument<YTextShort> next(&rest);
        next.optional = true;
        EXPECT_EQ(ParseCommandArguments(c.line, word, next), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(colour, c.value) << c.line;
            EXPECT_STREQ(rest.c_str(), c.after) << c.line;
        }
    }
    // No entry named white leaves no default; the first of two equal names
    // wins.
    uint32_t value = 0;
    YCommandArgumentEnum word(&value);
    word.AddValue("grey", 7).AddValue("grey", 8);
    word.SetDefaultWhite();
    // An index of -1 stands for no default, and the match by name still works without one.
    EXPECT_EQ(word.defaultIndex, -1);
    EXPECT_TRUE(ParseCommandArguments("grey", word));
    EXPECT_EQ(value, 7u);
}
