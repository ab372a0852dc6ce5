/*
 * Answers questions about animation ids from constant tables: the class an id falls in, its play
 * flags and the time factor of a movement animation. The range tables are scanned by InRanges, so
 * rows may stand in any order. The tables that one function asks in turn share no id, so an id
 * belongs to at most one of them and the order of the questions does not change the answer.
 * Nothing here keeps state.
 */
#include "actions/timed/animation_classes.h"

#include <cmath>
#include <cstring>

namespace {

// Inclusive id ranges; a single id is a range of one.
struct IdRange {
    int32_t first;
    int32_t last;
};

// N is deduced from the table, so adding a row needs no count changed elsewhere. The scan is
// linear and both ends of a range belong to it.
template <size_t N>
bool InRanges(const IdRange (&ranges)[N], int32_t id)
{
    for (const IdRange& r : ranges) {
        if (id >= r.first && id <= r.last)
            return true;
    }
    return false;
}

// The second pair of ranges is the first one moved up by 10000.
constexpr IdRange SwimRanges[] = {{51, 51}, {61, 66}, {10051, 10051}, {10061, 10066}};

constexpr IdRange IdleRanges[] = {{1, 5},       {1001, 1005}, {1051, 1055}, {1101, 1105},
                                  {1151, 1155}, {1201, 1205}, {1251, 1255}};

constexpr IdRange LoopingRanges[] = {
    {1, 1},       {6, 7},       {11, 19},     {21, 21},     {24, 24},     {27, 27},     {30, 30},
    {33, 33},     {36, 36},     {39, 39},     {42, 42},     {45, 45},     {48, 48},     {51, 51},
    {61, 66},     {81, 81},     {91, 94},     {100, 101},   {111, 114},   {1001, 1007}, {1011, 1019},
    {1021, 1021}, {1024, 1024}, {1027, 1027}, {1030, 1030}, {1033, 1033}, {1036, 1036}, {1039, 1039},
    {1042, 1042}, {1045, 1045}, {1048, 1048}, {1051, 1059}, {1061, 1069}, {1101, 1109}, {1111, 1119},
    {1151, 1159}, {1161, 1169}, {1201, 1209}, {1211, 1219}, {1251, 1259}, {1261, 1269}, {3003, 3007},
    {3012, 3012}, {3014, 3014}, {3016, 3016}, {3018, 3018}, {3020, 3020}, {3022, 3022}, {3024, 3024},
    {3029, 3029}, {3032, 3032}, {3035, 3035}, {3038, 3038}, {3040, 3041}, {3043, 3043}, {3046, 3050},
    {3060, 3063}, {3065, 3065}, {3067, 3071}, {3073, 3073}, {3076, 3076}, {3078, 3083}, {3101, 3102}};

constexpr IdRange WholeBodyRanges[] = {
    {20, 49},     {1020, 1049}, {2601, 2606}, {2621, 2626}, {3001, 3001}, {3003, 3009}, {3011, 3024},
    {3029, 3056}, {3060, 3062}, {3064, 3079}, {3101, 3102}, {4012, 4016}, {4018, 4026}, {4028, 4032},
    {4040, 4041}, {4043, 4044}, {4046, 4048}};

// Together with BlockingRanges this covers each id from 4001 to 4048 exactly once. An emote moved
// out of one table has to go into the other, or the caller's flag starts to decide for it.
constexpr IdRange NonBlockingRanges[] = {{3001, 3001}, {3006, 3006}, {3031, 3036}, {4012, 4016},
                                         {4018, 4026}, {4028, 4032}, {4040, 4041}, {4043, 4044},
                                         {4046, 4048}};
constexpr IdRange BlockingRanges[] = {{3062, 3062}, {3101, 3102}, {4001, 4011}, {4017, 4017},
                                      {4027, 4027}, {4033, 4039}, {4042, 4042}, {4045, 4045}};

// The three flag tables and the four ids named in GetAnimationPlayFlags cover 4001 to 4048 without
// overlap, so both flags get written for every emote id.
constexpr IdRange BothFlagRanges[] = {
    {3006, 3006}, {3008, 3009}, {3011, 3016}, {3019, 3024}, {3029, 3030}, {3062, 3062}, {3064, 3069},
    {3083, 3083}, {3092, 3096}, {3101, 3101}, {3511, 3524}, {3529, 3530}, {3562, 3562}, {4011, 4016},
    {4018, 4021}, {4024, 4031}, {4033, 4033}, {4036, 4043}, {4046, 4048}};
constexpr IdRange FirstFlagRanges[] = {{3017, 3018}, {4002, 4010}, {4017, 4017}, {4044, 4045}};
constexpr IdRange SecondFlagRanges[] = {{4001, 4001}, {4023, 4023}};

// The numerators of one model-kind row: walk forward, run forward and
// sprint, each times scale / speed; the other movement ids play at 1.0.
struct TimeFactorRow {
    int32_t firstKind;
    int32_t lastKind;
    float walk;
    float run;
    float sprint;
};

// The kind ranges do not overlap, so the first match is the sole one. Kinds in the gaps, such as
// 68 to 83, fall through to 1.0.
constexpr TimeFactorRow TimeFactorRows[] = {
    {16, 19, 1.25f, 2.5f, 5.0f}, {20, 23, 0.75f, 2.56f, 5.0f}, {24, 27, 0.35f, 3.0f, 3.0f},
    {28, 31, 1.5f, 3.8f, 5.0f},  {32, 35, 0.1f, 0.75f, 5.0f},  {36, 39, 0.25f, 2.5f, 5.0f},
    {40, 43, 0.2f, 2.5f, 5.0f},  {44, 47, 0.15f, 0.3f, 5.0f},  {48, 63, 0.3f, 2.5f, 5.0f},
    {64, 67, 1.0f, 2.5f, 5.0f},  {84, 87, 1.0f, 2.5f, 5.0f}};

} // namespace

