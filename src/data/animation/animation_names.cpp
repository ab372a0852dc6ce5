// Animation names: the file name of each animation id ("0001_idle_1"), and
// the jump, riding and attack relations between animation ids.

#include "data/game_data.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// An animation id, or part of one, with its word. In kListedAnimations the id is complete; in
// kStanceWords and kStanceThrows it is an offset that BuildNames adds to a family's base.
struct AnimationWord {
    int32_t id;
    const char* word;
};

// Ids named one by one; the regular families are added by BuildNames.
const AnimationWord kListedAnimations[] = {
    // Basic movement
    {0, "missing"}, {1, "idle_1"}, {2, "idle_2"}, {3, "idle_3"}, {4, "idle_4"}, {5, "idle_5"},
    {6, "turn_left"}, {7, "turn_right"}, {8, "throw_left"}, {9, "throw_right"},
    {11, "walk_forward"}, {12, "walk_backward"}, {13, "walk_left"}, {14, "walk_right"},
    {15, "run_forward"}, {16, "run_backward"}, {17, "run_left"}, {18, "run_right"},
    {19, "sprint_forward"}, {20, "jump"}, {21, "jump_inair"}, {22, "jump_land"},
    {23, "jump_forward"}, {24, "jump_forward_inair"}, {25, "jump_forward_land"}, {26, "jump_back"},
    {27, "jump_back_inair"}, {28, "jump_back_land"}, {29, "jump_left"}, {30, "jump_left_inair"},
    {31, "jump_left_land"}, {32, "jump_right"}, {33, "jump_right_inair"}, {34, "jump_right_land"},
    {35, "jump_run_forward"}, {36, "jump_run_forward_inair"}, {37, "jump_run_forward_land"},
    {38, "jump_run_back"}, {39, "jump_run_back_inair"}, {40, "jump_run_back_land"},
    {41, "jump_run_left"}, {42, "jump_run_left_inair"}, {43, "jump_run_left_land"},
    {44, "jump_run_right"}, {45, "jump_run_right_inair"}, {46, "jump_run_right_land"},
    {47, "jump_sprint"}, {48, "jump_sprint_inair"}, {49, "jump_sprint_land"}, {51, "swim_idle"},
    {61, "swim_forward"}, {62, "swim_backward"}, {63, "swim_left"}, {64, "swim_right"},
    {65, "swim_freestyle"}, {66, "swim_backstroke"}, {81, "fatigued_idle_1"},
    {91, "fatigued_forward"}, {92, "fatigued_backward"}, {93, "fatigued_left"},
    {94, "fatigued_right"}, {101, "sneak_idle_1"}, {102, "sneak_idle_2"}, {103, "sneak_idle_3"},
    {104, "sneak_idle_4"}, {105, "sneak_idle_5"}, {111, "sneak_forward"}, {112, "sneak_backward"},
    {113, "sneak_left"}, {114, "sneak_right"},
    // Falling down and death
    {2601, "combat_down1_left"}, {2602, "combat_down1_right"}, {2603, "combat_down2_left"},
    {2604, "combat_down2_right"}, {2605, "combat_down3_left"}, {2606, "combat_down3_right"},
    {2621, "combat_death1_left"}, {2622, "combat_death1_right"}, {2623, "combat_death2_left"},
    {2624, "combat_death2_right"}, {2625, "combat_death3_left"}, {2626, "combat_death3_right"},
    // Actions
    {3001, "action_pickup"}, {3002, "action_drop"}, {3003, "action_chop"}, {3004, "action_dig"},
    {3005, "action_mine"}, {3006, "action_craft_hands"}, {3007, "action_craft_tool"},
    {3008, "action_scavenge"}, {3009, "action_trade"}, {3011, "action_gather_grass_down"},
    {3012, "action_gather_grass"}, {3013, "action_gather_bundle_down"},
    {3014, "action_gather_bundle"}, {3015, "action_gather_rock_down"}, {3016, "action_gather_rock"},
    {3017, "action_gather_carcass_down"}, {3018, "action_gather_carcass"},
    {3019, "action_gather_water_down"}, {3020, "action_gather_water"},
    {3021, "action_gather_scoop_down"}, {3022, "action_gather_scoop"},
    {3023, "action_gather_river_down"}, {3024, "action_gather_river"},
    {3025, "action_gather_barrel_down"}, {3026, "action_gather_barrel"},
    {3027, "action_gather_barrel_up"}, {3029, "action_gather_tree"}, {3030, "action_gather_up"},
    {3031, "action_sit_to"}, {3032, "action_sit"}, {3033, "action_sit_from"},
    {3034, "action_sleep_to"}, {3035, "action_sleep"}, {3036, "action_sleep_from"},
    {3037, "action_stand_to"}, {3038, "action_stand"}, {3039, "action_stand_from"},
    {3040, "action_forage_ground"}, {3041, "action_forage_tree"}, {3042, "action_forage_stand_to"},
    {3043, "action_forage_stand"}, {3044, "action_forage_stand_from"}, {3045, "action_feed_to"},
    {3046, "action_feed_1"}, {3047, "action_feed_2"}, {3048, "action_feed_3"},
    {3049, "action_feed_4"}, {3050, "action_feed_5"}, {3051, "action_feed_from"},
    {3052, "action_express_1"}, {3053, "action_express_2"}, {3054, "action_express_3"},
    {3055, "action_express_4"}, {3056, "action_express_5"}, {3060, "action_terraform"},
    {3061, "action_build_road"}, {3062, "action_eat"}, {3063, "action_drink_bottle"},
    {3064, "action_drink_river_down"}, {3065, "action_drink_river"},
    {3066, "action_drink_river_up"}, {3067, "action_craft_sit"}, {3068, "action_firebuild"},
    {3069, "action_firestart"}, {3070, "action_firestop"}, {3071, "action_choplogs"},
    {3072, "action_fishing_to"}, {3073, "action_fishing"}, {3074, "action_fishing_from"},
    {3075, "action_siton_to"}, {3076, "action_siton"}, {3077, "action_siton_from"},
    {3078, "action_cooking"}, {3079, "action_healing"}, {3080, "action_destroy_left"},
    {3081, "action_destroy_right"}, {3082, "action_destroy_center"}, {3083, "action_read"},
    {3085, "action_const_place"}, {3086, "action_const_move"}, {3087, "action_const_cancel"},
    {3088, "action_const_hammer"}, {3089, "action_const_saw"}, {3090, "action_const_trowel"},
    {3091, "action_const_hands"}, {3092, "action_animal_tame"}, {3093, "action_animal_feed"},
    {3094, "action_animal_groom"}, {3095, "action_animal_play"}, {3096, "action_animal_fetch"},
    {3101, "action_sit_eat"}, {3102, "action_sit_drink"},
    // Actions, action_mob_ family
    {3501, "action_mob_pickup"}, {3502, "action_mob_drop"}, {3503, "action_mob_chop"},
    {3504, "action_mob_dig"}, {3505, "action_mob_mine"}, {3506, "action_mob_craft_hands"},
    {3507, "action_mob_craft_tool"}, {3508, "action_mob_scavenge"}, {3509, "action_mob_trade"},
    {3511, "action_mob_gather_grass_down"}, {3512, "action_mob_gather_grass"},
    {3513, "action_mob_gather_bundle_down"}, {3514, "action_mob_gather_bundle"},
    {3515, "action_mob_gather_rock_down"}, {3516, "action_mob_gather_rock"},
    {3517, "action_mob_gather_carcass_down"}, {3518, "action_mob_gather_carcass"},
    {3519, "action_mob_gather_water_down"}, {3520, "action_mob_gather_water"},
    {3521, "action_mob_gather_scoop_down"}, {3522, "action_mob_gather_scoop"},
    {3523, "action_mob_gather_river_down"}, {3524, "action_mob_gather_river"},
    {3529, "action_mob_gather_tree"}, {3530, "action_mob_gather_up"}, {3562, "action_mob_eat"},
    {3563, "action_mob_drink_bottle"}, {3592, "action_mob_animal_tame"},
    {3593, "action_mob_animal_feed"},
    // Emotes
    {4001, "emote_wave"}, {4002, "emote_thumbs_up"}, {4003, "emote_thumbs_down"},
    {4004, "emote_rock_on"}, {4005, "emote_peace"}, {4006, "emote_love"},
    {4007, "emote_hang_loose"}, {4008, "emote_hang_loose_high"}, {4009, "emote_ok"},
    {4010, "emote_fuck_you"}, {4011, "emote_applaud"}, {4012, "emote_beg_hands"},
    {4013, "emote_beg_knees"}, {4014, "emote_bow_gentle"}, {4015, "emote_bow_ojigi"},
    {4016, "emote_bow_praise"}, {4017, "emote_point"}, {4018, "emote_ponder"}, {4019, "emote_kiss"},
    {4020, "emote_laugh"}, {4021, "emote_cry"}, {4022, "emote_cheer"}, {4023, "emote_salute"},
    {4024, "emote_pray"}, {4025, "emote_chicken"}, {4026, "emote_flex"}, {4027, "emote_shrug"},
    {4028, "emote_stretch"}, {4029, "emote_yawn"}, {4030, "emote_shiver"}, {4031, "emote_roar"},
    {4032, "emote_angry"}, {4033, "emote_rock_on_double"}, {4034, "emote_nod_yes"},
    {4035, "emote_nod_no"}, {4036, "emote_doh"}, {4037, "emote_vaffonculo"},
    {4038, "emote_whistle"}, {4039, "emote_belch"}, {4040, "emote_cat"}, {4041, "emote_gangsta"},
    {4042, "emote_double_fu"}, {4043, "emote_shy"}, {4044, "emote_follow_me"},
    {4045, "emote_come_here"}, {4046, "emote_the_wave"}, {4047, "emote_x_wave"},
    {4048, "emote_impatient"},
    // Bow attack
    {5301, "combat_bows_attack"},
    // Riding
    {6001, "ride_bear_idle1"}, {7001, "ride_deer_idle1"},
};

