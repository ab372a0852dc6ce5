// The construction, crafting and cooking steps on a world with the local
// player: the checks and their refusals, the placement the construction
// request carries, the countdowns through the timed action machine and the
// repeat of cooking.
#include "actions/timed/crafting/crafting_requests.h"
#include "actions/timed/crafting/crafting_services.h"
#include "actions/timed/crafting/placement_rules.h"
#include "core/alert_list.h"
#include "core/math/angles.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "net/requests/confirm_requests.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include "actions/timed/request_spelling.h"
#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the crafting steps through the same two calls a frame makes: a start marks or begins a
// step, RunDueSteps begins what is due, and AdvanceAction counts it down and completes it. Results
// are read from the player's crafting state and action record, the recording socket, the alert
// list and the recorded service calls. The length of a step comes from the animations added in
// SetUp, so the frame counts in the tests depend on them. Requests are compared as whole messages
// with what the builders make from the same state.
constexpr int32_t CraftCentre = 3362;
constexpr uint32_t CraftPlayerId = 5555;

// Writes the calls down as text in the order they come, so a test can compare the whole list and
// notice an extra call as well as a missing one. A chat line keeps its wording after the word
// chat.
class RecordingCraftingServices : public YCraftingServices {
public:
    void CloseConstructSite() override { calls.push_back("close site"); }
    void CloseConstructSiteIfEmpty() override { calls.push_back("close site if empty"); }
    void RefreshCookPanel() override { calls.push_back("refresh cook"); }
    void PostSystemLine(const YTextLong& text) override { calls.push_back(std::string("chat ") + text.c_str()); }

    std::vector<std::string> calls;
};

// Starts from a player who may act: standing on the ground, with free places to carry things. A
// test then takes away the one condition it is about. The world only borrows the members, and
// TearDown takes the pointers back.
class CraftingSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, CraftCentre);
        // Ground 1.0 everywhere.
        for (int32_t k = 0; k < GridSlotCount; ++k)
            std::fill(world.sectors[k]->groundLevels.begin(), world.sectors[k]->groundLevels.end(), int16_t(10));
        player.position.sector = CraftCentre;
        player.position.x = 100.2f;
        player.position.z = 100.3f;
        player.position.y = 1.0f;
        // Without free places both cooking and crafting are refused, so the tests of the
        // countdowns need this.
        player.Items().inventory.freeContainerSlots = 4;
        world.player = &player;
        world.socket = &socket;
        world.alerts = &alerts;
        world.craftingServices = &services;
        // These lengths are the step durations: 1.0 s for a craft or cook step, 0.5 s for building
        // a site.
        GameData().AddAnimation(3006, 30, 0, 1.0f, "3006_action_craft_hands");
        GameData().AddAnimation(3091, 15, 0, 0.5f, "3091_action_const_hands");
    }
    void TearDown() override
    {
        GameData().ClearAnimations();
        world.player = nullptr;
        world.socket = nullptr;
        world.alerts = nullptr;
        world.craftingServices = nullptr;
    }

    std::string LastAlert() const
    {
        // The newest line is the last of the snapshot. An empty text means no alert, which the
        // tests of allowed actions compare against.
        AlertLine lines[AlertList::LineCount];
        const int32_t count = alerts.Snapshot(lines);
        return count > 0 ? lines[count - 1].text : "";
    }
    size_t Sent(uint16_t id) const { return socket.Count(id); }
    // One frame of the player's update as far as the steps go.
    void Frame(float seconds)
    {
        // The order matters: a step that is due begins and is counted in the same frame, so the
        // first takes eight frames of 0.125 s like the rest. The other way round, its first frame
        // would count nothing and it would take nine.
        world.RunDueSteps();
        world.AdvanceAction(seconds);
    }

    YorvuWorld world;
    YorvuPlayer player{CraftPlayerId};
    RecordingSocket socket;
    AlertList alerts{1024, 768};
    RecordingCraftingServices services;
};

