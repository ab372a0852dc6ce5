// Small vocabularies and predicates of the game data about objects, items
// and town facilities.
#include "data/game_data.h"

namespace {

// Code and label are separate because the codes have gaps and some labels repeat: "Use" stands for
// 5, 21, 22, 171 and 190. A label therefore cannot be turned back into a code.
struct CodeLabel {
    int32_t code;
    const char* label;
};

// The use menu's item actions, by code.
constexpr CodeLabel ItemActions[] = {
    {1, "Pick Up"},           {2, "To Cart"},          {3, "Destroy"},
    {4, "Examine"},           {5, "Use"},              {6, "Open"},
    {7, "Permissions"},       {8, "Lock"},             {9, "Label"},
    {10, "Sort"},             {11, "Eat"},             {12, "Drink"},
    {13, "Learn"},            {14, "Read"},            {15, "Fill"},
    {16, "Empty"},            {17, "Fill From"},       {18, "Empty To"},
    {19, "Extract"},          {20, "Extract All"},     {21, "Use"},
    {22, "Use"},              {30, "Friend"},          {31, "Foe"},
    {32, "Family"},           {33, "Invite to Tribe"}, {34, "Invite to Party"},
    {35, "Trade"},            {36, "Loot"},            {38, "Tribe Ally"},
    {39, "Tribe Enemy"},      {40, "Skin"},            {41, "Decapitate"},
    {43, "Flat Bones"},       {44, "Ribs"},            {45, "Round Bones"},
    {46, "Small Bones"},      {47, "Spine"},           {48, "Gut"},
    {49, "Butcher"},          {50, "Foot"},            {51, "Dissect"},
    {52, "Dissect"},          {55, "Tame"},            {56, "Feed"},
    {58, "Groom"},            {59, "Fetch"},           {60, "Play"},
    {61, "Mount"},            {62, "Dismount"},        {63, "Set Free"},
    {64, "Give Name"},        {70, "Roast"},           {71, "Grill"},
    {72, "Boil"},             {73, "Smoke"},           {74, "Bake"},
    {75, "Fry"},              {76, "Deep Fry"},        {80, "Chop Small"},
    {81, "Chop Large"},       {82, "Chop Firewood"},   {83, "Destroy Stump"},
    {84, "Destroy Rock"},     {85, "Chop Small"},      {86, "Destroy Tree"},
    {90, "Add Fuel"},         {91, "Set Fire"},        {92, "Extinguish"},
    {110, "Plant"},           {111, "Plant"},          {112, "Water Plant"},
    {113, "Clear Weeds"},     {114, "Clear Pests"},    {115, "Fertilize"},
    {116, "Harvest Plant"},   {117, "Create Fertilizer"}, {121, "Place Project"},
    {122, "Cancel Project"},  {123, "Move"},           {124, "Move"},
    {125, "Open Project"},    {127, "Build"},          {128, "Dismantle"},
    {131, "Rotate"},          {132, "Join"},           {133, "Unjoin"},
    {151, "Tribe Info"},      {152, "Territory Info"}, {153, "Quests"},
    {154, "Trade"},           {155, "Honor Boards"},   {156, "Remove"},
    {171, "Use"},             {174, "Assign Use"},     {175, "Trade"},
    {176, "Infirmary"},       {177, "Welcome Station"}, {178, "Hall Of Heroes"},
    {179, "Hall Of Legends"}, {180, "Stables"},        {190, "Use"},
};
// Stops the build when a row is added or lost by accident. A deliberate change to the table has to
// change this number too.
static_assert(sizeof(ItemActions) / sizeof(ItemActions[0]) == 102, "102 item actions");

// A description that is present repeats the name as its first line, so falling back to the bare
// name gives a text of the same form.
struct Facility {
    const char* name;
    const char* description;  // null: the name
};

// Town facility types 1 to 8.
constexpr Facility Facilities[] = {
    {"Commissary", nullptr},
    {"Trading Post", nullptr},
    {"Infirmary",
     "Infirmary\n\nSet the Use Fee to activate your Infirmary.\n\nMake sure there is a clear path "
     "from your Infirmary to public land.\n\nBlocked Infirmaries will be deactivated and require "
     "Guide approval to reactivate."},
    {"Welcome Station",
     "Welcome Station\n\nRequires Trade Totem (10 items)\nRequires Quest Totem (10 quests)\n\nMake "
     "sure there is a clear path from your Station to public land.\n\nBlocked Stations will be "
     "deactivated and require Guide approval to reactivate."},
    {"Stables", nullptr},
    {"Soul Extractor", nullptr},
    {"Hall Of Heroes", nullptr},
    {"Hall Of Legends", nullptr},
};
// Derived from the table, so a facility appended at the end gets the next type number without
// further change.
constexpr int32_t FacilityCount = static_cast<int32_t>(sizeof(Facilities) / sizeof(Facilities[0]));
// Shown as both name and description for a type that has no facility.
constexpr const char* NoFacility = "No Use";

// Types count from 1 and entries from 0: type 3 is entry 2, "Infirmary". Zero, negative types and
// those above FacilityCount give null, which both callers have to test.
const Facility* FindFacility(int32_t type)
{
    return type >= 1 && type <= FacilityCount ? &Facilities[type - 1] : nullptr;
}

// Both limits are inclusive. The cast makes a negative value very large (-1 becomes 4294967295),
// so it fails the upper limit in each of the uses below.
bool InRange(int32_t value, uint32_t low, uint32_t high)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return v >= low && v <= high;
}

} // namespace

