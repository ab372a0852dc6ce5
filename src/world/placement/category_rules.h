// Which pairs of world objects the overlap tests compare, and which of each
// object's collision mesh sets and part volumes take part, decided from the
// two objects' construction categories.
//
// F is the fixed (existing) object, M the moving (placed) one. Mesh sets are
// returned as the objects' own set indexes (-1 when the chosen set is
// absent); volumes as part volume numbers 0 to 11 (YEntity::volumes).
#pragma once

#include <cstdint>

class YObject;

// Categories 12 to 17.
bool IsStructureGroup(int32_t category);

// Both objects have mesh set 5 and their categories are both 18, both in
// {10, 11} or both in 12 to 17.
bool SameStructureFamily(const YObject& f, const YObject& m);

// Whether an object of objectCategory may rest on a support of
// supportCategory.
bool CanRestOn(int32_t supportCategory, int32_t objectCategory);

// True when the pair (P placed, E existing) is tested at all. Rule A: the
// mesh placement check; rule B: the above-check; rule C (note the argument
// order): the box placement check.
bool CategoryPairRuleA(int32_t placed, int32_t existing);
bool CategoryPairRuleB(int32_t placed, int32_t existing);
bool CategoryPairRuleC(int32_t existing, int32_t placed);

struct YMeshSetChoice {
    int32_t fixedSet = -1;
    int32_t movingSet = -1;
    // Whether a specific row decided (false for the fallback row).
    bool matched = false;
};

struct YVolumeChoice {
    int32_t fixedVolume = 0;
    int32_t movingVolume = 0;
};

YMeshSetChoice SelectMeshSets(const YObject& f, const YObject& m, bool flag);
YMeshSetChoice SelectMeshSetsAbove(const YObject& f, const YObject& m);

// Local volumes of the box pre-test that goes with SelectMeshSets.
YVolumeChoice SelectVolumes(const YObject& f, const YObject& m, bool flag);

// The volume of a chosen set index: set 7 gives 10, set 5 gives 6, set 4
// gives 4, set 1 gives 2, anything else 0 (compared in that order); the
// world volume (one more) when world is set.
int32_t VolumeOfSet(const YObject& object, int32_t setIndex, bool world);
// Local volumes of both chosen sets; 6 for both in a SameStructureFamily
// pair.
YVolumeChoice VolumesForSets(const YObject& f, const YObject& m, int32_t fixedSet, int32_t movingSet);
// World volumes of the sets SelectMeshSets (flag set) or SelectMeshSetsAbove
// chooses, absent sets replaced by set 1.
YVolumeChoice WorldVolumesForPair(const YObject& f, const YObject& m);
YVolumeChoice WorldVolumesForPairAbove(const YObject& f, const YObject& m);