TEST_F(CraftingSteps, CookingThreeTimesSendsOneRequestPerFullCraftStep)
{
    YCraftingState& c = player.crafting;
    c.nearbyFire = "Campfire";
    c.cookCount = 3;
    c.recipe.leading[0] = 42;
    std::strcpy(c.recipe.name, "Stew");
    ASSERT_TRUE(world.StartCooking());
    std::vector<int32_t> framesPerStep;
    int32_t frames = 0;
    // The limit of 100 frames ends the loop if a request never comes; the three steps need 24.
    for (int32_t i = 0; i < 100 && Sent(85) < 3; ++i) {
        const size_t before = Sent(85);
        // 0.125 has an exact binary value, so eight frames add up to exactly 1.0 and rounding
        // cannot move the completion by a frame.
        Frame(0.125f);
        ++frames;
        if (Sent(85) > before) {
            framesPerStep.push_back(frames);
            frames = 0;
        }
    }
    ASSERT_EQ(Sent(85), 3u);
    // Each step is a full second of the craft-hands animation: eight
    // frames, the next starting in the frame after the completion.
    EXPECT_EQ(framesPerStep, (std::vector<int32_t>{8, 8, 8}));
    for (const std::vector<uint8_t>& m : socket.sent) {
        if (RecordingSocket::Id(m) == 85) {
            EXPECT_EQ(m, BytesOfRecord(MakeCookStepRequest(c.recipe)));
        }
    }
    EXPECT_EQ(c.cookCount, 1) << "the count shows 1 again";
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "refresh cook"), 3);
    // Three seconds, time enough for further steps if cooking were still repeating.
    for (int32_t i = 0; i < 30; ++i)
        Frame(0.1f);
    EXPECT_EQ(Sent(85), 3u) << "nothing more is due";
}

TEST_F(CraftingSteps, CraftingAndCookingRefuseWithTheirTexts)
{
    // Each case breaks a single condition and leaves the others met, so the alert shows which
    // check refused. The first two share a text because cooking and crafting both need room.
    const struct {
        const char* what;
        int32_t freePlaces;
        bool fire;
        bool felling;
        bool cook;
        const char* text;
    } cases[] = {
        {"no room to cook", 0, true, false, true, "You don't have room to carry more."},
        {"no room to craft", 0, true, false, false, "You don't have room to carry more."},
        {"no fire", 4, false, false, true, "You must be near a fire to cook."},
        {"crafting while felling", 4, true, true, false, "Overlapped action blocked!"},
    };
    for (const auto& c : cases) {
        alerts.ClearAlerts();
        player.actionRecord.Clear();
        player.Items().inventory.freeContainerSlots = c.freePlaces;
        player.crafting.nearbyFire = c.fire ? "Campfire" : "";
        if (c.felling) {
            // A running skill action with 5 s left. The refused craft must not replace it, which
            // the checks on the record confirm afterwards.
            player.actionRecord.Begin(PlayerActionRecord::SkillKind, 55, 8, player.position);
            player.actionRecord.StartTimer(5.0f);
        }
        // The socket is not emptied between cases, so the check compares the count before and
        // after.
        const size_t sentBefore = socket.sent.size();
        EXPECT_FALSE(c.cook ? world.StartCooking() : world.StartCraft()) << c.what;
        EXPECT_EQ(LastAlert(), c.text) << c.what;
        EXPECT_EQ(socket.sent.size(), sentBefore) << c.what;
        EXPECT_FALSE(player.crafting.craftDue || player.crafting.cookDue) << c.what;
        if (c.felling) {
            EXPECT_EQ(player.actionRecord.active, 1) << "the felling goes on";
            EXPECT_EQ(player.actionRecord.action, 55);
        }
    }
}

