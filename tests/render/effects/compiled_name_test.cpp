// Compiled names, the macro table and the choice between cache, source and
// pack, with real files.
#include "render/effects/effect_files.h"
#include "render/effects/effect_registry.h"
#include "render/effects/shader_macros.h"

#include "support/writers/pack_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Checks how compiled file names are built, how the macro table changes, and which of cache,
// source and pack an effect is read from. The macro table is shared by the whole process, so its
// fixture empties it before and after each test. The source test works on real files in a scratch
// folder and sets their write times itself, since the choice depends on which file is newer. The
// last test passes null and unknown names to the registry calls.
const DXMacroList kFilters = {{"DEF_MAG_FILTER", "Linear"},
                              {"DEF_MIN_FILTER", "Linear"},
                              {"DEF_MIP_FILTER", "Linear"},
                              {"DEF_ANISOTROPY", "1"}};

TEST(CompiledName, RegistryKeys)
{
    struct Case {
        const char* file;
        DXMacroList macros;
        const char* name;
    };
    // A name is the file without its last extension, then for each macro the sum of its name's
    // bytes in hex followed by its value. "A" sums to 0x41, so A=x adds "41x"; HAS_SCENEDEPTH sums
    // to 0x41e, so the value 1 adds "41e1".
    const Case cases[] = {
        {"Sky.fx", kFilters, "Sky428Linear437Linear439Linear4461.fxc"},
        {"Water.fx", {}, "Water.fxc"},
        {"a.b.fx", {{"A", "x"}}, "a.b41x.fxc"},
        {"NoDot", {{"HAS_SCENEDEPTH", "1"}}, "NoDot41e1.fxc"},
        // bytes are summed unsigned
        {"T.fx", {{"\xff", "v"}}, "Tffv.fxc"},
        // order of the macros changes the name
        {"T.fx", {{"B", "1"}, {"A", "2"}}, "T421412.fxc"},
        {"T.fx", {{"A", "2"}, {"B", "1"}}, "T412421.fxc"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CompiledEffectName(c.file, c.macros), c.name) << c.file;
}

TEST(CompiledName, CacheNames)
{
    // The number is written as eight lower-case hex digits between the base name and "_0_".
    EXPECT_STREQ(CompiledCacheName("Font.fx", 0), "Font_00000000_0_.fxc");
    EXPECT_STREQ(CompiledCacheName("precipitation.fx", 1), "precipitation_00000001_0_.fxc");
    EXPECT_STREQ(CompiledCacheName("precipitation.fx", 2), "precipitation_00000002_0_.fxc");
    EXPECT_STREQ(CompiledCacheName("hdr.fx", 0xABCDEF12u), "hdr_abcdef12_0_.fxc");
}

class MacroTable : public ::testing::Test {
protected:
    void SetUp() override { ClearMacroTable(); }
    void TearDown() override { ClearMacroTable(); }
};

TEST_F(MacroTable, SetChangeRemove)
{
    // The result tells whether the table changed, not whether the macro is present afterwards.
    EXPECT_TRUE(SetMacroTableEntry("A", "1"));
    EXPECT_TRUE(SetMacroTableEntry("B", "2"));
    EXPECT_TRUE(SetMacroTableEntry("C", "3"));
    EXPECT_FALSE(SetMacroTableEntry("B", "2")) << "same value is no change";
    EXPECT_TRUE(SetMacroTableEntry("B", "4"));
    EXPECT_FALSE(SetMacroTableEntry("b", nullptr)) << "names are case-sensitive";
    EXPECT_FALSE(SetMacroTableEntry("Z", nullptr)) << "removing an absent macro";
    EXPECT_TRUE(SetMacroTableEntry("A", nullptr));
    // Changing B kept its place, removing A closed the gap, and the caller's own macros follow
    // those of the table.
    DXMacroList expected = {{"B", "4"}, {"C", "3"}, {"own", "x"}};
    EXPECT_EQ(CombinedMacroList({{"own", "x"}}), expected);
    EXPECT_STREQ(ShaderMacroValue("C"), "3");
    // An absent macro reads as an empty string, not null.
    EXPECT_STREQ(ShaderMacroValue("A"), "");
}

TEST_F(MacroTable, HoldsSixtyThree)
{
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(SetMacroTableEntry(("M" + std::to_string(i)).c_str(), "1")) << i;
    // The table is full with M0 to M62, so a new name is refused with the same false that means no
    // change.
    EXPECT_FALSE(SetMacroTableEntry("M63", "1"));
    EXPECT_EQ(CombinedMacroList({}).size(), 63u);
    EXPECT_TRUE(SetMacroTableEntry("M62", "2")) << "a change still fits";
    EXPECT_TRUE(SetMacroTableEntry("M0", nullptr));
    EXPECT_TRUE(SetMacroTableEntry("M63", "1"));
    // The freed first slot is not reused in place: the new macro goes to the end.
    EXPECT_EQ(CombinedMacroList({}).back().first, "M63");
}

TEST_F(MacroTable, OpenerListStopsAtTheFirstEmptyName)
{
    // A null value is copied as an empty string, while an empty name ends the list, so C is not
    // reached.
    const DXShaderMacro macros[] = {{"A", "1"}, {"B", nullptr}, {"", "x"}, {"C", "3"}};
    DXMacroList expected = {{"A", "1"}, {"B", ""}};
    EXPECT_EQ(CopyMacroList(macros), expected);
    EXPECT_TRUE(CopyMacroList(nullptr).empty());
}

TEST(EffectSource, CacheOnlyWhenStrictlyNewer)
{
    ScratchFolder folder;
    std::string source = folder.Path() + "E.fx";
    std::string cache = folder.Path() + "E.fxc";
    EXPECT_EQ(ChooseEffectSource(source.c_str(), cache.c_str()), DXEffectSource::Pack);
    ASSERT_TRUE(WriteFixtureFile(cache, {1}));
    EXPECT_EQ(ChooseEffectSource(source.c_str(), cache.c_str()), DXEffectSource::Pack)
        << "a cache without its source is not read";
    ASSERT_TRUE(WriteFixtureFile(source, {2}));
    // Both stamps derive from one reading of the clock, which makes the difference between the
    // files exactly the case's seconds.
    auto now = fs::file_time_type::clock::now();
    struct Case {
        int cacheSecondsAfterSource;
        DXEffectSource expected;
    };
    // Equal times count as stale, so the middle case goes to the source.
    const Case cases[] = {{10, DXEffectSource::CacheFile},
                          {0, DXEffectSource::SourceFile},
                          {-10, DXEffectSource::SourceFile}};
    for (const Case& c : cases) {
        fs::last_write_time(source, now);
        fs::last_write_time(cache, now + std::chrono::seconds(c.cacheSecondsAfterSource));
        EXPECT_EQ(ChooseEffectSource(source.c_str(), cache.c_str()), c.expected) << c.cacheSecondsAfterSource;
    }
    fs::remove(cache);
    EXPECT_EQ(ChooseEffectSource(source.c_str(), cache.c_str()), DXEffectSource::SourceFile);
}

TEST(EffectRegistry, HandlesOfNothing)
{
    EXPECT_EQ(GetEffectInterface(nullptr), nullptr);
    EXPECT_EQ(GetEffectHandles(nullptr), nullptr);
    ReleaseEffectRef(nullptr);
    ReleaseEffect(nullptr);
    // A non-null start value proves that a failed lookup writes null to the slot; the pointer
    // itself must not be followed.
    DXShaderEffect* shared = reinterpret_cast<DXShaderEffect*>(1);
    EXPECT_EQ(GetSharedEffect(&shared, nullptr), nullptr);
    EXPECT_EQ(shared, nullptr);
    EXPECT_EQ(GetSharedEffect(&shared, "nobody"), nullptr);
}

} // namespace
