// The built-in skill table and skill names.

#include "data/game_data.h"
#include "data/records/skill_definition.h"

#include <array>

namespace {

// One row of the table below. The id is written out in each row because the numbers have gaps, so
// a row's position is not its skill number. The columns follow SkillDefinition but leave out its
// reserved field, so the two types differ in layout and BuildTable copies field by field.
struct NamedSkill {
    int32_t id;
    const char* name;
    int32_t group;
    // Either both stats are set or both are 0 (none) in the rows below.
    int32_t statA;
    int32_t statB;
    float tuningA;
    float tuningB;
    float tuningC;
    uint8_t active;
    uint8_t listed;
};

// BuildTable uses the ids as array indexes without a check, so each must lie in 0 to 249 and
// appear once. Together with the reserve ranges the rows cover every skill number: 109 here and
// 141 there. The group cannot be derived from the id: Farming (51) is in group 3 and Terraforming
// (92) in group 1, unlike the ids next to them. Names are not unique either, as Explosives is both
// 16 and 104, so a name cannot serve as a key.
const NamedSkill kNamedSkills[] = {
    {  0, "Ranged",          0, 4, 7, 0.01f,  5, 10,   0, 1},
    {  1, "Melee",           0, 1, 4, 0.01f,  5, 10,   0, 1},
    {  2, "Blocking",        0, 2, 1, 0.01f,  5, 10,   0, 0},
    {  3, "Dodging",         0, 3, 7, 0.01f,  5, 10,   0, 1},
    {  4, "DualWield",       0, 3, 7, 0.01f,  5, 10,   0, 0},
    {  5, "Fencing",         0, 0, 0, 0.01f,  5, 0,    0, 0},
    {  6, "Marksmanship",    0, 0, 0, 0.01f,  5, 0,    0, 0},
    {  7, "Parrying",        0, 3, 4, 0.01f,  5, 10,   0, 1},
    {  8, "Throwing",        0, 4, 8, 0.01f,  5, 10,   0, 0},
    {  9, "Unarmed",         0, 1, 3, 0.01f,  5, 10,   0, 1},
    { 10, "Axes",            0, 1, 2, 0.01f,  5, 10,   0, 1},
    { 11, "Blades",          0, 3, 4, 0.01f,  5, 10,   0, 1},
    { 12, "Bows",            0, 4, 3, 0.01f,  5, 10,   0, 1},
    { 13, "Clubs",           0, 1, 2, 0.01f,  5, 10,   0, 1},
    { 14, "Crossbows",       0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 15, "Darts",           0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 16, "Explosives",      0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 17, "Firearms",        0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 18, "FistWeapons",     0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 19, "Flails",          0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 20, "Picks",           0, 2, 1, 0.01f,  5, 10,   0, 1},
    { 21, "Polearms",        0, 2, 1, 0.01f,  5, 10,   0, 0},
    { 22, "Spears",          0, 4, 8, 0.01f,  5, 10,   0, 0},
    { 23, "Staves",          0, 3, 6, 0.01f,  5, 10,   0, 0},
    { 24, "Swords",          0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 25, "ThrowingAxes",    0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 26, "ThrowingBlades",  0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 27, "ThrowingSticks",  0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 28, "TwoHandedAxes",   0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 29, "TwoHandedClubs",  0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 30, "TwoHandedSwords", 0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 31, "Whips",           0, 0, 0, 0.01f,  5, 0,    0, 0},
    { 50, "Butchering",      1, 0, 0, 0.1f,   5, 0,    0, 0},
    { 51, "Farming",         3, 5, 1, 0.1f,   5, 0,    1, 1},
    { 52, "Fishing",         1, 4, 5, 0.025f, 5, 5,    1, 1},
    { 53, "Foraging",        1, 5, 6, 0.025f, 5, 2.5f, 1, 1},
    { 54, "Hunting",         1, 3, 4, 0.025f, 5, 5,    0, 1},
    { 55, "Logging",         1, 1, 3, 0.025f, 5, 5,    1, 1},
    { 56, "Mining",          1, 0, 0, 0.1f,   5, 0,    0, 0},
    { 57, "Scavenging",      1, 8, 7, 0.025f, 5, 2.5f, 1, 1},
    { 58, "Shearing",        1, 0, 0, 0.1f,   5, 0,    0, 0},
    { 59, "Forestry",        1, 6, 8, 0.025f, 5, 2.5f, 0, 1},
    { 60, "Resources",       1, 7, 2, 0.025f, 5, 2.5f, 0, 1},
    { 75, "Acrobatics",      2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 76, "Boating",         2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 77, "Climbing",        2, 0, 0, 0.1f,   0, 0,    0, 0},
    { 78, "Digging",         2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 79, "Driving",         2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 80, "Flying",          2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 81, "Healing",         2, 0, 0, 0.1f,   5, 0,    1, 0},
    { 82, "Hiding",          2, 0, 0, 0.1f,   0, 0,    1, 1},
    { 83, "Jumping",         2, 0, 0, 0.1f,   0, 0,    0, 1},
    { 84, "Riding",          2, 0, 0, 0.1f,   0, 0,    0, 1},
    { 85, "Running",         2, 0, 0, 0.1f,   0, 0,    0, 1},
    { 86, "Scouting",        2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 87, "Sneaking",        2, 0, 0, 0.1f,   0, 0,    0, 0},
    { 88, "Spying",          2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 89, "Stealing",        2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 90, "Survival",        2, 0, 0, 0.1f,   0, 0,    1, 0},
    { 91, "Swimming",        2, 0, 0, 0.1f,   0, 0,    0, 1},
    { 92, "Terraforming",    1, 2, 1, 0.025f, 5, 5,    1, 1},
    { 93, "Tracking",        2, 0, 0, 0.1f,   0, 0,    1, 0},
    {100, "Alchemy",         3, 5, 7, 0.1f,   0, 0,    1, 0},
    {101, "Animal Taming",   3, 8, 6, 0.1f,   5, 0,    0, 1},
    {102, "Animal Breeding", 3, 7, 5, 0.1f,   0, 0,    0, 0},
    {103, "Cooking",         3, 7, 4, 0.1f,   5, 0,    0, 1},
    {104, "Explosives",      3, 4, 7, 0.1f,   0, 0,    1, 0},
    {105, "Gambling",        3, 7, 8, 0.1f,   0, 0,    1, 0},
    {106, "Hairdressing",    3, 4, 8, 0.1f,   0, 0,    1, 0},
    {107, "Lockpicking",     3, 4, 7, 0.1f,   0, 0,    1, 0},
    {108, "Musicianship",    3, 8, 4, 0.1f,   0, 0,    1, 0},
    {109, "Poisoning",       3, 5, 7, 0.1f,   0, 0,    1, 0},
    {110, "Trading",         3, 8, 5, 0.1f,   0, 0,    1, 0},
    {111, "Traps",           3, 7, 4, 0.1f,   0, 0,    1, 0},
    {125, "Art",             4, 6, 8, 0.1f,   0, 0,    1, 0},
    {126, "Barkcraft",       4, 4, 6, 0.1f,   0, 0,    1, 0},
    {127, "Basketry",        4, 3, 6, 0.1f,   5, 2,    1, 1},
    {128, "Blacksmith",      4, 1, 4, 0.1f,   0, 0,    1, 0},
    {129, "Bonecraft",       4, 2, 8, 0.1f,   5, 5,    1, 1},
    {130, "Bowyer",          4, 4, 5, 0.1f,   5, 0,    1, 0},
    {131, "Engineering",     4, 5, 7, 0.1f,   0, 0,    1, 0},
    {132, "Fire Building",   4, 6, 5, 0.1f,   5, 2,    1, 1},
    {133, "Glassblowing",    4, 2, 4, 0.1f,   0, 0,    1, 0},
    {134, "Jewelcraft",      4, 4, 7, 0.1f,   0, 0,    1, 0},
    {135, "Leathercraft",    4, 1, 7, 0.1f,   5, 4,    1, 1},
    {136, "Metalcraft",      4, 4, 1, 0.1f,   5, 0,    1, 0},
    {137, "Music Craft",     4, 4, 5, 0.1f,   0, 0,    1, 0},
    {138, "Pottery",         4, 4, 6, 0.1f,   0, 0,    1, 0},
    {139, "Stonework",       4, 1, 4, 0.1f,   0, 0,    1, 0},
    {140, "Tailoring",       4, 4, 3, 0.1f,   5, 2,    1, 1},
    {141, "Toolcraft",       4, 5, 2, 0.1f,   5, 4,    1, 1},
    {142, "Weaponcraft",     4, 7, 1, 0.1f,   5, 5,    1, 1},
    {143, "Woodcraft",       4, 3, 6, 0.1f,   5, 3,    1, 1},
    {144, "Masonry",         4, 2, 8, 0.1f,   5, 3,    1, 1},
    {145, "Sculpting",       4, 1, 4, 0.1f,   0, 0,    1, 0},
    {146, "Scrapcraft",      4, 7, 1, 0.1f,   5, 0,    0, 0},
    {147, "Wainwright",      5, 4, 2, 0.1f,   5, 3,    1, 1},
    {175, "Aeronautics",     5, 5, 4, 0.1f,   0, 0,    1, 0},
    {176, "Architecture",    5, 5, 6, 0.1f,   0, 1,    1, 1},
    {177, "Boatcraft",       5, 4, 1, 0.1f,   0, 0,    1, 0},
    {200, "Animal Lore",     6, 0, 0, 0.1f,   0, 0,    0, 0},
    {201, "Astronomy",       6, 0, 0, 0.1f,   0, 0,    0, 0},
    {202, "Folk Lore",       6, 0, 0, 0.1f,   0, 0,    0, 0},
    {203, "Mineral Lore",    6, 0, 0, 0.1f,   0, 0,    0, 0},
    {204, "Plant Lore",      6, 0, 0, 0.1f,   0, 0,    0, 0},
    {205, "Tech Lore",       6, 0, 0, 0.1f,   0, 0,    0, 0},
    {206, "Weapon Lore",     6, 0, 0, 0.1f,   0, 0,    0, 0},
    {225, "Faith Magic",     7, 0, 0, 0.1f,   0, 0,    0, 0},
    {226, "Nature Magic",    7, 0, 0, 0.1f,   0, 0,    0, 0},
};

// Numbered reserve skills at the end of each block: names are the prefix and
// a two-digit number counting up from firstNumber. No stats, tuning 0.01, 5
// and 0, neither active nor listed.
struct ReserveRange {
    int32_t firstId;
    // Inclusive: 32 to 49 makes 18 skills.
    int32_t lastId;
    const char* prefix;
    int32_t firstNumber;
    int32_t group;
};

// Each range fills the rest of a block whose first ids are named above, and firstNumber is the
// place of firstId in that block, counted from 1. The craft block starts at 125, so id 148 is
// number 24. To turn 148 into a named skill, add its row above and start this range at 149 with
// number 25; if the range still held 148, its reserve values would overwrite the row.
const ReserveRange kReserveRanges[] = {
    {32, 49, "Combat", 33, 0},        {61, 74, "Resource ", 12, 1},
    {94, 99, "Action ", 20, 2},       {112, 124, "Trade ", 13, 3},
    {148, 174, "Craft ", 24, 4},      {178, 199, "Construct ", 4, 5},
    {207, 224, "Lore ", 8, 6},        {227, 249, "Magic ", 3, 7},
};

// Both arrays are indexed by skill id. A definition that no row or range fills keeps id -1, which
// GetSkillInfo and GetSkillGroup then treat as an unknown skill.
struct SkillTable {
    std::array<SkillDefinition, SkillCount> definitions;
    std::array<YTextShort, SkillCount> names;
};

// Fills the named skills first and the reserve skills second, so a reserve range wins where the
// two overlap.
SkillTable BuildTable()
{
    SkillTable table;
    for (const NamedSkill& s : kNamedSkills) {
        // The reserved field is not copied; it keeps the 0 from its default initializer.
        SkillDefinition& d = table.definitions[s.id];
        d.id = s.id;
        d.group = s.group;
        d.statA = s.statA;
        d.statB = s.statB;
        d.tuningA = s.tuningA;
        d.tuningB = s.tuningB;
        d.tuningC = s.tuningC;
        d.active = s.active;
        d.listed = s.listed;
        table.names[s.id] = s.name;
    }
    for (const ReserveRange& r : kReserveRanges) {
        for (int32_t id = r.firstId; id <= r.lastId; ++id) {
            SkillDefinition& d = table.definitions[id];
            d.id = id;
            d.group = r.group;
            d.statA = 0;
            d.statB = 0;
            d.tuningA = 0.01f;
            d.tuningB = 5.0f;
            d.tuningC = 0.0f;
            // For id 180 in the range starting at 178 this gives 4 + (180 - 178) = 6, and the name
            // becomes "Construct 06".
            const int32_t number = r.firstNumber + (id - r.firstId);
            YTextShort& name = table.names[id];
            // The assignment has to come before the appends, which add the digits behind the
            // prefix. A space before the number comes from the prefix itself.
            name = r.prefix;
            // Only the Construct, Lore and Magic ranges start below 10 and get the leading zero;
            // the highest number is 50, so two digits are enough.
            if (number < 10)
                name.Append("0");
            name.AppendInt(number);
        }
    }
    return table;
}

const SkillTable& Table()
{
    // Built on the first call and kept until the program ends. The addresses of its entries
    // therefore stay valid, which BuildSkillTable relies on when it stores pointers to them.
    static const SkillTable table = BuildTable();
    return table;
}

bool IsSkillId(int32_t id)
{
    return id >= 0 && id < SkillCount;
}

}  // namespace