TEST_F(CraftingSteps, ACraftStepCountsDownAndSendsTheSelection)
{
    YCraftingState& c = player.crafting;
    // Starting copies the count into craftRemaining. It stays unused by the frames below: unlike
    // cooking, crafting does not go on to its next step by itself.
    c.craftCount = 2;
    c.craft.schemeId = 310;
    c.craft.secondId = 4;
    c.craft.tools[0] = 71;
    c.craft.materials[0] = 81;
    c.craft.materials[1] = 82;
    ASSERT_TRUE(world.StartCraft());
    EXPECT_EQ(c.craftRemaining, 2);
    EXPECT_TRUE(c.craftRefresh);
    // The start only marked the step as due. This frame begins it as action 100 and clears the
    // mark, and also counts the first 0.125 s; the seven below complete the second.
    Frame(0.125f);
    EXPECT_EQ(player.actionRecord.action, 100);
    EXPECT_FALSE(c.craftDue);
    for (int32_t i = 0; i < 7; ++i)
        Frame(0.125f);
    ASSERT_EQ(Sent(78), 1u);
    EXPECT_EQ(socket.sent.back(), BytesOfRecord(MakeCraftStepRequest(c.craft)));
    for (int32_t i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(Sent(78), 1u) << "the next step waits for the server's result";
}

TEST_F(CraftingSteps, PlacingTheSelectedSchemeRoundsThePlacementAndKeepsToTheHeightLimit)
{
    YCraftingState& c = player.crafting;
    // With no scheme the call is refused without a request or a service call, unlike the height
    // refusals below, which are also posted to chat.
    EXPECT_FALSE(world.CompleteConstruction(121)) << "no scheme selected";
    EXPECT_EQ(Sent(82), 0u);
    EXPECT_TRUE(services.calls.empty());

    c.scheme.id = 4410;
    // 0.9 is past an eighth of a turn (0.785), so the yaw goes to the nearest quarter turn,
    // HalfPi. The position uses the unrounded yaw: 100.2 + 0.78 and 100.3 + 0.62 both round to
    // 101.
    player.position.yaw = 0.9f;
    // The ground is at 1.0, so the refused heights lie 0.05 above their limits: 3.05 is 2.05 up
    // against 2, 21.05 is 20.05 against 20, and 41.05 is 40.05 against 40. Architecture 0, 50 and
    // 150 give those three limits.
    const struct {
        float playerHeight;
        float architecture;
        const char* refusal;
    } cases[] = {
        {1.0f, 0.0f, nullptr},
        {3.05f, 0.0f, "Unable to place construction beyond 2.00 meters off the ground"},
        {3.05f, 50.0f, nullptr},
        {21.05f, 50.0f, "Unable to place construction beyond 20.00 meters off the ground"},
        {41.05f, 150.0f, "Unable to place construction beyond 40.00 meters off the ground"},
    };
    for (const auto& k : cases) {
        alerts.ClearAlerts();
        services.calls.clear();
        player.position.y = k.playerHeight;
        player.skills[ArchitectureSkill].SetValue(k.architecture);
        const size_t before = Sent(82);
        EXPECT_EQ(world.CompleteConstruction(121), k.refusal == nullptr) << k.playerHeight;
        if (k.refusal != nullptr) {
            EXPECT_EQ(LastAlert(), k.refusal);
            EXPECT_EQ(services.calls, std::vector<std::string>{std::string("chat ") + k.refusal});
            EXPECT_EQ(Sent(82), before);
            continue;
        }
        ASSERT_EQ(Sent(82), before + 1) << k.playerHeight;
        YPosition want;
        want.sector = CraftCentre;
        want.x = 101.0f; // 100.2 + sin 0.9
        want.z = 101.0f; // 100.3 + cos 0.9
        // Heights go up to the next tenth: 3.05 becomes 31 x 0.1 = 3.1. The messages are compared
        // byte by byte, so the float has to come out the same to the last bit.
        want.y = std::ceil(k.playerHeight * 10.0f) * 0.1f;
        want.yaw = HalfPi;
        EXPECT_EQ(socket.sent.back(), BytesOfRecord(MakePlaceProjectRequest(4410, want)));
        EXPECT_FLOAT_EQ(c.placement.yaw, HalfPi);
        EXPECT_EQ(player.actionRecord.active, 0) << "placing begins no countdown";
    }
}

TEST_F(CraftingSteps, BuildingASiteChecksTheSchemeAndTheLocation)
{
    YCraftingState& c = player.crafting;
    EXPECT_FALSE(world.CompleteConstruction(127)) << "no open site";
    // An id alone is not enough: no object with this id was added to the world, so the location
    // check refuses.
    c.siteObjectId = 9001;
    EXPECT_FALSE(world.CompleteConstruction(127));
    EXPECT_EQ(LastAlert(), "Unable to complete building: Invalid location!") << "the site is not loaded";

    // The starter: a site whose scheme the player does not know.
    player.constructionScheme = 52;
    EXPECT_FALSE(world.StartConstructionAction(127));
    EXPECT_EQ(LastAlert(), "You can't complete this construction.");
    EXPECT_EQ(player.actionRecord.active, 0);
    SchemeRecord known;
    known.id = 52;
    player.AddScheme(known);
    ASSERT_TRUE(world.StartConstructionAction(127));
    EXPECT_EQ(player.actionRecord.action, 127);
    EXPECT_FLOAT_EQ(player.actionRecord.duration, 0.5f);

    // Its completion closes the site and sends its materials.
    const int32_t materials[5] = {21, 22, 23, 24, 25};
    std::copy(materials, materials + 5, c.siteMaterials);
    services.calls.clear();
    // Frames of 0.15 s pass the 0.5 s in the fourth, at 0.6. The loop stops at the request, so the
    // checks see the state right after completion.
    for (int32_t i = 0; i < 5 && Sent(82) == 0; ++i)
        Frame(0.15f);
    ASSERT_EQ(Sent(82), 1u);
    EXPECT_EQ(socket.sent.back(), BytesOfRecord(MakeBuildSiteRequest(9001, materials)));
    EXPECT_EQ(services.calls, std::vector<std::string>{"close site"});
    // Completion drops the selected row and asks for the list to be rebuilt.
    EXPECT_EQ(c.listRow, -1);
    EXPECT_TRUE(c.listRefresh);
}

TEST_F(CraftingSteps, TheServersStartOfCodes123And125CompletesNextFrameWithTheListRefresh)
{
    for (int32_t code : {123, 125, 131}) {
        YCraftingState& c = player.crafting;
        // Set to values the completion has to change, so that a leftover from the code before
        // cannot pass for a result.
        c.listRow = 4;
        c.listRefresh = false;
        socket.sent.clear();
        // A duration of 0 still does not complete inside the start: the action is recorded first,
        // and the next frame finishes it.
        ASSERT_TRUE(world.StartAction(-1, code, static_cast<int32_t>(CraftPlayerId), 0.0f)) << code;
        EXPECT_EQ(player.actionRecord.action, code);
        EXPECT_EQ(c.listRow, 4) << "nothing yet";
        Frame(0.016f);
        EXPECT_EQ(player.actionRecord.active, 0) << code;
        EXPECT_EQ(c.listRow, -1) << code;
        EXPECT_TRUE(c.listRefresh) << code;
        EXPECT_EQ(Sent(147), 0u) << code;
    }
    // 122 closes an empty site and reports the action done.
    ASSERT_TRUE(world.StartAction(-1, 122, static_cast<int32_t>(CraftPlayerId), 0.0f));
    Frame(0.016f);
    EXPECT_EQ(Sent(147), 1u);
    EXPECT_EQ(services.calls.back(), "close site if empty");
}

TEST_F(CraftingSteps, UnlearningNeedsASelectedScheme)
{
    // The list decides which id counts: 1 needs the construction scheme and 0 the craft scheme. An
    // id of the other kind does not help, as the first case shows with craft id 7 on list 1.
    const struct {
        int32_t list;
        int32_t constructionId;
        int32_t craftId;
        bool allowed;
    } cases[] = {{1, 0, 7, false}, {1, 8, 0, true}, {2, 8, 0, false}, {0, 0, 7, true}};
    for (const auto& c : cases) {
        alerts.ClearAlerts();
        player.crafting.scheme.id = c.constructionId;
        player.crafting.craft.schemeId = c.craftId;
        EXPECT_EQ(world.CanUnlearnScheme(c.list), c.allowed) << c.list;
        EXPECT_EQ(LastAlert(), c.allowed ? "" : "Please select a scheme to unlearn.") << c.list;
    }
    // The return value does not tell whether the request went out: it is false here, and the
    // message is in the socket.
    EXPECT_FALSE(world.SendUnlearnScheme(8));
    EXPECT_EQ(socket.sent.back(), BytesOfRecord(MakeUnlearnSchemeRequest(8)));
}

} // namespace
