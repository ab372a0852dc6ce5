/*
 * Decides from two objects' categories whether they are compared at all, and which collision data
 * of each one takes part. The pair rules answer the first question from category numbers alone.
 * The Select functions then run down rows of conditions where the first match wins, and the volume
 * functions turn chosen set indexes into volume numbers. No state is kept between calls. Fixed and
 * moving objects are not interchangeable in the Select functions, so swapping the arguments can
 * change the answer.
 */
#include "world/placement/category_rules.h"

#include "world/world_object.h"

namespace {

bool InCategoryRange(int32_t c, int32_t lo, int32_t hi) { return c >= lo && c <= hi; }

// Categories 7, 10, 11, 19, 20 and 21.
bool IsGroupH(int32_t c) { return c == 7 || c == 10 || c == 11 || c == 19 || c == 20 || c == 21; }

// One category in H and the other in G.
bool GroupException(int32_t a, int32_t b)
{
    // Tested both ways round, so the order of the arguments does not matter: 7 with 12 is an
    // exception, 7 with 10 is not.
    return (IsGroupH(a) && IsStructureGroup(b)) || (IsGroupH(b) && IsStructureGroup(a));
}

// 18 with 14 gives true; 18 with 18 and 14 with 15 give false.
bool ExactlyOne18(int32_t a, int32_t b) { return (a == 18) != (b == 18); }

// Set 7, or set 5 when set 7 is absent.
int32_t Set7Or5(const YObject& o) { return o.HasMeshSet(7) ? o.MeshSet(7) : o.MeshSet(5); }

int32_t OrSet1(const YObject& o, int32_t set) { return set >= 0 ? set : o.MeshSet(1); }

YVolumeChoice WorldVolumes(const YObject& f, const YObject& m, const YMeshSetChoice& sets)
{
    // The fallback is applied to each object separately, so one may use set 1 while the other
    // keeps its chosen set.
    const int32_t sf = OrSet1(f, sets.fixedSet);
    const int32_t sm = OrSet1(m, sets.movingSet);
    return {VolumeOfSet(f, sf, true), VolumeOfSet(m, sm, true)};
}

} // namespace

bool IsStructureGroup(int32_t category) { return InCategoryRange(category, 12, 17); }

bool SameStructureFamily(const YObject& f, const YObject& m)
{
    // This test comes first because the Select functions take set 5 of both objects without a
    // further check once the answer is true.
    if (!f.HasMeshSet(5) || !m.HasMeshSet(5))
        return false;
    const int32_t a = f.category;
    const int32_t b = m.category;
    if (a == 18 && b == 18)
        return true;
    if ((a == 10 || a == 11) && (b == 10 || b == 11))
        return true;
    return IsStructureGroup(a) && IsStructureGroup(b);
}

bool CanRestOn(int32_t supportCategory, int32_t objectCategory)
{
    const int32_t o = objectCategory;
    // Supports 12 and 13 reach the default and carry nothing, although they belong to the
    // structure group. Category 22 is accepted on 14 to 17 alone, and 7 on 8 and 9 alone.
    switch (supportCategory) {
    case 8:
    case 9:
        return o == 7 || o == 8 || o == 9 || InCategoryRange(o, 18, 21);
    case 10:
    case 11:
        return o == 10 || o == 11 || o == 18;
    case 14:
    case 15:
    case 16:
    case 17:
        return InCategoryRange(o, 8, 22);
    case 18:
    case 20:
    case 21:
    case 22:
        return InCategoryRange(o, 8, 21);
    default:
        return false;
    }
}

bool CategoryPairRuleA(int32_t placed, int32_t existing)
{
    if (placed == 22 || existing == 22)
        return false;
    if (ExactlyOne18(placed, existing))
        return false;
    return !GroupException(placed, existing);
}

bool CategoryPairRuleB(int32_t placed, int32_t existing)
{
    if (GroupException(placed, existing))
        return false;
    if ((placed == 7 && existing == 18) || (placed == 18 && existing == 7))
        return false;
    // This row depends on the order: a placed 22 against an existing 14 is tested, a placed 10
    // against an existing 22 is not.
    if (existing == 22 && !InCategoryRange(placed, 14, 18))
        return false;
    return true;
}

