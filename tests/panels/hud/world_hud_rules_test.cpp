// The rules of the world-facing heads-up windows as tables: gauge layouts,
// buff order and times, the target frame's actions and layout, name plate
// choice and order, the minimap's tiles and texts, and crop state texts.
#include "data/game_data.h"
#include "entities/player.h"
#include "panels/hud/world/buff_order.h"
#include "panels/hud/world/gauge_layouts.h"
#include "panels/hud/world/minimap_rules.h"
#include "panels/hud/world/nearby_characters.h"
#include "panels/hud/world/plant_rules.h"
#include "panels/hud/world/target_object_lines.h"
#include "panels/hud/world/target_rules.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Copies the value in host byte order through memcpy, so the offset needs no alignment. Nothing
// checks the bounds: the caller must leave at least four bytes from the given offset to the end of
// the vector.
void Put32(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

} // namespace

// Each row gives a layout, its successor and the rectangle expected for one corner and scale. The
// successors form a ring, so four clicks lead back to the layout that was set at the start.
TEST(GaugeLayouts, AClickStepsThroughTheFourLayoutsAndEachHasItsSize)
{
    const struct {
        int32_t layout, next, piece;
        bool horizontal;
        // The sizes scale with the third factor: an upright window is 18 by 128 at scale 1, so 27
        // by 192 here, and a lying one 136 by 18, so 204 by 27. The mirrored lying window starts
        // 112 * 1.5 = 168 to the left of the corner, at 132, and ends at 336.
        float left, width, height;  // at corner (300, 40), scale 1.5
    } cases[] = {
        {GaugeVertical, GaugeVerticalMirrored, 1, false, 300.0f, 27.0f, 192.0f},
        {GaugeVerticalMirrored, GaugeHorizontal, 3, false, 300.0f, 27.0f, 192.0f},
        {GaugeHorizontal, GaugeHorizontalMirrored, 0, true, 300.0f, 204.0f, 27.0f},
        {GaugeHorizontalMirrored, GaugeVertical, 2, true, 300.0f - 168.0f, 204.0f, 27.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextGaugeLayout(c.layout), c.next) << c.layout;
        EXPECT_EQ(GaugePieceOfLayout(c.layout), c.piece) << c.layout;
        EXPECT_EQ(GaugeLayoutIsHorizontal(c.layout), c.horizontal) << c.layout;
        const DXRect r = GaugeWindowRect(c.layout, 300.0f, 40.0f, 1.5f);
        EXPECT_FLOAT_EQ(r.left, c.left) << c.layout;
        EXPECT_FLOAT_EQ(r.top, 40.0f) << c.layout;
        EXPECT_FLOAT_EQ(r.right - r.left, c.width) << c.layout;
        EXPECT_FLOAT_EQ(r.bottom - r.top, c.height) << c.layout;
        // The bar is computed from the window's rectangle, not from the corner, so it has to
        // follow the mirrored layout's shift too. Touching an edge is allowed; the check fixes
        // containment, not the exact place.
        const DXRect bar = GaugeBarRect(c.layout, r, 1.5f);
        EXPECT_TRUE(bar.left >= r.left && bar.right <= r.right && bar.top >= r.top && bar.bottom <= r.bottom);
    }
    EXPECT_EQ(NextGaugeLayout(7), GaugeVertical) << "a damaged layout number starts over";
    // Walks the whole gauge table, so a change in the order of its entries shows up here: indexes
    // 1 and 6 are the two that stay closed.
    for (int32_t k = 0; k < GaugeWindowCount; ++k)
        EXPECT_EQ(GaugeAlwaysClosed(k), k == 1 || k == 6) << Gauges[k].name;
    EXPECT_EQ(Gauges[ExperienceGauge].maximum, 1000);
    EXPECT_EQ(Gauges[6].numbers, 0) << "Comfort shows no numbers";
}

