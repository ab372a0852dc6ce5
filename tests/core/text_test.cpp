/*
 * Checks the fixed-capacity texts YTextShort and YTextLong, which hold up to 63 and 1023
 * characters, and the free helpers for C strings, paths and buffers. One rule runs through the
 * tests: a result that does not fit is cut at the capacity, without an error, and a null source
 * counts as empty text. Several operations are also run with the text's own storage as source or
 * destination, so they must not destroy input that they still have to read.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

TEST(TextCopyRule, ConstructionAndAssignmentCutAtCapacity) {
    const std::string seventy = Repeat('a', 60) + "0123456789";
    YTextShort s(seventy.c_str());
    YTextLong l(seventy.c_str());
    // 60 letters and the digits 012 make 63; the long text keeps all 70 characters.
    EXPECT_EQ(std::string(s), seventy.substr(0, 63));
    EXPECT_EQ(s.Length(), 63);
    EXPECT_EQ(std::string(l), seventy);

    const std::string big = Repeat('x', 2000);
    l = big.c_str();
    EXPECT_EQ(l.Length(), 1023);
    EXPECT_EQ(std::string(l), big.substr(0, 1023));

    s = static_cast<const char*>(nullptr);
    EXPECT_STREQ(s, "");
    YTextLong fromNull(nullptr);
    EXPECT_STREQ(fromNull, "");

    // A default short text is zero throughout (it is copied bytewise).
    YTextShort zero;
    for (int i = 0; i < YTextShort::Capacity; ++i) {
        EXPECT_EQ(zero.c_str()[i], '\0');
    }
}

TEST(TextCopyRule, SelfAssignmentAndOverlappingSources) {
    YTextShort s("hello world");
    s = s;
    EXPECT_STREQ(s, "hello world");
    // The source is the text's own buffer, so clearing it before copying would lose the content.
    s = s.c_str();
    EXPECT_STREQ(s, "hello world");
    // Source and destination overlap, six characters apart; the copy has to work as a move does.
    s = s.c_str() + 6;
    EXPECT_STREQ(s, "world");

    YTextLong l("abc");
    l = l;
    EXPECT_STREQ(l, "abc");
    // Appending overwrites the terminator of the source too, so the end must be fixed before
    // copying or the copy would chase itself.
    l.Append(l.c_str());
    EXPECT_STREQ(l, "abcabc");
}

TEST(TextAppend, CutsAtCapacityAndIgnoresNull) {
    YTextShort s(Repeat('a', 62).c_str());
    s.Append("xyz");
    EXPECT_EQ(s.Length(), 63);
    EXPECT_EQ(s.c_str()[62], 'x');
    s.Append("more");  // already full
    EXPECT_EQ(s.Length(), 63);
    s.Append(nullptr);
    EXPECT_EQ(s.Length(), 63);

    YTextLong l(Repeat('b', 1022).c_str());
    l.AppendChar('c');
    l.AppendChar('d');  // full: ignored
    EXPECT_EQ(l.Length(), 1023);
    EXPECT_EQ(l.c_str()[1022], 'c');
    // The number appends obey the same limit: on a full text they add nothing.
    l.AppendInt(5);
    l.AppendFloat2(1.5f);
    EXPECT_EQ(l.Length(), 1023);
}

TEST(TextAppend, NumbersAndOperators) {
    struct Case {
        int32_t value;
        const char* text;
    };
    // INT32_MIN is listed because its magnitude does not fit in int32_t, so negating it first
    // would overflow.
    const Case ints[] = {{0, "0"}, {-17, "-17"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : ints) {
        YTextShort s("n=");
        s.AppendInt(c.value);
        EXPECT_EQ(std::string(s), std::string("n=") + c.text);
        YTextLong l;
        l.AppendInt(c.value);
        EXPECT_STREQ(l, c.text);
    }

    YTextLong f("v");
    f.AppendFloat2(3.14159f);
    EXPECT_STREQ(f, "v3.14");
    YTextShort fs;
    fs.AppendFloat2(-0.5f);
    EXPECT_STREQ(fs, "-0.50");
    // A huge value is cut, not overflowed.
    YTextShort huge(Repeat('h', 40).c_str());
    // The number takes 39 digits and ".00", 42 characters, of which 23 fit after the 40 already
    // there.
    huge.AppendFloat2(3.0e38f);
    EXPECT_EQ(huge.Length(), 63);

    YTextShort a("abc");
    EXPECT_STREQ(a + "def", "abcdef");
    EXPECT_STREQ(a + "", "abc");
    // The + operator builds a new text and leaves its left operand as it was.
    EXPECT_STREQ(a, "abc");
    YTextLong b("path\\");
    YTextLong joined;
    b.Concat("file.txt", joined);
    EXPECT_STREQ(joined, "path\\file.txt");
    b.Concat("x", b);  // destination may be the receiver
    EXPECT_STREQ(b, "path\\x");
    // 1020 characters leave room for three of the five.
    EXPECT_STREQ(YTextLong(Repeat('q', 1020).c_str()) + "12345", (Repeat('q', 1020) + "123").c_str());
}

TEST(TextShortEditing, RemoveEraseSplitAtInsert) {
    YTextShort s("a-b-c-");
    s.RemoveChar('-');
    EXPECT_STREQ(s, "abc");

    struct EraseCase {
        const char* text;
        int32_t first, last;
        const char* result;
    };
    // Both ends of the range are included: 1..3 takes b, c and d out of "abcdef". A range that is
    // empty or starts past the end changes nothing.
    const EraseCase erases[] = {
        {"abcdef", 1, 3, "aef"},
        {"abcdef", 0, 5, ""},
        {"abcdef", 4, 99, "abcd"},  // last clamped
        {"abcdef", -3, 0, "bcdef"},  // first clamped
        {"abcdef", 3, 2, "abcdef"},  // empty range
        {"abc", 5, 7, "abc"},        // past the end
    };
    for (const EraseCase& c : erases) {
        YTextShort t(c.text);
        t.EraseRange(c.first, c.last);
        EXPECT_STREQ(t, c.result) << c.text << " " << c.first << ".." << c.last;
    }

    YTextShort word("Hello");
    // Returns the characters before the position and keeps the rest in the receiver.
    YTextShort head = word.SplitAt(2);
    EXPECT_STREQ(head, "He");
    EXPECT_STREQ(word, "llo");
    // With 4 past the three characters left, nothing is taken, whereas a position equal to the
    // length takes the whole text.
    head = word.SplitAt(4);  // shorter than position
    EXPECT_STREQ(head, "");
    EXPECT_STREQ(word, "llo");
    head = word.SplitAt(3);
    EXPECT_STREQ(head, "llo");
    EXPECT_STREQ(word, "");

    struct InsertCase {
        const char* text;
        const char* inserted;
        int32_t position;
        const char* result;
    };
    const InsertCase inserts[] = {
        {"world", "hello ", 0, "hello world"},
        {"abef", "cd", 2, "abcdef"},
        {"abc", "xyz", 3, "abcxyz"},
        {"abc", "xyz", 50, "abcxyz"},  // clamped to the end
        {"abc", "xyz", -2, "xyzabc"},  // clamped to the start
        {"", "new", 7, "new"},
        {"abc", nullptr, 1, "abc"},
    };
    for (const InsertCase& c : inserts) {
        YTextShort t(c.text);
        t.InsertAt(c.inserted, c.position);
        EXPECT_STREQ(t, c.result) << c.text << " @" << c.position;
    }
    YTextShort full(Repeat('a', 60).c_str());
    // One a, the five new characters and 57 more a's make 63; the last three a's fall off the end.
    full.InsertAt("12345", 1);
    EXPECT_EQ(std::string(full), "a12345" + Repeat('a', 57));

    YTextLong l("abcdef");
    TextInsertAt(l, "XY", 3);
    EXPECT_STREQ(l, "abcXYdef");
    YTextLong longFull(Repeat('z', 1023).c_str());
    TextInsertAt(longFull, "AB", 0);
    EXPECT_EQ(longFull.Length(), 1023);
    // The second argument is a count, so this compares the first three characters.
    EXPECT_EQ(std::string(longFull, 3), "ABz");
}

TEST(TextShortSearch, FindAndReplaceTryOnlyTheFirstCandidate) {
    struct FindCase {
        const char* text;
        const char* pattern;
        int32_t result;
    };
    // The result is the index just past the match, not its start: "bc" in "abcbc" matches at 1 and
    // gives 3. The search stops at the first occurrence of the pattern's first character, even if
    // a full match follows later.
    const FindCase finds[] = {
        {"abcbc", "bc", 3},
        {"acbcd", "cd", -1},  // only the first c is tried
        {"abc", "abc", 3},
        {"abc", "abcd", -1},
        {"", "a", -1},
        {"abc", "", -1},
        {"abc", nullptr, -1},
        {"abc", "z", -1},
    };
    for (const FindCase& c : finds) {
        // A null const char* must not be streamed, so a word stands in for it.
        EXPECT_EQ(YTextShort(c.text).Find(c.pattern), c.result) << c.text << " / " << (c.pattern ? c.pattern : "null");
    }

    struct ReplaceCase {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool replaced;
        const char* result;
    };
    // Replace follows the same first-candidate rule as Find. When it returns false the text is
    // unchanged, and a null replacement removes the pattern.
    const ReplaceCase replaces[] = {
        {"$gname", "$g", "m_", true, "m_name"},
        {"a$gb", "$g", "", true, "ab"},
        {"$g", "$g", "long replacement", true, "long replacement"},
        {"c$x$g", "$g", "m_", false, "c$x$g"},  // first $ mismatches
        {"", "$g", "m_", false, ""},
        {"abc", "", "m_", false, "abc"},
        {"abc", "b", nullptr, true, "ac"},
    };
    for (const ReplaceCase& c : replaces) {
        YTextShort t(c.text);
        EXPECT_EQ(t.Replace(c.pattern, c.replacement), c.replaced) << c.text;
        EXPECT_STREQ(t, c.result) << c.text;
    }
    YTextShort cut(Repeat('a', 61).append("$g").c_str());
    // 61 + 3 characters exceed 63, so the z is dropped, yet the result is still true: it reports
    // the match, not a complete fit.
    EXPECT_TRUE(cut.Replace("$g", "xyz"));
    EXPECT_EQ(std::string(cut), Repeat('a', 61) + "xy");
}

TEST(TextSplit, SplitsAtFirstDelimiterOnly) {
    YTextLong line("12\tHello\tWorld");
    YTextLong before("old"), after("old");
    // The delimiter goes to neither side, and later tabs stay in the second part. The old contents
    // of both outputs are replaced.
    ASSERT_TRUE(line.Split('\t', before, after));
    EXPECT_STREQ(before, "12");
    EXPECT_STREQ(after, "Hello\tWorld");

    YTextShort s("\tlead");
    YTextShort b("x"), a("y");
    ASSERT_TRUE(s.Split('\t', b, a));
    EXPECT_STREQ(b, "");
    EXPECT_STREQ(a, "lead");

    YTextShort none("no delimiter");
    b = "keep";
    a = "keep";
    // On failure the outputs keep what they held, so a caller must check the result before using
    // them.
    EXPECT_FALSE(none.Split(',', b, a));
    EXPECT_STREQ(b, "keep");
    EXPECT_STREQ(a, "keep");

    // The receiver may be one of the outputs.
    YTextShort self("key=value");
    YTextShort key;
    // The receiver is also the second output, so the key has to be taken before the receiver is
    // overwritten.
    ASSERT_TRUE(self.Split('=', key, self));
    EXPECT_STREQ(key, "key");
    EXPECT_STREQ(self, "value");

    // A text that fills its capacity still splits.
    YTextLong full((Repeat('a', 500) + "," + Repeat('b', 522)).c_str());
    ASSERT_EQ(full.Length(), 1023);
    ASSERT_TRUE(full.Split(',', before, after));
    EXPECT_EQ(before.Length(), 500);
    EXPECT_EQ(after.Length(), 522);
}

TEST(TextHelpers, CaseInsensitiveComparison) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Hello", "hELLO", true}, {"", "", true},       {"abc", "abd", false},
        {"abc", "ab", false},     {"ab", "abc", false}, {"abc", nullptr, false},
        {nullptr, "abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextEqualsNoCase(c.a, c.b), c.equal);
        EXPECT_EQ(TextDiffersNoCase(c.a, c.b), !c.equal);
    }
    YTextLong l("MiXeD 123 ÄB");
    l.ToLower();
    // The comparison ends before the Ä, whose bytes depend on the source encoding.
    EXPECT_EQ(std::string(l).substr(0, 10), "mixed 123 ");
}

TEST(TextHelpers, IsNumberText) {
    struct Case {
        const char* text;
        bool number;
    };
    // A minus may stand only at the front, and a second dot only at the very end. Because "-" and
    // "1.." pass, true does not promise a well-formed number.
    const Case cases[] = {
        {"12.5", true}, {"-3", true},   {"-", true},     {"1.2.", true},   {"0", true},
        {"1.2.3", false}, {"a1", false}, {"", false},    {nullptr, false}, {"1..", true},
        {"1...", false}, {"1-2", false}, {".5", false},  {"12 ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumberText(c.text), c.number) << (c.text ? c.text : "null");
    }
}

TEST(TextHelpers, IsPlainName) {
    struct Case {
        const char* text;
        bool plain;
    };
    // ASCII letters, digits and underscores pass. That rules out separators, drive colons and
    // dots, so an accepted name cannot lead to another folder.
    const Case cases[] = {
        {"Skin", true},      {"human_1", true},  {"A9_z", true},     {"", false},
        {nullptr, false},    {"..", false},      {"a/b", false},     {"a\\b", false},
        {"C:x", false},      {"skin.fx", false}, {"two words", false}, {"\xe9t\xe9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainName(c.text), c.plain) << (c.text ? c.text : "null");
    }
}

TEST(TextHelpers, BufferHelpersStayInsideTheirBuffers) {
    EXPECT_TRUE(HasText("x"));
    EXPECT_FALSE(HasText(""));
    EXPECT_FALSE(HasText(nullptr));

    char small[5];
    // Filled with a non-zero byte so that a missing terminator would show.
    std::memset(small, '#', sizeof small);
    TextCopy(small, "abcdefgh");
    EXPECT_STREQ(small, "abcd");
    TextCopy(small, nullptr);
    EXPECT_STREQ(small, "");

    char number[16];
    FormatFloat2(number, 2.345f);
    EXPECT_STREQ(number, "2.35");  // 2.345f is stored a little above 2.345
    FormatFloat2(number, -1.0f);
    EXPECT_STREQ(number, "-1.00");
    char tiny[4];
    // "123.46" is cut to three characters and the terminator.
    FormatFloat2(tiny, 123.456f);
    EXPECT_STREQ(tiny, "123");

    YSplitPath parts;
    std::memset(&parts, 0, sizeof parts);
    std::strcpy(parts.drive, "C:");
    std::strcpy(parts.folder, "\\Games\\Data\\");
    std::strcpy(parts.fileName, "items");
    std::strcpy(parts.extension, ".csv");
    YTextLong path;
    // The parts are joined with nothing added between them: the folder carries its backslashes and
    // the extension its dot.
    MakePath(parts, path);
    EXPECT_STREQ(path, "C:\\Games\\Data\\items.csv");

    // Unterminated parts are read only to their field size; the join is cut.
    std::memset(parts.folder, 'f', sizeof parts.folder);
    std::memset(parts.fileName, 'n', sizeof parts.fileName);
    std::memset(parts.extension, 'e', sizeof parts.extension);
    MakePath(parts, path);
    // The drive is still "C:", and the other three fields hold 256 characters each, 770 in all.
    // Filling the drive field as well makes its share 3.
    EXPECT_EQ(path.Length(), 2 + 256 * 3);
    std::memset(parts.drive, 'd', sizeof parts.drive);
    MakePath(parts, path);
    EXPECT_EQ(path.Length(), 3 + 256 * 3);

    YRectF r;
    // The arguments run top, left, height, width: right is 20 + 40 and bottom is 10 + 30.
    SetRectFromSize(r, 10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_FLOAT_EQ(r.left, 20.0f);
    EXPECT_FLOAT_EQ(r.top, 10.0f);
    EXPECT_FLOAT_EQ(r.right, 60.0f);
    EXPECT_FLOAT_EQ(r.bottom, 40.0f);

    int* buffer = new int[8];
    // The caller's pointer is set to null, which is what makes a second call harmless.
    ReleaseBuffer(buffer);
    EXPECT_EQ(buffer, nullptr);
    ReleaseBuffer(buffer);  // a null owner is fine
}

}  // namespace

TEST(TextHelpers, SplitPathIsTheReverseOfMakePath)
{
    // The extension starts at the last dot after the last separator, so the dot in "a.b/" stays in
    // the folder and "c.d" keeps its own. Both slash kinds end a folder, and a part that is absent
    // comes out empty.
    const struct {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\Games\\Data\\items.csv", "C:", "\\Games\\Data\\", "items", ".csv"},
        {"Screenshots\\Shot_1.bmp", "", "Screenshots\\", "Shot_1", ".bmp"},
        {"a.b/c.d.png", "", "a.b/", "c.d", ".png"},
        {"plain", "", "", "plain", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        YSplitPath parts;
        SplitPath(c.path, parts);
        EXPECT_STREQ(parts.drive, c.drive) << c.path;
        EXPECT_STREQ(parts.folder, c.folder) << c.path;
        EXPECT_STREQ(parts.fileName, c.name) << c.path;
        EXPECT_STREQ(parts.extension, c.extension) << c.path;
        YTextLong joined;
        MakePath(parts, joined);
        EXPECT_STREQ(joined, c.path);
    }
    // A name longer than its field is cut, never written past it.
    std::string longName(400, 'n');
    YSplitPath parts;
    SplitPath(("x\\" + longName + ".png").c_str(), parts);
    EXPECT_EQ(std::strlen(parts.fileName), sizeof parts.fileName - 1);
    // The extension is found from the full path, so cutting the name does not lose it.
    EXPECT_STREQ(parts.extension, ".png");
}