// Directions of the attack, hit, dodge and parry families, offsets 0 to 4.
const char* const kDirections[] = {"up", "down", "left", "right", "mid"};

// One set of stance animations. An id is base plus an offset from kStanceWords, and the prefix
// goes between the number and the word: base 1050 with offset 11 gives
// "1061_combat_axes_walk_forward".
struct StanceFamily {
    int32_t base;
    const char* prefix;
    // Whether the family also has the offsets 8 and 9 of kStanceThrows. Where it is false those
    // ids get no name, so a lookup of 1208 fails.
    bool throws;
};

// The bases are 50 apart and the offsets end at 19, so the families do not overlap. The combat
// jumps 1020 to 1049 lie in the gap between the first family's last id, 1019, and the second
// family's first, 1051. A larger offset in kStanceWords would run into them.
const StanceFamily kStanceFamilies[] = {
    {1000, "combat_", true},        {1050, "combat_axes_", true}, {1100, "combat_blades_", true},
    {1150, "combat_clubs_", true},  {1200, "combat_poles_", false}, {1250, "combat_bows_", false},
};

// Offsets within a stance family.
const AnimationWord kStanceWords[] = {
    {1, "idle_1"},         {2, "idle_2"},          {3, "idle_3"},      {4, "idle_4"},
    {5, "idle_5"},         {11, "walk_forward"},   {12, "walk_backward"}, {13, "walk_left"},
    {14, "walk_right"},    {15, "run_forward"},    {16, "run_backward"},  {17, "run_left"},
    {18, "run_right"},     {19, "sprint"},
};
// Kept apart from kStanceWords because only the families with throws set receive these two.
const AnimationWord kStanceThrows[] = {{8, "throw_left"}, {9, "throw_right"}};