// A higher priority comes first and the smaller id wins a tie. OrderedBuffs returns every active
// condition; the limit of sixteen is not applied by it, as the seventeen entries at the end show.
TEST(BuffOrder, ActiveConditionsGoByPriorityThenByIdAndTheWindowTakesSixteen)
{
    // Priorities come from the loaded game data, so the expected orders hold for that table and
    // must be revised together with it.
    const YorvuGameData& data = GameData();
    const struct {
        const char* what;
        // The order of ids in this list has no influence, because they only mark slots of a table
        // indexed by id. {120, 17, 0} therefore comes back as {0, 17, 120}.
        std::vector<int32_t> active;
        std::vector<int32_t> order;
    } cases[] = {
        {"96 has priority 1, 50 priority 67", {96, 50}, {50, 96}},
        {"unlisted ids share priority 0", {120, 17, 0}, {0, 17, 120}},
        {"ties after higher", {18, 1, 19, 95}, {1, 95, 18, 19}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        // A new table for each case, otherwise conditions switched on by earlier rows would still
        // be active.
        ConditionTable table;
        for (int32_t id : c.active)
            table.slots[id].active = 1;
        EXPECT_EQ(OrderedBuffs(table, data), c.order) << c.what;
    }
    // Seventeen active: the one of lowest priority is seventeenth.
    ConditionTable many;
    // Id 96 has priority 1, as the first case above states, and is the one expected to drop to the
    // end.
    const int32_t ids[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 50, 51, 52, 53, 54, 55, 96};
    for (int32_t id : ids)
        many.slots[id].active = 1;
    const std::vector<int32_t> order = OrderedBuffs(many, data);
    // Stops the test on a wrong size, since index 16 below would otherwise read past the end.
    ASSERT_EQ(order.size(), 17u);
    // Id 55 is larger than 50, whose priority is 67, so it could not win a tie against it. It
    // leads by a strictly higher priority.
    EXPECT_EQ(order[0], 55);
    EXPECT_EQ(order[16], 96) << "not among the sixteen shown";
}

// Fractions are cut off, not rounded: 59.9 gives 59, and 119.9 is still one minute. Exactly 60 is
// shown in seconds, while 61 already falls into minutes. Zero and negative times give an empty
// text, but half a second left still shows "0".
TEST(BuffOrder, RemainingTimesShowSecondsUpToAMinuteThenMinutes)
{
    const struct {
        // The last two rows guard the conversion to an integer: NaN and 3.0e9, which lies above
        // the int32 maximum of 2147483647, have no int32 value, and converting them would be
        // undefined. Both must give an empty text.
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, ""},     {0.5f, "0"},       {1.0f, "1"},          {59.9f, "59"},   {60.0f, "60"},
        {61.0f, "1 m"}, {119.9f, "1 m"},   {120.0f, "2 m"},      {3600.0f, "60 m"}, {-4.0f, ""},
        {std::numeric_limits<float>::quiet_NaN(), ""},           {3.0e9f, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(BuffTimeText(c.seconds).c_str(), c.text) << c.seconds;
}

// The message holds the first id at byte 12, the second at 16, the count at 60 and ten 4-byte
// codes from 64, so the last code ends at byte 104. Shorter messages are refused, longer ones are
// read and their tail ignored. The count is held within 0 to 10.
TEST(TargetRules, ActionsOfTheServerAreBoundedToTheTenButtons)
{
    const struct {
        const char* what;
        // The length told to the reader, which may be smaller than the buffer really is.
        uint32_t size;
        int32_t count;
        bool read;
        int32_t kept;
    } cases[] = {
        {"three offered", 104, 3, true, 3},
        {"more than ten offered", 104, 99, true, 10},
        {"a negative count", 104, -5, true, 0},
        {"a count past int range", 104, std::numeric_limits<int32_t>::min(), true, 0},
        {"longer than the record", 200, 10, true, 10},
        {"cut before the last code", 103, 3, false, 0},
        {"only the header", 12, 3, false, 0},
    };
    for (const auto& c : cases) {
        // The buffer has at least 104 bytes even in the short cases, because the writes below fill
        // the full record. Only the size passed on is short, so the reader has to decide by that
        // size.
        std::vector<uint8_t> message(std::max<uint32_t>(c.size, 104), 0);
        Put32(message, 12, 6101);
        Put32(message, 16, 50010);
        Put32(message, 60, c.count);
        // Ten codes, 200 to 209, are written whatever count the row claims, so a count that is too
        // large has no further codes to find.
        for (int32_t i = 0; i < 10; ++i)
            Put32(message, 64 + 4 * static_cast<size_t>(i), 200 + i);
        TargetActions actions;
        // The result object is new in each round, so the count of 0 expected after a refusal
        // cannot be left over from an earlier message.
        ASSERT_EQ(ReadTargetActions(message.data(), c.size, actions), c.read) << c.what;
        EXPECT_EQ(actions.count, c.kept) << c.what;
        if (c.read) {
            EXPECT_EQ(actions.firstId, 6101);
            EXPECT_EQ(actions.secondId, 50010);
            // Code 209 sits at 64 + 4 * 9 = 100, the last four bytes of the record. It is expected
            // even when the count is 3: the codes are copied in full, and the count alone tells
            // how many are valid.
            EXPECT_EQ(actions.codes[9], 209);
        }
    }
    TargetActions none;
    // The size would be sufficient here, so the refusal must come from the null pointer.
    EXPECT_FALSE(ReadTargetActions(nullptr, 104, none));
}

// An empty owner name leaves the bare name. In the layouts, positive offsets belong to the upper
// variant and negative ones to the lower; both put the two rows 34 apart and move the attitude bar
// by the same 34 once there are actions to make room for.
TEST(TargetRules, NameLinesAndLayoutsAboveAndBelowTheTopEdge)
{
    EXPECT_STREQ(TargetNameLine("Wolf", "").c_str(), "Wolf");
    EXPECT_STREQ(TargetNameLine("Wolf", "Ada").c_str(), "Wolf - Ada's Pet");
    const struct {
        bool upper;
        // The number of actions offered. Rows fill up to five from the first: 7 gives 5 and 2, and
        // 42 is cut to ten, giving 5 and 5. Three actions keep the background at 400, seven widen
        // it to 640.
        int32_t shown;
        float health, attitude, first, second;
        int32_t firstRow, secondRow;
        float width;
    } cases[] = {
        {true, 0, 28, 42, 42, 76, 0, 0, 400},
        {true, 7, 28, 76, 42, 76, 5, 2, 640},
        {false, 3, -12, -62, -48, -82, 3, 0, 400},
        {false, 0, -12, -28, -48, -82, 0, 0, 400},
        {true, 42, 28, 76, 42, 76, 5, 5, 640},
    };
    for (const auto& c : cases) {
        // The row offsets are filled in even when nothing is shown, so a caller must go by the row
        // counts and not by the offsets to know whether a row exists.
        const TargetLayout l = LayOutTarget(c.upper, c.shown);
        EXPECT_FLOAT_EQ(l.healthBar, c.health) << c.shown;
        EXPECT_FLOAT_EQ(l.attitudeBar, c.attitude) << c.shown;
        EXPECT_FLOAT_EQ(l.firstRow, c.first) << c.shown;
        EXPECT_FLOAT_EQ(l.secondRow, c.second) << c.shown;
        EXPECT_EQ(l.firstRowCount, c.firstRow) << c.shown;
        EXPECT_EQ(l.secondRowCount, c.secondRow) << c.shown;
        EXPECT_FLOAT_EQ(l.backgroundWidth, c.width) << c.shown;
    }
}

// The object view's lines by kind; the position of the player's own
// building or site (sector -1 lies outside any world: the local position is
// shown as it is).
TEST(TargetRules, ObjectLinesByKindOwnerFacilityAndContents)
{
    // The same field means different things by kind. The time is days since last use for kind 16
    // and hours left for kind 15. The state is 0 invalid, 1 pending, 2 valid for a site of kind
    // 13, but 0 depleted, 2 ready to light, 3 burning for a fire.
    struct Case {
        const char* what;
        int32_t kind, facility, ownerId, subKind, state, time, safe, count, capacity, permission;
        const char* owner;
        float quality, condition;
        // Expected text and colour number of each line, from top to bottom. Colour 0 is used
        // except for the placement states: 30 pending, 27 invalid, 28 valid.
        std::vector<std::pair<std::string, int32_t>> lines;
    };
    // Owner 0 means nobody: such an object of kind 16 reads "Abandoned" and its 500 days are not
    // mentioned. With an owner, 405 days is deserted and 404 inactive, so the comparison is
    // strictly greater. A chest shows its contents for sub kind 4 but not for 3, though count and
    // capacity are set in both.
    const Case cases[] = {
        {"a building of another owner with a commissary", 6, 1, 9, 0, 0, 0, 0, 0, 0, 0, "Ada", 40.0f, 0.0f,
         {{"Hut : Commissary", 0}, {"Property of Ada (Quality 40.00)", 0},
          {"Commissary : Reduces food decay by 20.00%", 0}}},
        {"the player's own building shows where it stands", 6, 0, 77, 0, 0, 0, 0, 0, 0, 0, "Me", 1.0f, 0.0f,
         {{"Hut", 0}, {"Property of Me (Quality 1.00)", 0}, {"X: 100.50   Z: 200.00   Height: 12.25", 0}}},
        {"the player's pending site", 13, 0, 77, 0, 1, 0, 0, 0, 0, 0, "", 0.0f, 0.0f,
         {{"Hut", 0}, {"X: 100.50   Z: 200.00   Height: 12.25", 0}, {"Position Pending", 30}}},
        {"an invalid site", 13, 0, 77, 0, 0, 0, 0, 0, 0, 0, "", 0.0f, 0.0f,
         {{"Hut", 0}, {"X: 100.50   Z: 200.00   Height: 12.25", 0}, {"Position Invalid", 27}}},
        {"a valid site", 13, 0, 77, 0, 2, 0, 0, 0, 0, 0, "", 0.0f, 0.0f,
         {{"Hut", 0}, {"X: 100.50   Z: 200.00   Height: 12.25", 0}, {"Position Valid", 28}}},
        {"another's site has no position", 13, 0, 9, 0, 2, 0, 0, 0, 0, 0, "", 0.0f, 0.0f, {{"Hut", 0}}},
        {"abandoned", 16, 0, 0, 0, 0, 500, 0, 0, 0, 0, "", 0.0f, 0.0f, {{"Hut", 0}, {"Abandoned", 0}}},
        {"deserted past 404 days", 16, 0, 9, 0, 0, 405, 1, 0, 0, 0, "Ada", 0.0f, 0.0f,
         {{"Hut", 0}, {"Property of Ada", 0}, {"Deserted : Last used 405 days ago : Safe", 0}}},
        {"404 days is only inactive", 16, 0, 9, 0, 0, 404, 0, 0, 0, 0, "Ada", 0.0f, 0.0f,
         {{"Hut", 0}, {"Property of Ada", 0}, {"Inactive : Last used 404 days ago : Unsafe", 0}}},
        {"17 days is in use", 16, 0, 9, 0, 0, 17, 1, 0, 0, 0, "Ada", 0.0f, 0.0f,
         {{"Hut", 0}, {"Property of Ada", 0}, {"Last used 17 days ago : Safe", 0}}},
        {"a burning fire, no permissions shown", 15, 0, 9, 0, 3, 6, 0, 4, 10, 1, "Ada", 0.0f, 0.0f,
         {{"Hut", 0}, {"Property of Ada", 0}, {"Fuel: 4 / 10 6 Hours Left", 0}}},
        {"a fire ready to light", 15, 0, 0, 0, 2, 0, 0, 10, 10, 0, "", 0.0f, 0.0f,
         {{"Hut", 0}, {"Fuel: 10 / 10 Ready To Light", 0}}},
        {"a spent fire", 15, 0, 0, 0, 0, 0, 0, 0, 10, 0, "", 0.0f, 0.0f, {{"Hut", 0}, {"Fuel: 0 / 10 Depleted", 0}}},
        {"a full chest", 5, 0, 0, 4, 0, 0, 0, 3, 8, 0, "", 0.0f, 0.5f, {{"Hut", 0}, {"Logs: 3/8 Normal", 0}}},
        {"an empty chest", 5, 0, 0, 4, 0, 0, 0, 0, 8, 0, "", 0.0f, 0.95f, {{"Hut", 0}, {"Empty: 0/8 Pristine", 0}}},
        {"no container flag, no contents", 5, 0, 0, 3, 0, 0, 0, 3, 8, 0, "", 0.0f, 0.5f, {{"Hut", 0}}},
    };
    for (const Case& c : cases) {
        YObject object;
        object.kind = c.kind;
        object.facility = c.facility;
        object.ownerId = c.ownerId;
        object.subKind = c.subKind;
        object.placementState = c.state;
        object.timeValue = c.time;
        object.safe = c.safe;
        // Index 1 is the amount held and index 2 the capacity, for the fuel of a fire as well as
        // for the contents of a chest.
        object.itemValues[1] = c.count;
        object.itemValues[2] = c.capacity;
        object.groupIds[0] = c.permission;
        object.ownerName = c.owner;
        object.quality = c.quality;
        object.fillRatio = c.condition;
        // Set in all cases, but it may appear only for a chest that holds something; an empty one
        // reads "Empty" in its place.
        object.label = "Logs";
        std::strcpy(object.displayName, "Hut");
        object.sector = -1;
        // These coordinates are exact in binary, so their two decimals in the text do not depend
        // on rounding.
        object.x = 100.5f;
        object.y = 12.25f;
        object.z = 200.0f;
        std::vector<std::pair<std::string, int32_t>> lines;
        // 77 is the player's id. A row with owner 77 is the player's own and may show the
        // position; owner 9 is somebody else.
        for (const TargetObjectLine& line : TargetObjectLines(object, 77, GameData()))
            lines.emplace_back(line.text.c_str(), line.colour);
        // Comparing the complete lists also catches an additional line, a missing one or a wrong
        // order.
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Two separate rules: the marker rule looks at the creature alone and has no distance limit, the
// nearby rule also measures from the player. Neither includes the other. A creature with hiding
// value 0 loses the marker plate but keeps the nearby one, and one down with no time left does the
// reverse.
TEST(NamePlates, TheTargetAlwaysAndCombatModeAddsCreaturesNearerThan25Units)
{
    auto player = std::make_unique<YorvuPlayer>(1);
    // The player stands away from the origin, so a distance wrongly measured from there would
    // fail: a creature 3 units off would come out at about 144.
    player->position.x = 100.0f;
    player->position.z = 100.0f;
    const struct {
        const char* what;
        float dx;
        // Goes into busyId: -100 stands for not hiding, 0 removes the marker plate, and 1 removes
        // both.
        int32_t hiding;
        uint8_t unconscious;
        float deathTimer;
        uint8_t fallen;
        bool model;
        bool marker, nearby;
    } cases[] = {
        {"24.9 units", 24.9f, -100, 0, 0.0f, 0, true, true, true},
        {"25.0 units", 25.0f, -100, 0, 0.0f, 0, true, true, false},
        {"far away", 400.0f, -100, 0, 0.0f, 0, true, true, false},
        {"hiding", 3.0f, 0, 0, 0.0f, 0, true, false, true},
        {"hiding fully", 3.0f, 1, 0, 0.0f, 0, true, false, false},
        {"no model", 3.0f, -100, 0, 0.0f, 0, false, false, false},
        {"down with time left", 3.0f, -100, 1, 2.0f, 0, true, true, true},
        {"down, time run out", 3.0f, -100, 1, 0.0f, 0, true, true, false},
        {"dead", 3.0f, -100, 1, 0.0f, 1, true, false, false},
    };
    for (const auto& c : cases) {
        YorvuCreature creature;
        // The creature starts on the player's spot and moves along x only, so dx is the exact
        // distance tested. The limit is exclusive: 25.0 is already too far.
        creature.position = player->position;
        creature.position.x += c.dx;
        creature.busyId = c.hiding;
        creature.unconscious = c.unconscious;
        creature.deathTimer = c.deathTimer;
        creature.fallen = c.fallen;
        creature.modelLoaded = c.model;
        EXPECT_EQ(MarkerGetsPlate(creature), c.marker) << c.what;
        EXPECT_EQ(NearbyGetsPlate(creature, *player), c.nearby) << c.what;
    }
    EXPECT_FALSE(NearbyGetsPlate(*player, *player)) << "the player gets no plate of its own";
}

// First the entry of one creature is checked field by field, then the same creature with another
// tribe, kind and id, and last the sort. The sort uses the distance that PlateEntry stores in the
// ordering field.
TEST(NamePlates, EntriesCarryNamesColoursAndSortFarthestFirst)
{
    auto player = std::make_unique<YorvuPlayer>(1);
    player->groupId = 7;
    YSocialListEntry friendEntry;
    // The key matches the id of the first creature, which puts it in the player's list 0. The
    // second one, 502, is in no list.
    friendEntry.key = 501;
    player->socialLists[0].push_back(friendEntry);
    YorvuCreature creature;
    creature.id = 501;
    creature.kind = 1;
    creature.name = "Ada";
    creature.groupId = 7;
    creature.groupName = "Reeds";
    creature.groupTitle = "Elder";
    creature.gaugePercents[0] = 40;
    creature.gaugePercents[2] = 70;
    // The maximum is stored first and the current value second, the reverse of the order in which
    // the entry names them. 100 of 250 agrees with the 40 percent set above.
    creature.gauges[0][0] = 250.0f;
    creature.gauges[0][1] = 100.0f;
    creature.position.x = 3.0f;
    creature.position.z = 4.0f;
    const NearbyCharacterEntry e = PlateEntry(creature, *player);
    EXPECT_STREQ(e.name.c_str(), "Ada");
    EXPECT_STREQ(e.secondLine.c_str(), "Reeds Elder");
    EXPECT_EQ(e.colourIndex, 1);
    EXPECT_EQ(e.firstBar, 40);
    EXPECT_EQ(e.currentPoints, 100);
    EXPECT_EQ(e.maximumPoints, 250);
    EXPECT_EQ(e.secondBar, 70);
    // The player keeps its default position, so the offsets 3 and 4 give sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(e.ordering, 5.0f);
    EXPECT_EQ(e.showSecondBar, 1);
    // Tribe, kind and id change together, so the new colour and the missing second bar are the
    // result of all three, not proof of what one of them does.
    creature.groupId = 8;
    creature.kind = 2;
    creature.id = 502;
    const NearbyCharacterEntry other = PlateEntry(creature, *player);
    EXPECT_STREQ(other.secondLine.c_str(), "Reeds") << "a title only within the player's own tribe";
    EXPECT_EQ(other.colourIndex, 17);
    EXPECT_EQ(other.showSecondBar, 0);

    std::vector<NearbyCharacterEntry> plates(4);
    const float distances[4] = {3.0f, 20.0f, 3.0f, 9.0f};
    for (size_t i = 0; i < plates.size(); ++i) {
        plates[i].ordering = distances[i];
        // The points serve as a tag holding the original index, so the order after sorting can be
        // read back.
        plates[i].currentPoints = static_cast<int32_t>(i);
    }
    SortPlates(plates);
    // Distances 20 and 9 come first. Entries 0 and 2 tie at 3 and must keep their input order, so
    // the sort has to be stable.
    const int32_t order[4] = {1, 3, 0, 2};
    for (size_t i = 0; i < plates.size(); ++i)
        EXPECT_EQ(plates[i].currentPoints, order[i]) << i;
}

// Four neighbouring tiles cover the map: 1 lies one zone after 0, and 2 and 3 lie one row of 40
// zones lower. The half of the zone the player stands in decides which neighbours are taken.
TEST(MinimapRules, TilesAroundThePlayerAndTheirOffsets)
{
    const float m = 256.0f;
    const struct {
        const char* what;
        int32_t zone;
        float x, z;
        int32_t zones[4];
        // Offsets in map pixels, at 4 world units each. In the last case x is 412 short of the
        // middle, 103 pixels, so 256 - 103 = 153; z is 88 beyond it, 22 pixels, so 256 - 22 = 234.
        int32_t dx0, dy0;
    } cases[] = {
        {"zone middle", 1000, 512.0f, 512.0f, {1040, 1041, 1000, 1001}, 0, 0},
        {"south-west quarter", 1000, 256.0f, 256.0f, {999, 1000, 959, 960}, 192, 64},
        {"north-east quarter", 1000, 768.0f, 768.0f, {1040, 1041, 1000, 1001}, 64, 192},
        {"first zone of a row, west half", 1040, 100.0f, 600.0f, {1079, 1080, 1039, 1040}, 153, 234},
    };
    for (const auto& c : cases) {
        MinimapTile tiles[4];
        MinimapTiles(c.zone, c.x, c.z, m, tiles);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(tiles[i].zone, c.zones[i]) << c.what << " tile " << i;
        EXPECT_EQ(tiles[0].dx, c.dx0) << c.what;
        EXPECT_EQ(tiles[0].dy, c.dy0) << c.what;
        // The other tiles join on without a gap: the right column and the lower row lie exactly
        // one tile size, 256, from tile 0.
        EXPECT_EQ(tiles[1].dx, c.dx0 - 256) << c.what;
        EXPECT_EQ(tiles[2].dy, c.dy0 - 256) << c.what;
        EXPECT_EQ(tiles[3].dx, c.dx0 - 256) << c.what;
        EXPECT_EQ(tiles[3].dy, c.dy0 - 256) << c.what;
    }
}

// A danger outside the known range, such as 6 or -1, drops that part of the line. The warning
// depends on the level as well: two revenants at level 7 are announced, at level 6 they are not.
TEST(MinimapRules, TerritoryOwnerPositionTimeAndDateTexts)
{
    const struct {
        int32_t danger, revenants, level;
        const char* line;
    } territories[] = {
        {0, 0, 0, "Vale Danger Level: Unknown"},
        {3, 0, 0, "Vale Danger Level: Medium"},
        {5, 2, 7, "Vale Danger Level: Extreme Warning: 2 Revenants"},
        {4, 2, 6, "Vale Danger Level: High"},
        {6, 0, 0, "Vale"},
        {-1, 3, 9, "Vale Warning: 3 Revenants"},
    };
    for (const auto& t : territories)
        EXPECT_STREQ(TerritoryLine("Vale", t.danger, t.revenants, t.level).c_str(), t.line) << t.danger;
    // The name alone fills the 63 characters, so nothing of the danger text may follow.
    EXPECT_EQ(std::strlen(TerritoryLine(std::string(63, 'T').c_str(), 1, 0, 0).c_str()), 63u) << "cut at 63";
    const struct {
        int32_t relation;
        const char* line;
    } owners[] = {{0, "Reeds"}, {1, "Reeds (Home)"}, {2, "Reeds (Allied)"}, {3, "Reeds"}};
    for (const auto& o : owners)
        EXPECT_STREQ(OwnerLine("Reeds", o.relation).c_str(), o.line) << o.relation;
    EXPECT_STREQ(PositionLine(1000, 512.0f, 17.25f, false, 3, 0.5f, 1.0f, 2.0f).c_str(),
                 "Zone: 1000 / Pos X: 512.00 / Pos Z: 17.25");
    // This line is exactly 63 characters long, the longest that still fits whole.
    EXPECT_STREQ(PositionLine(7, 1.0f, 2.0f, true, 3, 0.5f, 1.0f, 2.0f).c_str(),
                 "Zone: 7 / Pos X: 1.00 / Pos Z: 2.00 (3 0.50 1.00) Bearing: 2.00");
    // Three more digits in the zone and two in X make 68 characters, so the final five, a space
    // and "2.00", are lost.
    EXPECT_STREQ(PositionLine(1000, 100.0f, 2.0f, true, 3, 0.5f, 1.0f, 2.0f).c_str(),
                 "Zone: 1000 / Pos X: 100.00 / Pos Z: 2.00 (3 0.50 1.00) Bearing:")
        << "cut at 63";
    const struct {
        int32_t hour, minute;
        const char* text;
    } times[] = {{9, 5, "9:05"}, {11, 26, "11:26"}, {0, 0, "0:00"}, {23, 10, "23:10"}};
    // Minutes are padded to two digits, hours are not.
    for (const auto& t : times)
        EXPECT_STREQ(GameTimeText(t.hour, t.minute).c_str(), t.text);
    // The year is passed as an offset: 42 appears as 2012, that is 1970 + 42.
    EXPECT_STREQ(GameDateText(12, 21, 42).c_str(), "12 21 2012");
}

// The state decides first and the maturity only within state 1, where 75 is ready and 74 still
// growing. A dead crop shows neither days nor maturity, a wilted one only its days.
TEST(PlantRules, StateTextsAndOverlayOrder)
{
    const struct {
        int32_t state;
        // Days are rounded up to whole ones before being printed with two decimals: 2.1 becomes
        // 3.00, while 3.0 stays as it is.
        float days;
        int32_t maturity;
        const char* text;
    } cases[] = {
        {40, 2.1f, 90, "Dead"},
        {30, 2.1f, 90, "Wilted: 3.00 Days Left"},
        {1, 2.1f, 75, "Ready to Harvest: 3.00 Days Left / Maturity 75%"},
        {1, 2.1f, 74, "Growing: 3.00 Days Left / Maturity 74%"},
        {0, 3.0f, 40, "Growing: 3.00 Days Left / Maturity 40%"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CropStateText(c.state, c.days, c.maturity).c_str(), c.text) << c.state << " " << c.maturity;
    std::vector<PlantEntry> entries(3);
    const float distances[3] = {2.0f, 9.9f, 2.0f};
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].distance = distances[i];
        entries[i].colourIndex = static_cast<int32_t>(i);
    }
    // Farthest first, as for the name plates, and again the two entries at distance 2 must stay in
    // input order. The colour index is the tag here.
    SortPlantEntries(entries);
    EXPECT_EQ(entries[0].colourIndex, 1);
    EXPECT_EQ(entries[1].colourIndex, 0);
    EXPECT_EQ(entries[2].colourIndex, 2);
}
