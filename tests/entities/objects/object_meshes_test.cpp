/*
 * Checks how an object's class, season, variant and quantity become mesh names, and how the sets
 * behind those names are loaded, shared, counted and freed. The plain tests exercise the string
 * helpers alone. The others use a fixture that registers classes and a device, put the mesh files
 * they need in place and then query the world. Sets are handed about as indexes into the world's
 * lists, with -1 for none, so the checks follow indexes, reference counts and captured warnings.
 * Loading a set takes no reference; an object's references are added and released in separate
 * calls.
 */
#include "entities/objects/object_mesh_names.h"

#include "render/meshes/mesh.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ObjectMeshesTest : ::testing::Test {
    void SetUp() override
    {
        files.AddClass(7001, "crate");
        files.AddClass(7002, "coin_pile");
        files.AddClass(7003, "berry_bush");
        // Of the classes registered here, this one alone has names in the col, place and vol
        // columns. It gets no roo or truss name, so lookups of those two can be tested for -1.
        ObjectClassCsv fence;
        fence.classID = "7004";
        fence.className = "fence";
        fence.colName = "fence_col";
        fence.placeName = "fence_place";
        fence.volName = "fence_vol";
        files.AddClass(fence);
        files.AddClass(7005, "torch");
        ASSERT_TRUE(files.LoadClasses());
        // Drops whatever loading the classes reported, so that each test compares only the
        // warnings it causes itself.
        reports.Take();
        world.meshLists.device.device = MeshTestDevice();
    }
    // The result of ObjectMeshName is dropped here, so this suits registered classes; the unknown
    // class is tested by calling ObjectMeshName directly.
    std::string Lod0Name(int32_t classId, int32_t mode, int32_t variant, int32_t quantity)
    {
        YTextShort name;
        world.ObjectMeshName(classId, mode, variant, quantity, name);
        return name.c_str();
    }
    // Takes indexes of the object set list only. Indexes of helper or named sets count in other
    // lists and must not be passed here. A freed set reads as null.
    const MeshSet* Set(int32_t index) { return world.ObjectMeshSetAt(index); }

    ObjectMeshFixture files;
    ReportCapture reports;
    // Declared last, so it is destroyed first, while the files and the report capture still exist.
    YorvuWorld world;
};

// Builds the least an object needs for reference counting: its four LOD indexes and the ColName
// set, where -1 means that it has none.
YObject ObjectWith(const int32_t lods[4], int32_t col = -1)
{
    YObject object;
    for (int i = 0; i < 4; ++i)
        object.lodMeshSets[i] = lods[i];
    object.meshSets[YObject::ColSet] = col;
    return object;
}

} // namespace

TEST(ObjectMeshNames, NumberingModesAndSeasonSuffixes)
{
    // Mode 2 appends the quantity but at least 1, so 0 gives log_1. Mode 4 appends the smallest
    // power of two above the quantity: 3 gives 4, 4 gives 8, and 0 gives 0. A quantity of -1
    // counts as the unsigned 4294967295, so the next power, 4294967296, needs more than 32 bits.
    // Modes 0 and 3 leave the name alone.
    struct Case {
        int32_t mode, quantity;
        const char* name;
    } cases[] = {{0, 5, "log"},      {2, 0, "log_1"},  {2, 1, "log_1"},  {2, 12, "log_12"}, {4, 0, "log_0"},
                 {4, 1, "log_2"},    {4, 3, "log_4"},  {4, 4, "log_8"},  {4, 7, "log_8"},   {4, 8, "log_16"},
                 {4, -1, "log_4294967296"}, {3, 9, "log"}};
    for (const Case& c : cases)
        EXPECT_STREQ(NumberedMeshName("log", c.mode, c.quantity), c.name) << c.mode << " " << c.quantity;
    EXPECT_STREQ(MeshSeasonSuffix(0), "_wi");
    EXPECT_STREQ(MeshSeasonSuffix(1), "_sp");
    EXPECT_STREQ(MeshSeasonSuffix(2), "_su");
    EXPECT_STREQ(MeshSeasonSuffix(3), "_fa");
    EXPECT_STREQ(MeshSeasonSuffix(4), "");
    // Appends cut at 63 characters.
    const std::string long62(62, 'n');
    // 62 characters and the underscore fill all 63 places, so both digits of 45 are lost without
    // an error.
    EXPECT_EQ(std::string(WithNumber(YTextShort(long62.c_str()), 45).c_str()), long62 + "_");
}