// The attacks of one weapon: four forms of five directions. The id is base + form * 10 +
// direction, with form 0 to 3 and direction 0 to 4, so a family reaches from base to base + 34.
struct WeaponFamily {
    int32_t base;
    const char* weapon;
};

// Bases 40 apart leave room for the 35 ids each family spans. The last one ends at 5195, below the
// first direction family at 5201.
const WeaponFamily kAttackFamilies[] = {
    {5001, "unarmed"}, {5041, "axes"}, {5081, "blades"}, {5121, "clubs"}, {5161, "poles"},
};

// A family of five directions: base + d gives prefix + direction d.
struct DirectionFamily {
    int32_t base;
    const char* prefix;
};

// Neighbouring bases are at least 10 apart, more than the five ids each family uses. Base 5201
// with direction 2 gives "5203_combat_water_unarmed1_larm_left".
const DirectionFamily kDirectionFamilies[] = {
    {5201, "combat_water_unarmed1_larm_"},
    {5211, "combat_water_unarmed1_rarm_"},
    {5401, "combat_hit1_"},
    {5421, "combat_dodge1_"},
    {5481, "combat_parry_1hand1_larm_"},
    {5491, "combat_parry_1hand1_rarm_"},
    {5501, "combat_parry_hit_1hand1_larm_"},
    {5511, "combat_parry_hit_1hand1_rarm_"},
    {5521, "combat_parry_block_1hand1_larm_"},
    {5531, "combat_parry_block_1hand1_rarm_"},
    {5601, "combat_water_hit1_"},
};

