/*
 * Holds the fixed tables the key-binding window is built from: row arrays give captions, box
 * counts and commands, and Groups ties each array to its heading and column positions.
 * KeybindGroupAt hands out one group at a time. Box numbers are not stored but follow from the
 * order of groups and rows, so inserting or moving a row shifts the table entry edited by the
 * boxes after it.
 */
#include "actions/keys/keybind_layout.h"

namespace KeybindLayoutLocal {

constexpr KeybindRow Movement[] = {
    {"Forward", 2, 11},    {"Backward", 2, 12},  {"Left", 2, 13},      {"Right", 2, 14},       {"Turn Left", 2, 15},
    {"Turn Right", 2, 16}, {"Walk", 2, 17},      {"Sprint", 2, 18},    {"Auto Move", 2, 19},   {"Auto Walk", 2, 20},
    {"Auto Sprint", 2, 21}, {"Jump", 2, 22},
    // Sit (23) in the first box, sleep (24) in the second.
    {"Sit | Sleep", 2, 23},
};
constexpr KeybindRow Misc[] = {{"Camera Mode", 1, 73}, {"Chat Reply", 1, 7}, {"Scroll Up", 1, 48}, {"Scroll Down", 1, 49}};
constexpr KeybindRow Combat[] = {{"Combat Mode", 1, 25}, {"Block | Parry", 1, 27}, {"Attack 1", 1, 28},
                                 {"Attack 2", 1, 29},    {"Attack 3", 1, 30},      {"Attack 4", 1, 31}};
constexpr KeybindRow Panels[] = {{"Stats", 1, 37},  {"Skills", 1, 38}, {"Inventory", 1, 39},
                                 {"Crafts", 1, 40}, {"Social", 1, 41}, {"Tribe", 1, 42},
                                 {"Pets", 1, 43},   {"Help", 1, 44},   {"Map", 1, 45}};
// Commands 35 and 36 toggle the skills bar (15) and the resource bar (19):
// each row is captioned after the bar its entry's command toggles.
constexpr KeybindRow ActionBars[] = {{"Combat", 1, 33}, {"Packs", 1, 34}, {"Skills", 1, 35}, {"Resources", 1, 36}};
constexpr KeybindRow SkillActions[] = {
    {"Logging", 1, 50},  {"Terraforming", 1, 51}, {"Farming", 1, 52},  {"Fishing", 1, 53},  {"Hiding", 1, 54},
    {"Scavenging", 1, 55}, {"Foraging", 1, 56},   {"Gather 1", 1, 57}, {"Gather 2", 1, 58}, {"Gather 3", 1, 59},
    {"Gather 4", 1, 60}, {"Gather 5", 1, 61},     {"Interrupt", 1, 26}};
constexpr KeybindRow Crafts[] = {{"Basketry", 1, 62},     {"Bonecraft", 1, 63},  {"Firebuilding", 1, 64},
                                 {"Leathercraft", 1, 65}, {"Tailoring", 1, 66},  {"Toolmaking", 1, 67},
                                 {"Weaponcraft", 1, 68},  {"Woodcraft", 1, 69},  {"Masonry", 1, 70},
                                 {"Wainwright", 1, 71},   {"Architecture", 1, 72}};
// The groups before this one add 26, 4, 6, 9, 4, 13 and 11 boxes, 73 in all, so these two rows get
// boxes 73 and 74, the ones from FirstDisabledBox on. They have to stay last.
constexpr KeybindRow Consumption[] = {{"Eat", 1, -1}, {"Drink", 1, -1}};

// Taking the array by reference lets its length be deduced as N; a pointer parameter would lose
// it.
template <int32_t N>
constexpr int32_t Count(const KeybindRow (&)[N])
{
    return N;
}

// Combat's six rows start at 32 and step by 26, so the last starts at 162 and its hit area ends at
// 186, just above the Panels heading at 187.3. A longer upper group needs the one below it moved
// down.
const KeybindGroup Groups[KeybindLayout::GroupCount] = {
    {"Movement", 160.0f, 11.5f, 64.0f, {113.0f, 211.0f}, 32.0f, Movement, Count(Movement)},
    {"Misc", 160.0f, 369.3f, 112.5f, {211.0f, 211.0f}, 387.0f, Misc, Count(Misc)},
    {"Combat", 423.0f, 11.5f, 374.0f, {423.0f, 423.0f}, 32.0f, Combat, Count(Combat)},
    {"Panels", 423.0f, 187.3f, 374.0f, {423.0f, 423.0f}, 205.0f, Panels, Count(Panels)},
    {"Action Bars", 635.0f, 11.5f, 586.0f, {635.0f, 635.0f}, 32.0f, ActionBars, Count(ActionBars)},
    {"Skill Actions", 635.0f, 135.3f, 586.0f, {635.0f, 635.0f}, 153.0f, SkillActions, Count(SkillActions)},
    {"Crafts", 848.0f, 11.5f, 798.0f, {848.0f, 848.0f}, 32.0f, Crafts, Count(Crafts)},
    {"Consumption", 848.0f, 317.3f, 798.0f, {848.0f, 848.0f}, 335.0f, Consumption, Count(Consumption)},
};

} // namespace KeybindLayoutLocal

const KeybindGroup& KeybindGroupAt(int32_t group)
{
    using namespace KeybindLayoutLocal;
    // An index outside 0 to 7 gives the Movement group, so the returned reference is valid for any
    // argument.
    return Groups[group < 0 || group >= KeybindLayout::GroupCount ? 0 : group];
}