// These ids also lie in WholeBodyRanges, so a death animation counts as a whole-body one too.
bool IsDeathAnimation(int32_t id) { return id >= 2621 && id <= 2626; }

bool IsEmoteAnimation(int32_t id) { return id >= 4001 && id <= 4048; }

bool IsSwimAnimation(int32_t id) { return InRanges(SwimRanges, id); }

bool IsIdleAnimation(int32_t id) { return InRanges(IdleRanges, id); }

bool IsLoopingAnimation(int32_t id) { return InRanges(LoopingRanges, id); }

bool IsWholeBodyAnimation(int32_t id) { return InRanges(WholeBodyRanges, id); }

bool IsEmoteAnimationBlocking(int32_t id, int32_t flag)
{
    if (InRanges(NonBlockingRanges, id))
        return false;
    if (InRanges(BlockingRanges, id))
        return true;
    // Reached by ids outside both tables, for instance 3003: flag 0 makes it blocking, flag 1 does
    // not.
    return flag == 0;
}

bool GetAnimationPlayFlags(int32_t id, bool& first, bool& second)
{
    if (InRanges(BothFlagRanges, id)) {
        first = second = true;
        return true;
    }
    if (InRanges(FirstFlagRanges, id)) {
        first = true;
        second = false;
        return true;
    }
    if (InRanges(SecondFlagRanges, id)) {
        first = false;
        second = true;
        return true;
    }
    // All four ids clear both flags, but 4032 alone reports true. A caller must therefore look at
    // the result and not just at the flags.
    if (id == 4032 || id == 4022 || id == 4034 || id == 4035) {
        first = second = false;
        return id == 4032;
    }
    return false;
}

float GetMovementAnimationTimeFactor(int32_t modelKind, int32_t id, float scale, float speed)
{
    // The speed test is negated so that a NaN, which fails every comparison, is turned away
    // together with zero and negative speeds.
    if (id < 11 || id > 19 || !(speed > 0.0f) || !std::isfinite(speed) || !std::isfinite(scale))
        return 1.0f;
    // Kinds 4 to 7 ignore scale and give each id from 11 to 19 a factor. At speed 1.75, id 11
    // gives 1.0 and id 12 gives 0.875 / 1.75 = 0.5.
    if (modelKind >= 4 && modelKind <= 7) {
        switch (id) {
        case 11: return 1.75f / speed;
        case 15: return 5.625f / speed;
        case 19: return 10.625f / speed;
        case 16: case 17: case 18: return 2.8125f / speed;
        default: return 0.875f / speed;
        }
    }
    for (const TimeFactorRow& row : TimeFactorRows) {
        if (modelKind < row.firstKind || modelKind > row.lastKind)
            continue;
        // Kind 16 with id 15, scale 1 and speed 2 gives 2.5 x 1 / 2 = 1.25.
        switch (id) {
        case 11: return row.walk * scale / speed;
        case 15: return row.run * scale / speed;
        case 19: return row.sprint * scale / speed;
        default: return 1.0f;
        }
    }
    return 1.0f;
}

bool GetFelledTreeResourceName(int32_t kind, char (&out)[64])
{
    if (kind != 1)
        return false;
    // strncpy fills the rest of its 63 characters with zeros and the next line sets the last one,
    // so the whole buffer is defined.
    std::strncpy(out, "resource_tree_felled", sizeof out - 1);
    out[sizeof out - 1] = '\0';
    return true;
}

int32_t GetEffectBoneIndex(int32_t creatureClass)
{
    return creatureClass == 50024 || creatureClass == 50025 ? 4 : 3;
}