bool CategoryPairRuleC(int32_t existing, int32_t placed)
{
    // Unlike rule A, pairs with category 22 are not dropped here.
    if (GroupException(existing, placed))
        return false;
    return !ExactlyOne18(existing, placed);
}

YMeshSetChoice SelectMeshSets(const YObject& f, const YObject& m, bool flag)
{
    const int32_t cf = f.category;
    const int32_t cm = m.category;
    // The family row must stay first, or a pair such as 12 and 13 would fall through to set 4 and
    // report no match.
    if (SameStructureFamily(f, m))
        return {f.MeshSet(5), m.MeshSet(5), true};
    if (cm == 3)
        return {f.MeshSet(1), m.MeshSet(1), true};
    if (cm == 22 && IsStructureGroup(cf))
        return {Set7Or5(f), m.MeshSet(4), true};
    if (cf == 22 && IsStructureGroup(cm))
        return {f.MeshSet(4), m.MeshSet(5), true};
    if (cf == 18 && IsStructureGroup(cm))
        return {flag ? f.MeshSet(5) : f.MeshSet(4), m.MeshSet(5), true};
    if (cm == 18 && IsStructureGroup(cf))
        return {f.MeshSet(5), m.MeshSet(4), true};
    // The presence test keeps the fallback from choosing set 5 on an object of category 18 that
    // lacks it.
    const bool useSet5 = cf == 18 && flag && f.HasMeshSet(5);
    return {useSet5 ? f.MeshSet(5) : f.MeshSet(4), m.MeshSet(4), false};
}

YMeshSetChoice SelectMeshSetsAbove(const YObject& f, const YObject& m)
{
    const int32_t cf = f.category;
    const int32_t cm = m.category;
    if (SameStructureFamily(f, m))
        return {f.MeshSet(5), m.MeshSet(5), true};
    if (cm == 22 && IsStructureGroup(cf))
        return {Set7Or5(f), m.MeshSet(4), true};
    if (cf == 22 && IsStructureGroup(cm))
        return {f.MeshSet(4), m.MeshSet(5), true};
    // Reached for 18 against 18 when one of them lacks set 5; the fixed object then uses set 1 and
    // the moving one set 4.
    if (cf == 18)
        return {f.MeshSet(1), m.MeshSet(4), true};
    if (cm == 18)
        return {f.MeshSet(4), m.MeshSet(1), true};
    return {f.MeshSet(4), m.MeshSet(4), false};
}

YVolumeChoice SelectVolumes(const YObject& f, const YObject& m, bool flag)
{
    const int32_t cf = f.category;
    const int32_t cm = m.category;
    if (SameStructureFamily(f, m))
        return {6, 6};
    if (cm == 3)
        return {2, 0};
    if (cf == 18 && IsStructureGroup(cm))
        return {flag ? 6 : 4, 6};
    if (cm == 18 && IsStructureGroup(cf))
        return {6, 4};
    // A fixed 22 against a moving 14 gives {4, 6}, in step with sets 4 and 5 that SelectMeshSets
    // picks for that pair.
    return {cf == 18 && flag ? 6 : 4, cf == 22 && IsStructureGroup(cm) ? 6 : 4};
}

int32_t VolumeOfSet(const YObject& object, int32_t setIndex, bool world)
{
    int32_t volume = 0;
    if (setIndex == object.MeshSet(7))
        volume = 10;
    else if (setIndex == object.MeshSet(5))
        volume = 6;
    else if (setIndex == object.MeshSet(4))
        volume = 4;
    else if (setIndex == object.MeshSet(1))
        volume = 2;
    // Local volumes are even and their world counterparts follow them: set 5 gives 6, or 7 with
    // world set.
    return world ? volume + 1 : volume;
}

YVolumeChoice VolumesForSets(const YObject& f, const YObject& m, int32_t fixedSet, int32_t movingSet)
{
    if (SameStructureFamily(f, m))
        return {6, 6};
    return {VolumeOfSet(f, fixedSet, false), VolumeOfSet(m, movingSet, false)};
}

YVolumeChoice WorldVolumesForPair(const YObject& f, const YObject& m)
{
    return WorldVolumes(f, m, SelectMeshSets(f, m, true));
}

YVolumeChoice WorldVolumesForPairAbove(const YObject& f, const YObject& m)
{
    return WorldVolumes(f, m, SelectMeshSetsAbove(f, m));
}