// Combat jumps: 1000 above the basic jumps 20 to 49, with "combat_" before.
constexpr int32_t kCombatJumpFirst = 1020;
// BuildNames takes the word of each id in this span from the entry 1000 lower and does not test it
// for null, so kListedAnimations must name all of 20 to 49. Widening the span needs the matching
// basic words first.
constexpr int32_t kCombatJumpLast = 1049;

// Riding families: the named idle and the ranges that fall back to it.
struct RidingFallback {
    // Both ends of the range are inclusive.
    int32_t first;
    int32_t last;
    // The id whose name is used instead; it must itself be in the name table, or the whole range
    // has no name.
    int32_t named;
};

// The named idles 6001 and 7001 need no range because kListedAnimations holds them. Ids in the
// gaps, such as 6010 or 6052 to 6060, are not redirected and have no entry, so their lookup fails.
const RidingFallback kRidingFallbacks[] = {
    {6002, 6009, 6001}, {6011, 6051, 6001}, {6061, 6066, 6001},
    {7002, 7009, 7001}, {7011, 7051, 7001}, {7061, 7066, 7001},
};

// A finished entry of the name table: the id to search by and the complete file name, number
// included.
struct AnimationName {
    int32_t id;
    YTextShort name;
};

// Forms the name as number, prefix, word and puts it at the end of names. It neither keeps the
// order nor looks for an id already present; BuildNames sorts afterwards, and the tables must not
// produce an id twice.
void Add(std::vector<AnimationName>& names, int32_t id, const char* word, const char* prefix = "")
{
    AnimationName entry;
    entry.id = id;
    // The longest 32-bit number takes 11 characters with its sign, so the underscore and the
    // terminating zero still fit.
    char digits[16];
    // Ids below 1000 are padded with zeros to four digits: 1 becomes "0001_", while 5301 becomes
    // "5301_".
    std::snprintf(digits, sizeof(digits), "%04d_", static_cast<int>(id));
    entry.name = digits;
    entry.name.Append(prefix);
    entry.name.Append(word);
    names.push_back(entry);
}

// Searches from the front, which is enough for its one use: the thirty combat jumps, while the
// table is built. Gives null when the id is not listed.
const char* ListedWord(int32_t id)
{
    for (const AnimationWord& w : kListedAnimations) {
        if (w.id == id)
            return w.word;
    }
    return nullptr;
}

// Sorted by id.
std::vector<AnimationName> BuildNames()
{
    std::vector<AnimationName> names;
    // These ids are complete already, so they go in with the empty default prefix.
    for (const AnimationWord& w : kListedAnimations)
        Add(names, w.id, w.word);
    // Each family gets all the stance words, then the two throws if it has them.
    for (const StanceFamily& f : kStanceFamilies) {
        for (const AnimationWord& w : kStanceWords)
            Add(names, f.base + w.id, w.word, f.prefix);
        if (f.throws) {
            for (const AnimationWord& w : kStanceThrows)
                Add(names, f.base + w.id, w.word, f.prefix);
        }
    }
    // Id 1023 takes the word of 23, "jump_forward", and becomes "1023_combat_jump_forward".
    for (int32_t id = kCombatJumpFirst; id <= kCombatJumpLast; ++id)
        Add(names, id, ListedWord(id - 1000), "combat_");
    for (const WeaponFamily& f : kAttackFamilies) {
        // Entries of forms and arms with the same index belong together. The texts are created
        // anew for each weapon because the loop below appends to them; declared outside, they
        // would still carry the previous weapon.
        YTextShort forms[4] = {"combat_", "combat_", "combat_stand_", "combat_stand_"};
        const char* const arms[4] = {"1_larm_", "1_rarm_", "1_larm_", "1_rarm_"};
        for (int32_t form = 0; form < 4; ++form) {
            forms[form].Append(f.weapon);
            forms[form].Append(arms[form]);
            // For "axes", form 2 and direction 0 the id is 5041 + 20 + 0, and the name
            // "5061_combat_stand_axes1_larm_up".
            for (int32_t d = 0; d < 5; ++d)
                Add(names, f.base + form * 10 + d, kDirections[d], forms[form]);
        }
    }
    for (const DirectionFamily& f : kDirectionFamilies) {
        for (int32_t d = 0; d < 5; ++d)
            Add(names, f.base + d, kDirections[d], f.prefix);
    }
    // The families above are not added in id order; the combat jumps, for one, come after the
    // listed 7001. GetAnimationName searches by halving and would miss entries without this sort.
    // No id occurs twice, so the order of equal ids does not matter.
    std::sort(names.begin(), names.end(),
              [](const AnimationName& a, const AnimationName& b) { return a.id < b.id; });
    return names;
}