TEST(ObjectMeshNames, Crc32IsTheStandardOneOverTheNameAsGiven)
{
    struct Case {
        const char* text;
        uint32_t crc;
    } cases[] = {{"123456789", 0xCBF43926u}, {"no_art_0", 0x0D036C9Fu}, {"No_Art_0", 0x35B421CDu},
                 {"torch_1", 0xFC51A6B2u}, {"", 0x00000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(MeshNameCrc32(c.text, static_cast<int32_t>(std::string(c.text).size())), c.crc) << c.text;
    // The length decides where hashing stops: the three characters after torch_1 must not change
    // the result.
    EXPECT_EQ(MeshNameCrc32("torch_1xyz", 7), 0xFC51A6B2u);
}

TEST_F(ObjectMeshesTest, SeasonVariantAndNumberBuildTheLodZeroName)
{
    // Seasonal files exist for the numbered name coin_pile_1 and for crate. The suffix is added
    // only where such a file exists, so quantity 3 falls back to the plain coin_pile_3.
    ASSERT_TRUE(files.AddBoxSet("coin_pile_1_sp.mesh", {0, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(files.AddBoxSet("crate_sp.mesh", {0, 0, 0}, {1, 1, 1}));
    world.season = 1;
    EXPECT_EQ(Lod0Name(7002, 2, 0, 0), "coin_pile_1_sp");
    EXPECT_EQ(Lod0Name(7002, 2, 0, 3), "coin_pile_3");
    EXPECT_EQ(Lod0Name(7003, 0, 0, 1), "berry_bush");
    // The variant comes after the season suffix.
    EXPECT_EQ(Lod0Name(7001, 0, 2, 1), "crate_sp_2");
    world.season = 2;
    EXPECT_EQ(Lod0Name(7001, 0, 2, 1), "crate_2");
    YTextShort name;
    EXPECT_FALSE(world.ObjectMeshName(9999, 0, 0, 1, name));
}

TEST_F(ObjectMeshesTest, LodLevelsFallBackToTheLevelBefore)
{
    ASSERT_TRUE(files.AddBoxSet("coin_pile_1_sp.mesh", {0, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(files.AddBoxSet("coin_pile_1_sp_lod1.mesh", {0, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(files.AddBoxSet("coin_pile_1_sp_lod3.mesh", {0, 0, 0}, {1, 1, 1}));
    // LOD 2 has no file on purpose and must take the index of LOD 1. The season is not set here,
    // so the expected names also rely on a fresh world being in season 1.
    int32_t lods[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(7002, 2, 0, 0, lods));
    EXPECT_STREQ(Set(lods[0])->name, "coin_pile_1_sp");
    EXPECT_STREQ(Set(lods[1])->name, "coin_pile_1_sp_lod1");
    EXPECT_EQ(lods[2], lods[1]);
    EXPECT_STREQ(Set(lods[3])->name, "coin_pile_1_sp_lod3");
    EXPECT_EQ(Set(lods[0])->nameKey, MeshNameCrc32("coin_pile_1_sp", 14));
    EXPECT_TRUE(reports.Take().empty());

    // Found again, not loaded again.
    int32_t again[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(7002, 2, 0, 0, again));
    EXPECT_EQ(std::vector<int32_t>(again, again + 4), std::vector<int32_t>(lods, lods + 4));
    // Three sets for four levels: the fallback of LOD 2 shares an index and adds no entry, and the
    // second call adds none either.
    EXPECT_EQ(world.meshLists.objectSets.size(), 3u);

    // Single detail: LOD 1 to 3 untouched.
    world.meshLists.singleDetail = true;
    int32_t single[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(7002, 2, 0, 0, single));
    EXPECT_EQ(single[0], lods[0]);
    EXPECT_EQ(single[1], -1);
}

TEST_F(ObjectMeshesTest, MissingLodZeroWarnsAndLeavesTheIndexes)
{
    int32_t lods[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(world.LoadObjectMeshLods(7003, 0, 0, 1, lods));
    EXPECT_EQ(lods[0], -1);
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: berry_bush"}));
    // A class without a client class name gives no mesh warning.
    EXPECT_FALSE(world.LoadObjectMeshLods(9999, 0, 0, 1, lods));
    // Other reports about the unknown class are allowed, so this looks only for the mesh warning
    // instead of expecting an empty list.
    for (const std::string& text : reports.Take())
        EXPECT_EQ(text.find("Missing LOD"), std::string::npos) << text;
    EXPECT_EQ(world.LoadObjectMesh(7003, 0, 0, 1), -1);
    // No device: nothing loads.
    ASSERT_TRUE(files.AddBoxSet("berry_bush.mesh", {0, 0, 0}, {1, 1, 1}));
    world.meshLists.device.device = nullptr;
    EXPECT_EQ(world.LoadObjectMeshSet("berry_bush"), -1);
}

TEST_F(ObjectMeshesTest, ReferenceCountsFreeASetWithItsLastObjectAndItsSlotIsNeverReused)
{
    ASSERT_TRUE(files.AddBoxSet("crate.mesh", {0, 0, 0}, {1, 1, 1}));
    ASSERT_TRUE(files.AddBoxSet("crate_lod1.mesh", {0, 0, 0}, {1, 1, 1}));
    int32_t lods[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(7001, 0, 0, 1, lods));
    const YObject first = ObjectWith(lods);
    const YObject second = ObjectWith(lods);
    world.AddObjectMeshReferences(first);
    world.AddObjectMeshReferences(second);
    // LOD 0 holds one slot per object, LOD 1 three (itself and both
    // fallbacks).
    EXPECT_EQ(Set(lods[0])->referenceCount, 2);
    EXPECT_EQ(Set(lods[1])->referenceCount, 6);
    const int32_t lod0Mesh = Set(lods[0])->meshIndices[0];
    // The meshes inside a set carry counts of their own, which rise with the set's count and must
    // fall with it too.
    EXPECT_EQ(world.meshLists.meshes[lod0Mesh]->referenceCount, 2);

    world.ReleaseObjectMesh(first);
    ASSERT_NE(Set(lods[0]), nullptr);
    EXPECT_EQ(Set(lods[0])->referenceCount, 1);
    world.ReleaseObjectMesh(second);
    EXPECT_EQ(Set(lods[0]), nullptr);
    EXPECT_EQ(Set(lods[1]), nullptr);
    EXPECT_EQ(world.meshLists.meshes[lod0Mesh], nullptr);
    EXPECT_EQ(world.FindObjectMeshSet("crate"), -1);

    int32_t later[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(7001, 0, 0, 1, later));
    // The two freed sets leave null entries at 0 and 1, so the reloaded LOD 0 lands at 2 and the
    // list grows to 4. Reusing an entry would let a stale index point at another set.
    EXPECT_EQ(later[0], 2);
    EXPECT_EQ(world.meshLists.objectSets.size(), 4u);
}

TEST_F(ObjectMeshesTest, ClassColumnSetsAndTheColNameReference)
{
    ASSERT_TRUE(files.AddBoxSet("fence.mesh", {0, 0, 0}, {2, 1, 0.2f}));
    ASSERT_TRUE(files.AddBoxSet("fence_col_3.ymesh", {0, 0, 0}, {2, 1, 0.2f}));
    ASSERT_TRUE(files.AddBoxSet("fence_place.ymesh", {0, 0, 0}, {2, 1, 0.2f}));
    ASSERT_TRUE(files.AddBoxSet("fence_vol.vmesh", {0, 0, 0}, {2, 1, 0.2f}));
    // Only fence_col_3.ymesh exists, so variant 0 finds nothing. The failure takes no list entry,
    // since the next set still gets index 0, and it causes no warning.
    EXPECT_EQ(world.GetColMeshSet(7004, 0), -1);
    const int32_t col = world.GetColMeshSet(7004, 3);
    ASSERT_EQ(col, 0);
    EXPECT_EQ(world.GetPlaceMeshSet(7004), 1);
    EXPECT_EQ(world.GetColMeshSet(7004, 3), col);
    // Index 0 again, although the col and place sets already hold 0 and 1: volume sets are
    // numbered in a list of their own.
    EXPECT_EQ(world.GetVolMeshSet(7004), 0);
    EXPECT_EQ(world.GetRooMeshSet(7004), -1);
    EXPECT_EQ(world.GetTrussMeshSet(7004), -1);
    EXPECT_TRUE(reports.Take().empty());

    int32_t lods[4] = {-1, -1, -1, -1};
    world.meshLists.singleDetail = true;
    ASSERT_TRUE(world.LoadObjectMeshLods(7004, 0, 0, 1, lods));
    const YObject fence = ObjectWith(lods, col);
    world.AddObjectMeshReferences(fence);
    EXPECT_EQ(world.meshLists.helperSets[col]->referenceCount, 1);
    world.ReleaseObjectMesh(fence);
    EXPECT_EQ(world.meshLists.helperSets[col], nullptr);
    // The uncounted class-column sets stay.
    EXPECT_NE(world.meshLists.helperSets[1], nullptr);
}

TEST_F(ObjectMeshesTest, NamedSetsMatchNameCaseByCrcAndFallBackToNoArt)
{
    ASSERT_TRUE(files.AddBoxSet("torch_1.mesh", {0, 0, 0}, {0.1f, 1, 0.1f}));
    ASSERT_TRUE(files.AddBoxSet("Torch_1.mesh", {0, 0, 0}, {0.1f, 1, 0.1f}));
    const int32_t torch = world.GetNamedMeshSet("torch_1");
    ASSERT_EQ(torch, 0);
    EXPECT_EQ(world.GetNamedMeshSet("torch_1"), torch);
    // Another letter case has another CRC: a set of its own.
    EXPECT_EQ(world.GetNamedMeshSet("Torch_1"), 1);
    EXPECT_EQ(world.meshLists.namedSets[0]->nameKey, 0xFC51A6B2u);

    // Missing, and no fallback either: -1, each failed name warned about
    // once however often it is asked for.
    EXPECT_EQ(world.GetNamedMeshSet("lantern"), -1);
    EXPECT_EQ(world.GetNamedMeshSet("lantern"), -1);
    // The failed fallback is warned about as well, after the name that was asked for. These texts
    // carry the .mesh ending, unlike the LOD warnings of object classes.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: lantern.mesh",
                                                        "Missing LOD 0 For Mesh: no_art_0.mesh"}));
    EXPECT_EQ(world.meshLists.namedSets.size(), 2u);
}

TEST_F(ObjectMeshesTest, MissingNamedSetUsesNoArt)
{
    ASSERT_TRUE(files.AddBoxSet("no_art_0.mesh", {0, 0, 0}, {1, 1, 1}));
    const int32_t fallback = world.GetNamedMeshSet("lantern");
    ASSERT_GE(fallback, 0);
    EXPECT_STREQ(world.meshLists.namedSets[fallback]->name, "no_art_0");
    // Another missing name shares the fallback's index instead of loading a second copy of it.
    EXPECT_EQ(world.GetNamedMeshSet("candle"), fallback);
}