// Points each entry of skills at the shared definition with the same index. The definitions are
// not copied and belong to Table(), so skills must not free them. Calling this again stores the
// same pointers, and the result is always true.
bool YorvuGameData::BuildSkillTable()
{
    static_assert(sizeof(skills) / sizeof(skills[0]) == SkillCount, "one entry per skill");
    const SkillTable& table = Table();
    for (int32_t id = 0; id < SkillCount; ++id)
        skills[id] = &table.definitions[id];
    return true;
}

// Reads the shared table directly and not through skills, so it works before BuildSkillTable has
// run. For an id outside 0 to 249 it returns false and leaves out as it was.
bool YorvuGameData::GetSkillName(int32_t id, YTextShort& out) const
{
    if (!IsSkillId(id))
        return false;
    out = Table().names[id];
    return true;
}

// Searches skills for a definition carrying this id instead of indexing with it, so an id out of
// range needs no check and simply finds nothing. Null entries are passed over.
bool YorvuGameData::GetSkillInfo(SkillDefinition& out, int32_t id) const
{
    // Set before the search, so after a failure out holds the requested id while its other fields
    // keep their earlier values. Callers must go by the return value, not by the id.
    out.id = id;
    for (const SkillDefinition* definition : skills) {
        if (definition != nullptr && definition->id == id) {
            out = *definition;
            return true;
        }
    }
    return false;
}

int32_t YorvuGameData::GetSkillGroup(int32_t id) const
{
    // The order matters: the range test guards the array access, and the null test guards the read
    // of the id. The last comparison rejects an entry that holds another skill's definition.
    if (!IsSkillId(id) || skills[id] == nullptr || skills[id]->id != id)
        return -1;
    return skills[id]->group;
}

// Gives 2 for groups 0 to 5 and 0 for lore and magic. Wainwright (147, group 5) gets 2, Animal
// Lore (200, group 6) gets 0. An unknown skill has group -1, fails the lower bound and also gets
// 0, so the result does not tell it apart from a lore or magic skill.
int32_t YorvuGameData::GetSkillLockLimit(int32_t id) const
{
    const int32_t group = GetSkillGroup(id);
    return group >= SkillGroupCombat && group <= SkillGroupConstruction ? 2 : 0;
}
