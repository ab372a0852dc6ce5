// Category pair rules and the mesh-set and volume selection tables.
#include <gtest/gtest.h>

#include "world/placement/category_rules.h"
#include "world/world_object.h"

namespace {

// An object of a category whose set n has the index 10 n (absent where
// listed in missing).
YObject Object(int32_t category, std::initializer_list<int32_t> missing = {})
{
    YObject o;
    o.category = category;
    // Sets are numbered from 1 but stored from 0: set 5 has the index 50 and lies in meshSets[4].
    // An expected 50 in the tables below therefore reads as set 5.
    for (int32_t n = 1; n <= YObject::MeshSetCount; ++n)
        o.meshSets[n - 1] = 10 * n;
    // Runs after the fill, which would otherwise overwrite the -1 that marks a set as absent.
    for (int32_t n : missing)
        o.meshSets[n - 1] = -1;
    return o;
}

} // namespace

// The first number carries, the second rests on it. Values without a rule, such as -1 or 0, are
// refused rather than allowed.
TEST(CategoryRules, CanRestOn)
{
    struct Case {
        int32_t support, object;
        bool rests;
    };
    const Case cases[] = {
        {8, 7, true},    {9, 21, true},   {8, 10, false},  {8, 22, false},  {10, 11, true},
        {11, 18, true},  {10, 8, false},  {14, 8, true},   {17, 22, true},  {14, 7, false},
        {18, 22, false}, {18, 8, true},   {22, 21, true},  {20, 7, false},  {19, 8, false},
        {12, 8, false},  {3, 8, false},   {-1, 8, false},  {0, 0, false},   {21, 8, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanRestOn(c.support, c.object), c.rests) << c.support << " carries " << c.object;
}

// The order of a pair can matter: rule B allows 22 placed against an existing 8 but not 8 against
// an existing 22. Pairs without a rule of their own pass all three, even values such as -5 and 99.
TEST(CategoryRules, PairRules)
{
    struct Case {
        int32_t placed, existing;
        bool a, b, c; // rule C takes (existing, placed)
    };
    const Case cases[] = {
        {18, 12, false, true, false}, {12, 18, false, true, false}, {7, 18, false, false, false},
        {18, 7, false, false, false}, {10, 15, false, false, false}, {15, 10, false, false, false},
        {22, 8, false, true, true},   {8, 22, false, false, true},  {15, 22, false, true, true},
        {18, 22, false, true, false}, {18, 18, true, true, true},    {8, 9, true, true, true},
        {0, 0, true, true, true},     {-5, 99, true, true, true},   {19, 17, false, false, false},
        {3, 12, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CategoryPairRuleA(c.placed, c.existing), c.a) << c.placed << "," << c.existing;
        EXPECT_EQ(CategoryPairRuleB(c.placed, c.existing), c.b) << c.placed << "," << c.existing;
        EXPECT_EQ(CategoryPairRuleC(c.existing, c.placed), c.c) << c.placed << "," << c.existing;
    }
}

// Equal categories alone are not enough, as 8 with 8 shows. For 12 with 13 both objects must also
// have set 5; either one lacking it breaks the family.
TEST(CategoryRules, SameStructureFamily)
{
    EXPECT_TRUE(SameStructureFamily(Object(18), Object(18)));
    EXPECT_TRUE(SameStructureFamily(Object(10), Object(11)));
    EXPECT_TRUE(SameStructureFamily(Object(12), Object(17)));
    EXPECT_FALSE(SameStructureFamily(Object(12), Object(18)));
    EXPECT_FALSE(SameStructureFamily(Object(12, {5}), Object(13)));
    EXPECT_FALSE(SameStructureFamily(Object(12), Object(13, {5})));
    EXPECT_FALSE(SameStructureFamily(Object(8), Object(8)));
}

// The flag matters for a fixed 18: against 12 it takes set 5 with the flag and set 4 without. An
// unmatched pair still gets sets, normally 4 and 4. With the flag a fixed 18 prefers set 5 and
// drops to 4 when 5 is absent. When set 4 is absent too, the result is -1, which callers have to
// expect.
TEST(CategoryRules, SelectMeshSets)
{
    struct Case {
        YObject f, m;
        bool flag;
        int32_t setF, setM;
        bool matched;
    };
    const Case cases[] = {
        {Object(12), Object(13), false, 50, 50, true},            // same family
        {Object(8), Object(3), false, 10, 10, true},              // moving 3
        {Object(14), Object(22), false, 70, 40, true},            // 22 on G
        {Object(14, {7}), Object(22), false, 50, 40, true},       // set 7 absent
        {Object(22), Object(15), false, 40, 50, true},
        {Object(18), Object(12), true, 50, 50, true},
        {Object(18), Object(12), false, 40, 50, true},
        {Object(12), Object(18), false, 50, 40, true},
        {Object(18), Object(8), true, 50, 40, false},             // fallback, set 5 exists
        {Object(18, {5}), Object(8), true, 40, 40, false},
        {Object(18), Object(8), false, 40, 40, false},
        {Object(8, {4}), Object(9, {4}), false, -1, -1, false},   // absent stays absent
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        const YMeshSetChoice r = SelectMeshSets(c.f, c.m, c.flag);
        EXPECT_EQ(r.fixedSet, c.setF) << i;
        EXPECT_EQ(r.movingSet, c.setM) << i;
        EXPECT_EQ(r.matched, c.matched) << i;
    }
}

// The choice for stacking differs from SelectMeshSets: 18 under 8 is a matched pair here and uses
// set 1 of the 18 against set 4 of the 8, in either order of the arguments.
TEST(CategoryRules, SelectMeshSetsAbove)
{
    struct Case {
        YObject f, m;
        int32_t setF, setM;
        bool matched;
    };
    const Case cases[] = {
        {Object(18), Object(18), 50, 50, true},
        {Object(14), Object(22), 70, 40, true},
        {Object(22), Object(14), 40, 50, true},
        {Object(18), Object(8), 10, 40, true},
        {Object(8), Object(18), 40, 10, true},
        {Object(8), Object(3), 40, 40, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const YMeshSetChoice r = SelectMeshSetsAbove(cases[i].f, cases[i].m);
        EXPECT_EQ(r.fixedSet, cases[i].setF) << i;
        EXPECT_EQ(r.movingSet, cases[i].setM) << i;
        EXPECT_EQ(r.matched, cases[i].matched) << i;
    }
}

// These are volume numbers, not set indexes: 6 belongs to set 5 and 4 to set 4, as VolumeOfSet
// maps them. A moving 3 gets volume 0 against volume 2 of the fixed object.
TEST(CategoryRules, SelectVolumes)
{
    struct Case {
        YObject f, m;
        bool flag;
        int32_t vF, vM;
    };
    const Case cases[] = {
        {Object(12), Object(13), false, 6, 6}, {Object(8), Object(3), true, 2, 0},
        {Object(18), Object(12), true, 6, 6},  {Object(18), Object(12), false, 4, 6},
        {Object(12), Object(18), false, 6, 4}, {Object(18), Object(8), true, 6, 4},
        {Object(18), Object(8), false, 4, 4},  {Object(22), Object(12), false, 4, 6},
        {Object(8), Object(9), true, 4, 4},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const YVolumeChoice r = SelectVolumes(cases[i].f, cases[i].m, cases[i].flag);
        EXPECT_EQ(r.fixedVolume, cases[i].vF) << i;
        EXPECT_EQ(r.movingVolume, cases[i].vM) << i;
    }
}

// The set is found by comparing the index with the object's own sets: 70 is set 7 and gives volume
// 10. Set 2, an absent -1 and an unknown 999 all end at volume 0. The world-space volume follows
// its local one, so it is the local number plus 1.
TEST(CategoryRules, VolumeOfSet)
{
    const YObject o = Object(8);
    struct Case {
        int32_t set, local;
    };
    const Case cases[] = {{70, 10}, {50, 6}, {40, 4}, {10, 2}, {20, 0}, {-1, 0}, {999, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeOfSet(o, c.set, false), c.local) << c.set;
        EXPECT_EQ(VolumeOfSet(o, c.set, true), c.local + 1) << c.set;
    }
    // The family rule overrides the sets passed in: set 1 alone would give volume 2.
    EXPECT_EQ(VolumesForSets(Object(12), Object(13), 10, 10).fixedVolume, 6);
    // Outside a family each side is mapped on its own, 40 to volume 4 and 10 to volume 2.
    const YVolumeChoice pair = VolumesForSets(Object(8), Object(9), 40, 10);
    EXPECT_EQ(pair.fixedVolume, 4);
    EXPECT_EQ(pair.movingVolume, 2);
    // Absent choices fall back to set 1.
    const YVolumeChoice world = WorldVolumesForPair(Object(8, {4}), Object(9));
    // Without set 4 the fixed object uses set 1, local volume 2 and world volume 3. The other
    // keeps set 4, so 4 + 1 = 5.
    EXPECT_EQ(world.fixedVolume, 3);
    EXPECT_EQ(world.movingVolume, 5);
    // SelectMeshSetsAbove picks sets 1 and 4 for this pair, which become world volumes 2 + 1 and 4
    // + 1.
    const YVolumeChoice above = WorldVolumesForPairAbove(Object(18), Object(8));
    EXPECT_EQ(above.fixedVolume, 3);
    EXPECT_EQ(above.movingVolume, 5);
}