// Gives the one shared name table. It is built on the first call, just once even if several
// threads arrive together, and is only read after that, so the lookups take no lock.
const std::vector<AnimationName>& Names()
{
    static const std::vector<AnimationName> names = BuildNames();
    return names;
}

// Jump starts 23, 26 ... 47 and their combat variants 1000 higher; the
// in-air animation follows each start and the landing follows that.
bool IsJumpStart(int32_t id)
{
    // Brings a combat id down to its basic jump: 1035 becomes 35, and (35 - 23) % 3 = 0 makes it a
    // start, while 24 leaves 1 and is not. The subtraction happens once, so 2023 becomes 1023 and
    // fails the range. The jump 20 is below the range and does not count as a start.
    const int32_t basic = id >= 1000 ? id - 1000 : id;
    return basic >= 23 && basic <= 47 && (basic - 23) % 3 == 0;
}

}  // namespace

// Redirects a riding id to its named idle, then searches the sorted table. Id 6015 falls in 6011
// to 6051, becomes 6001 and gives "6001_ride_bear_idle1". When the result is false, name keeps its
// old text.
bool YorvuGameData::GetAnimationName(int32_t id, YTextShort& name) const
{
    for (const RidingFallback& f : kRidingFallbacks) {
        if (id >= f.first && id <= f.last) {
            id = f.named;
            break;
        }
    }
    const std::vector<AnimationName>& names = Names();
    const auto found = std::lower_bound(
        names.begin(), names.end(), id,
        [](const AnimationName& entry, int32_t key) { return entry.id < key; });
    // lower_bound stops at the first entry not below id, which for an id without a name is the
    // next higher one: 10 lands on 11. The comparison keeps that neighbour's name from being
    // returned.
    if (found == names.end() || found->id != id)
        return false;
    name = found->name;
    return true;
}

// The in-air id is one above its start: 23 gives 24 and 1047 gives 1048. An id that IsJumpStart
// refuses, 20 included, gets 21.
int32_t YorvuGameData::GetJumpInAirAnimation(int32_t start) const
{
    return IsJumpStart(start) ? start + 1 : 21;
}

// Expects the in-air id, not the start, and steps back by one to test it. For 24 the start is 23,
// so the landing is 25; for 21 the step back gives 20, which is no start, and the result is the
// fallback 22.
int32_t YorvuGameData::GetJumpLandAnimation(int32_t inAir) const
{
    return IsJumpStart(inAir - 1) ? inAir + 1 : 22;
}

// Translates an animation id for a mounted character. The return value is true only when the id
// was moved into a riding family; outId may be set even when it is false, so callers cannot take
// false to mean that nothing was written.
bool YorvuGameData::GetMountedAnimation(int32_t id, int32_t mountType, int32_t& outId) const
{
    // Tested before the mount type, so these ids are moved for any mount. They go to the
    // action_mob_ family 500 higher: 3001 becomes 3501. Some results, such as 3531 from 3031, have
    // no entry in the name table.
    if (id >= 3000 && id <= 3100) {
        outId = id + 500;
        return false;
    }
    switch (mountType) {
    case 50016:
    case 50017:
        // Walking forward, 11, becomes 6011, which GetAnimationName then redirects to the idle
        // 6001.
        outId = id + 6000;
        return true;
    case 50024:
    case 50025:
        outId = id + 7000;
        return true;
    default:
        // An unknown mount type leaves outId as the caller set it.
        return false;
    }
}

// Accepts the five action_express_ ids and the first two forms of the "unarmed" attack family,
// 5001 to 5005 and 5011 to 5015. The combat_stand_ forms of that family, from 5021 on, are not
// included.
bool YorvuGameData::IsExpressOrUnarmedAttackAnimation(int32_t id) const
{
    return (id >= 3052 && id <= 3056) || (id >= 5001 && id <= 5005) || (id >= 5011 && id <= 5015);
}