// Returns true when the item may be worn, and only a refusal writes message. A restriction other
// than 1 or 2 admits everyone; a gender that is neither 0 nor 1 is refused by both restrictions.
bool YorvuGameData::CheckWearGender(int32_t restriction, int32_t gender, YTextLong& message)
{
    constexpr int32_t Male = 0;
    constexpr int32_t Female = 1;
    if (restriction == 1 && gender != Female) {
        message = "Only females can wear this.";
        return false;
    }
    if (restriction == 2 && gender != Male) {
        message = "Only males can wear this.";
        return false;
    }
    return true;
}

// Always gives something to show: an unknown type comes back as "No Use" and not as an empty text
// or an error.
YTextShort YorvuGameData::GetFacilityName(int32_t type)
{
    const Facility* facility = FindFacility(type);
    return facility != nullptr ? facility->name : NoFacility;
}

YTextLong YorvuGameData::GetFacilityDescription(int32_t type)
{
    // The null test must come before the description is read, since an unknown type has no row at
    // all. Type 1 has a row without a description and gives "Commissary".
    const Facility* facility = FindFacility(type);
    if (facility == nullptr) {
        return NoFacility;
    }
    return facility->description != nullptr ? facility->description : facility->name;
}

// Searches for the code because the numbering has holes, such as 23 to 29. On an unlisted code out
// keeps its content, so callers should look at the result before showing it.
bool YorvuGameData::GetItemActionName(int32_t code, YTextShort& out)
{
    for (const CodeLabel& action : ItemActions) {
        if (action.code == code) {
            out = action.label;
            return true;
        }
    }
    return false;
}

// The first candidate always counts, even when it is 0, while a 0 in b or c marks it as unused. So
// value 0 matches a = 0, but not a = 5 with b = 0 and c = 0.
bool YorvuGameData::MatchesAnyOf(int32_t value, int32_t a, int32_t b, int32_t c)
{
    return value == a || (b != 0 && value == b) || (c != 0 && value == c);
}

bool YorvuGameData::IsClassId4330To4382(int32_t classID) { return InRange(classID, 4330, 4382); }

bool YorvuGameData::IsFoodType(int32_t type) { return InRange(type, 1, 10); }

bool YorvuGameData::IsDamageItemType(int32_t type) { return InRange(type, 20, 33); }

// Accepts six ids: the range has seven, and 438 in its middle is left out.
bool YorvuGameData::IsId435To441(int32_t id) { return InRange(id, 435, 441) && id != 438; }
