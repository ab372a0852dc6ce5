// The console's words on a world with a local player, a selection, the
// client state and a recording socket: every game-master word that asks the
// server as one table of lines to the exact request 24 or 25 it sends
// (spelled from the layouts), the texts and refusals of the words that do
// not send, and the player's "/" words with the unstuck move and cool-down.
#include "actions/console/console_requests.h"
#include "data/records/item_record.h"
#include "entities/construction/reseat_rules.h"
#include "core/alert_list.h"
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/client_state.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "environment/selection/selection_target_drawer.h"
#include "support/alert_texts.h"
#include "support/writers/message_builder.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/recording_socket.h"
#include "render/lights/entity_light.h"
#include "render/meshes/mesh_set.h"
#include "render/textures/texture_pack.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The selection needs a drawer by reference. This one ignores its calls, so selecting works
// without any rendering.
class NoDrawer : public SelectionTargetDrawer {
public:
    void DrawCharacter(YorvuCreature&) override {}
    void DrawObject(YObject&) override {}
};

// Keeps the console lines in a static list, so the fixture's hook can reach them without capturing
// anything. The list outlives each test, which is why SetUp empties it.
std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// The three ids differ, so the bytes of a request show which target a word picked.
constexpr uint32_t PlayerId = 42;
constexpr uint32_t CreatureId = 1000007;
constexpr uint32_t ObjectId = 555;

// A 64-byte text field spelled out: the text's first 64 characters,
// zero-padded, with no terminator at 64.
ByteWriter& Field64(ByteWriter& w, const std::string& text)
{
    // "Ann Lee" gives 7 characters and 57 zeros. A text of 70 gives 64 characters and no zeros, so
    // the field always takes 64 bytes.
    const size_t n = text.size() < 64 ? text.size() : 64;
    w.Bytes(text.data(), n).Zeros(64 - n);
    return w;
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Request 24: code, A, B, C, D, text 1, text 2.
MessageBytes Gm(uint32_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0,
                const std::string& text1 = "", const std::string& text2 = "")
{
    // The body is always 148 bytes, five numbers of 4 and two fields of 64, whichever of them a
    // word uses.
    ByteWriter w;
    w.U32(code).U32(a).U32(b).U32(c).U32(d);
    Field64(w, text1);
    Field64(w, text2);
    return BuildMessage(24, w);
}

// Holds the fields that differ between spawn words. What a test leaves alone stays zero and is
// expected as zero in the request.
struct SpawnFields {
    uint32_t classId = 0;
    std::string name;
    uint32_t sector = 0;
    float x = 0, y = 0, z = 0, yaw = 0;
    float value1 = 0, value2 = 0;
    uint32_t count = 0, colour = 0, material = 0;
    float quality = 0;
};

// Request 25 in the order of its layout.
MessageBytes Spawn(const SpawnFields& f)
{
    ByteWriter w;
    w.U32(f.classId);
    Field64(w, f.name);
    // The yaw stands between two zeros, so a spawn turns about the vertical axis alone.
    w.U32(f.sector).F32(f.x).F32(f.y).F32(f.z).F32(0.0f).F32(f.yaw).F32(0.0f);
    w.F32(1.0f).F32(f.value1).F32(f.value2).U32(f.count).U32(f.colour).U32(f.material).F32(f.quality);
    return BuildMessage(25, w);
}

// The numbers that the words white, blue and red put into the colour field of request 25.
constexpr uint32_t White = 0xFFF8F8FFu;
constexpr uint32_t Blue = 0xFF0047ABu;
constexpr uint32_t Red = 0xFFDC143Cu;

// Builds a world from parts that the fixture owns: the world gets plain pointers to the player,
// state, socket, options, alerts and selection. A test runs one line and then looks at the socket
// for requests, at Printed for console text and at the alerts for refusals.
class ConsoleWords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skill words are looked up by name in the shared game data, so the table must exist
        // before a line such as "*setskill firebuilding 40" can find 132.
        GameData().BuildSkillTable();
        Printed().clear();
        world.player = player.get();
        world.clientState = &state;
        world.socket = &socket;
        world.options = &options;
        world.alerts = &alerts;
        world.selection = &selection;
        world.consoleLine = [](const YTextLong& text) { Printed().push_back(text.c_str()); };
        // Server words do nothing before the world is entered, so the tests start inside it and
        // step out where that matters.
        state.SetEnteredWorld(true);
        player->id = PlayerId;
        player->position.sector = 0;
        player->position.x = 100.0f;
        player->position.z = 100.0f;
        creature.id = CreatureId;
        creature.classId = 50010;
        // Seen from the player at (100, 100) the creature is 3 and 4 units off, which gives the
        // 5.00 that "*getdist" prints.
        creature.position.x = 103.0f;
        creature.position.z = 104.0f;
        // The object's position and scale come back word for word in the texts of "*getpos" and
        // "*getscale".
        object.id = ObjectId;
        object.x = 10.0f;
        object.y = 2.0f;
        object.z = 20.0f;
        object.scale = 1.5f;
    }

    // Clears first so that a case does not inherit the target of the one before. A creature and an
    // object can be selected at the same time.
    void Select(bool withCreature, bool withObject)
    {
        selection.Clear();
        if (withCreature)
            selection.SelectCreature(&creature);
        if (withObject)
            selection.SelectObject(&object, 0);
    }

    GameOptions options;
    YClientState state;
    RecordingSocket socket;
    AlertList alerts{1024, 768};
    NoDrawer drawer;
    // Takes the drawer by reference, so the drawer is declared above it and destroyed after it.
    YorvuGlowSelection selection{drawer};
    std::unique_ptr<YorvuPlayer> player = std::make_unique<YorvuPlayer>(PlayerId);
    YorvuCreature creature;
    YObject object;
    // Declared last and therefore destroyed first, while everything its pointers refer to still
    // exists.
    YorvuWorld world;
};

// Both is a case of its own because words differ in what they do with two targets: "*getinfo"
// sends the object's id, while "*teleport" and "*aiswitch" send nothing.
enum Selected { Nothing, CreatureOnly, ObjectOnly, Both };

} // namespace

// The words run without a loaded sector grid, so what they send here comes from the line, the
// selection, the player and the game data.
TEST_F(ConsoleWords, EveryServerWordSendsItsRequestByteForByte)
{
    const std::string seventy(70, 'n');
    // With the class alone on the line, the count is 1, the colour white and the quality 75. The
    // position stays zero for this word; the words that fill it have their own test.
    SpawnFields spawnItem;
    spawnItem.classId = 120;
    spawnItem.count = 1;
    spawnItem.colour = White;
    spawnItem.quality = 75.0f;
    // The line asks for a count of 5 and a quality of 90. The count is sent as it is, the quality
    // as 45.
    SpawnFields starter = spawnItem;
    starter.count = 5;
    starter.quality = 45.0f;
    // An item asked for by name goes out with the name in its text field and class 0.
    SpawnFields named;
    named.name = "Wolf Pelt";
    named.count = 2;
    named.quality = 60.0f;
    named.colour = Blue;
    YTextShort woodWord("wood");
    int32_t woodId = 0;
    // The id comes from the game data that the console itself uses, so the expectation does not
    // depend on a number written here.
    GameData().GetMaterialId(woodWord, woodId);
    SpawnFields wood;  // a colour word not in the list: white, then read as the material
    wood.classId = 7;
    wood.material = static_cast<uint32_t>(woodId);
    wood.count = 1;
    wood.quality = 75.0f;
    wood.colour = White;
    SpawnFields redwood = wood;  // "redwood" matches "red" and leaves "wood"
    redwood.colour = Red;
    // A name read as a single argument is cut to 63 characters, while "*kick" passes the rest of
    // its line on and fills all 64 of the field. In the line for this case the empty quotes stand
    // in for the material, so that 3.5 lands in value1.
    SpawnFields longName;
    longName.name = seventy.substr(0, 63);
    longName.count = 1;
    longName.quality = 75.0f;
    longName.colour = White;
    longName.value1 = 3.5f;

    // Some rows show a value changed on its way: "*sethp -3" goes out as 0xFFFFFFFD, "*groundheal
    // 20" as 10 and "*waterheal -4" as 1. An unknown skill still makes "*skillreport" send, with
    // 0xFFFFFFFF, but stops "*skill". "*teleporttoon" puts the place in the first text and the
    // name in the second.
    const struct {
        std::string line;
        Selected selected;
        // Empty when the word must stay silent because an argument or target is missing or
        // refused, or because the word is unknown.
        std::vector<MessageBytes> sent;
    } cases[] = {
        {"*getplayer Ann Lee", Nothing, {Gm(5, 0, 0, 0, 0, "Ann Lee")}},
        {"*GETPLAYER", CreatureOnly, {Gm(5, CreatureId)}},
        {"*getplayer", Nothing, {}},
        {"*getcarts", ObjectOnly, {Gm(74, ObjectId)}},
        {"*summon Bo", Nothing, {Gm(13, 0, 0, 0, 0, "Bo")}},
        {"*gettoon Ann", Nothing, {Gm(51, 0, 0, 0, 0, "Ann")}},
        {"*gettribe", Nothing, {}},
        {"*getinfo", Both, {Gm(54, ObjectId)}},
        {"*gethome", CreatureOnly, {Gm(53, CreatureId)}},
        {"*getdamage", Nothing, {Gm(55)}},
        {"*npcnear", Nothing, {Gm(49, 0)}},
        {"*npcnear 30", Nothing, {Gm(49, 30)}},
        {"*npcreport", Nothing, {Gm(50)}},
        {"*statreport", Nothing, {Gm(69)}},
        {"*skillreport firebuilding", Nothing, {Gm(70, 132)}},
        {"*skillreport nosuchskill", Nothing, {Gm(70, 0xFFFFFFFFu)}},
        {"*online", Nothing, {Gm(9, 0)}},
        {"*players", Nothing, {Gm(9, 1)}},
        {"*newplayers", Nothing, {Gm(9, 2)}},
        {"*guides", Nothing, {Gm(9, 3)}},
        {"*tribeList", Nothing, {Gm(72)}},
        {"*teleport Town Square", Nothing, {Gm(65, PlayerId, 0, 0, 0, "Town Square")}},
        {"*tp camp", CreatureOnly, {Gm(65, CreatureId, 0, 0, 0, "camp")}},
        {"*teleport camp", Both, {}},
        {"*teleport", Nothing, {}},
        {"*teleporttoon Ann the old well", Nothing, {Gm(65, 0, 0, 0, 0, "the old well", "Ann")}},
        {"*tptoon", Nothing, {}},
        {"*teleportid 77", Nothing, {Gm(66, 77)}},
        {"*tpreal north gate", Nothing, {Gm(68, PlayerId, 0, 0, 0, "north gate")}},
        {"*hide on", Nothing, {Gm(14, 1)}},
        {"*hide off", Nothing, {Gm(14, 0)}},
        {"*hide yes", Nothing, {}},
        {"*heal", Nothing, {Gm(29, PlayerId)}},
        {"*rest", CreatureOnly, {Gm(61, CreatureId)}},
        {"*feed", Nothing, {Gm(62)}},
        {"*godmode on", Nothing, {Gm(43, 1)}},
        {"*gm", Nothing, {Gm(43, 0)}},
        {"*kick Ann", Nothing, {Gm(7, 0, 0, 0, 0, "Ann")}},
        {"*kick", Nothing, {}},
        {"*mute Ann 30", Nothing, {Gm(8, 30, 0, 0, 0, "Ann")}},
        {"*mute Ann", Nothing, {}},
        {"*rename Ann Anna Lee", Nothing, {Gm(4, 0, 0, 0, 0, "Ann", "Anna Lee")}},
        {"*rename Ann", Nothing, {}},
        {"*ban Ann", Nothing, {Gm(6, 3, 0, 0, 0, "Ann")}},
        {"*unban Ann", Nothing, {Gm(6, 1, 0, 0, 0, "Ann")}},
        {"*setstatus Ann 4", Nothing, {Gm(6, 4, 0, 0, 0, "Ann")}},
        {"*setstatus Ann 2", Nothing, {}},
        {"*playermode on", Nothing, {Gm(44, 1)}},
        {"*freeobject", ObjectOnly, {Gm(2, ObjectId)}},
        {"*freeobject", Nothing, {}},
        {"*destroy", ObjectOnly, {Gm(60, ObjectId, 3)}},
        {"*des", CreatureOnly, {Gm(60, CreatureId, 2)}},
        {"*destroybyid 900", Nothing, {Gm(60, 900, 3)}},
        {"*setstate 4", ObjectOnly, {Gm(3, ObjectId, 4)}},
        {"*setstate 4", CreatureOnly, {}},
        {"*setstat Strength 60", Nothing, {Gm(22, PlayerId, 1, 60)}},
        {"*setstat CHARM 12", CreatureOnly, {Gm(22, CreatureId, 8, 12)}},
        {"*setstatguide", Nothing, {Gm(23, PlayerId)}},
        {"*setskill firebuilding 40", Nothing, {Gm(24, PlayerId, 132, 40)}},
        {"*setskillguide", Nothing, {Gm(25, PlayerId)}},
        {"*setage 30.5", CreatureOnly, {Gm(26, CreatureId, 0, 0, FloatBits(30.5f))}},
        {"*setlegend 3", CreatureOnly, {Gm(27, CreatureId, 3)}},
        {"*setdamage 2.5", Nothing, {Gm(28, PlayerId, 0, 0, FloatBits(2.5f))}},
        {"*setdamage", Nothing, {}},
        {"*setpower 9", Nothing, {Gm(33, PlayerId, 9)}},
        {"*sethp -3", Nothing, {Gm(47, PlayerId, 0xFFFFFFFDu)}},
        {"*skill firebuilding", Nothing, {Gm(48, 132, 1, 0)}},
        {"*skillto firebuilding 50", Nothing, {Gm(48, 132, 50, 1)}},
        {"*skill nosuchskill 5", Nothing, {}},
        {"*craftlearn firebuilding extra", Nothing, {Gm(1, 132)}},
        {"*unlearn firebuilding", Nothing, {Gm(57, 132)}},
        {"*addxp 100", Nothing, {Gm(46, PlayerId, 100)}},
        {"*addscheme 3000000000", Nothing, {Gm(63, PlayerId, 3000000000u)}},
        {"*aiswitch off", CreatureOnly, {Gm(64, CreatureId, 0)}},
        {"*aiswitch on", Both, {}},
        {"*itemquality 12 80", Nothing, {Gm(19, 12, 80)}},
        {"*itempower 12 1.5", Nothing, {Gm(20, 12, 0, 0, FloatBits(1.5f))}},
        {"*groundheal 20", Nothing, {Gm(16, 10)}},
        {"*waterheal -4", Nothing, {Gm(17, 1)}},
        {"*waterremove", Nothing, {Gm(18, 0, 0, 0, FloatBits(0.0f))}},
        {"*spawntree 3 9", Nothing, {Gm(21, 3, 9)}},
        {"*spawntree 3", Nothing, {}},
        {"*weather rain", Nothing, {Gm(58, 1)}},
        {"*weather HEATWAVE", Nothing, {Gm(58, 5)}},
        {"*weather fog", Nothing, {Gm(58, 0)}},
        {"*warzone on", Nothing, {Gm(59, 1)}},
        {"*tribename Red Hand", ObjectOnly, {Gm(34, ObjectId, 0, 0, 0, "Red Hand")}},
        {"*tribemove", Nothing, {Gm(35)}},
        {"*tribeexpand x", Nothing, {Gm(36, 0, 0, 0, 0, "x")}},
        {"*tribenear x", Nothing, {Gm(37, 0, 0, 0, 0, "x")}},
        {"*tribenearmax x", Nothing, {Gm(38, 0, 0, 0, 0, "x")}},
        {"*totemnear x", Nothing, {Gm(39, 0, 0, 0, 0, "x")}},
        {"*tribegetid x", Nothing, {Gm(40, 0, 0, 0, 0, "x")}},
        {"*tribedist 5 6", Nothing, {Gm(41, 5, 6)}},
        {"*tribelocation x", Nothing, {Gm(42, 0, 0, 0, 0, "x")}},
        {"*kick " + seventy, Nothing, {Gm(7, 0, 0, 0, 0, seventy)}},
        {"*spawnitem 120", Nothing, {Spawn(spawnItem)}},
        {"*spawnstarter 120 5 90", Nothing, {Spawn(starter)}},
        {"*spawnitem 50000", Nothing, {}},
        {"*spawn \"Wolf Pelt\" 2 60 blue", Nothing, {Spawn(named)}},
        {"*spawnitem 7 1 75 wood", Nothing, {Spawn(wood)}},
        {"*spawnitem 7 1 75 redwood", Nothing, {Spawn(redwood)}},
        {"*spawn " + seventy + " 1 75 white \"\" 3.5", Nothing, {Spawn(longName)}},
        {"*spawnnpc 49999", Nothing, {}},
        {"*unknownword", Nothing, {}},
    };
    for (const auto& c : cases) {
        // The selection is built anew for each row, since many words choose the id they send by
        // what is selected.
        Select(c.selected == CreatureOnly || c.selected == Both, c.selected == ObjectOnly || c.selected == Both);
        socket.sent.clear();
        world.RunGMCommand(c.line.c_str());
        EXPECT_EQ(socket.sent, c.sent) << c.line;
    }
}

TEST_F(ConsoleWords, SpawnPositionsStandTheSpawnDistanceAheadAndCreaturesTakeTheirValues)
{
    player->position.yaw = 0.5f;
    // A distance other than 3 to begin with, so the check after "*spawndist 3" proves that the
    // word changed it.
    options.spawnDistance = 9.0f;
    world.RunGMCommand("*spawndist 3");
    EXPECT_EQ(options.spawnDistance, 3.0f);
    SpawnFields item;
    item.classId = 120;
    // Heading 0 points along z, so x takes the sine and z the cosine: 3 units at 0.5 radians lead
    // from (100, 100) to about (101.44, 102.63).
    item.x = 100.0f + 3.0f * std::sin(0.5f);
    item.z = 100.0f + 3.0f * std::cos(0.5f);
    item.yaw = 0.5f;
    item.count = 1;
    item.colour = White;
    item.quality = 75.0f;
    // A creature's request leaves count, colour, material and quality at zero and carries 100 in
    // value1 when the line gives no values.
    SpawnFields npc;
    npc.classId = 50000;
    npc.x = item.x;
    npc.z = item.z;
    npc.yaw = 0.5f;
    npc.value1 = 100.0f;
    SpawnFields npcValues = npc;
    npcValues.value2 = 4.0f;
    // The two numbers land in reverse order of the fields: in "4 8" the 4 goes to value2 and the 8
    // to value1.
    npcValues.value1 = 8.0f;
    const struct {
        const char* line;
        MessageBytes sent;
    } cases[] = {
        {"*spawnworld 120", Spawn(item)},
        {"*spawnnpc 50000", Spawn(npc)},
        {"*spawncreature 50000 4 8", Spawn(npcValues)},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        world.RunGMCommand(c.line);
        // Stops the test here if nothing was sent, because the next line reads the first message.
        ASSERT_EQ(socket.sent.size(), 1u) << c.line;
        EXPECT_EQ(socket.sent[0], c.sent) << c.line;
    }
}

TEST_F(ConsoleWords, WordsThatPrintOrRefuseShowTheirTextsAndSendNothing)
{
    // The rows run in order and the last two depend on it: "*coll off" turns collision off and the
    // bare "*coll" turns it on again, which the check after the loop confirms.
    const struct {
        const char* line;
        Selected selected;
        const char* printed;  // the last console line, or null for none
        const char* alert;    // the alert shown, or null for none
    } cases[] = {
        {"*getinfo", ObjectOnly, nullptr, "Select a Creature"},
        {"*setlegend 2", Nothing, nullptr, "Select a Creature"},
        {"*setage 150", Nothing, nullptr, "Invalid Age"},
        {"*setstat luck 5", Nothing, nullptr, "Invalid Stat Name"},
        {"*setskill nosuchskill 5", Nothing, nullptr, "Invalid Skill Name"},
        {"*teleport camp", Both, nullptr, "You can't teleport this Creature!"},
        {"*getid", ObjectOnly, "ID: 555", nullptr},
        {"*getid", Nothing, nullptr, nullptr},
        {"*getpos", ObjectOnly, "PosX: 10.00 PosZ: 20.00 Height: 2.00", nullptr},
        {"*getdist", CreatureOnly, "Distance: 5.00", nullptr},
        {"*getscale", ObjectOnly, "Scale: 1.50", nullptr},
        {"*getscale", Nothing, "Scale: 1.00", nullptr},
        {"*coll off", Nothing, nullptr, "Collision turned off"},
        {"*coll", Nothing, nullptr, "Collision turned on"},
    };
    for (const auto& c : cases) {
        Select(c.selected == CreatureOnly || c.selected == Both, c.selected == ObjectOnly || c.selected == Both);
        socket.sent.clear();
        Printed().clear();
        alerts.ClearAlerts();
        world.RunGMCommand(c.line);
        EXPECT_TRUE(socket.sent.empty()) << c.line;
        // Both outlets are checked in every row, so a text that goes to the console instead of the
        // alerts, or the other way round, fails.
        if (c.printed != nullptr) {
            ASSERT_FALSE(Printed().empty()) << c.line;
            EXPECT_EQ(Printed().back(), c.printed) << c.line;
        } else {
            EXPECT_TRUE(Printed().empty()) << c.line;
        }
        const std::vector<std::string> shown = AlertTexts(alerts);
        if (c.alert != nullptr) {
            // The size comes first because the next line indexes the list, and because a second
            // alert would be wrong too.
            ASSERT_EQ(shown.size(), 1u) << c.line;
            EXPECT_EQ(shown[0], c.alert) << c.line;
        } else {
            EXPECT_TRUE(shown.empty()) << c.line;
        }
    }
    EXPECT_FALSE(options.collisionOff);
}

TEST_F(ConsoleWords, LocalStateWordsAndTheTeleportMarkThatTheRelocationEnds)
{
    world.RunGMCommand("*godmode on");
    EXPECT_TRUE(player->godMode);
    // The bare word sets level 11 and "on" sets 3. Running both shows that the level changes in
    // either direction.
    world.RunGMCommand("*playermode");
    EXPECT_EQ(player->accessLevel, 11u);
    world.RunGMCommand("*playermode on");
    EXPECT_EQ(player->accessLevel, 3u);
    world.RunGMCommand("*npcbounds");
    EXPECT_TRUE(world.boundingBoxDisplay);
    world.RunGMCommand("*npcboxes");
    EXPECT_TRUE(world.playerCollisionDisplay);

    for (const char* line : {"*teleportid 5", "*tpreal camp"}) {
        // Reset for each line, so the mark seen afterwards was set by that line and not by the one
        // before.
        state.teleportHold = false;
        world.RunGMCommand(line);
        EXPECT_TRUE(state.teleportHold.load()) << line;
    }
    state.teleportHold = false;
    world.RunGMCommand("*teleportid");
    EXPECT_FALSE(state.teleportHold.load()) << "an empty rest sends nothing and sets no mark";

    // Outside the world, or without a connection, no server word runs.
    socket.sent.clear();
    state.SetEnteredWorld(false);
    world.RunGMCommand("*kick Ann");
    state.SetEnteredWorld(true);
    // The world counts as entered again, so this second refusal can come from the connection
    // alone. The fixture leaves the hook empty, and an empty hook lets server words through.
    world.connected = [] { return false; };
    world.RunGMCommand("*kick Ann");
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(ConsoleWords, PlayerWordsSendIgnoreAndInvitationsAndUnstuckMovesOnceInThreeMinutes)
{
    // Twenty letters overrun the 16-byte name field of the ignore request, so A to P are expected
    // and no terminator follows.
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // Spells request 208: the name in 16 bytes, a flag that is 1 for "/ignore" and 0 for
    // "/unignore", and three zero bytes.
    auto ignore = [](const std::string& name, uint8_t flag) {
        ByteWriter w;
        // The sizes are unsigned, so the padding is worked out only for names shorter than 16; for
        // 20 letters the subtraction would wrap to a huge count. "Bob" gets 13 zeros.
        w.Bytes(name.data(), name.size() < 16 ? name.size() : 16).Zeros(name.size() < 16 ? 16 - name.size() : 0);
        w.U8(flag).Zeros(3);
        return BuildMessage(208, w);
    };
    // Spells request 95: the sub code, 31 for "/invite" and 28 for "/tinvite", then 76 zero bytes
    // and the name. The name is cut to 63 letters, so its field ends with a zero even for the name
    // of 70.
    auto invite = [](uint32_t subCode, const std::string& name) {
        ByteWriter w;
        w.U32(subCode).Zeros(12).Zeros(64);
        Field64(w, name.substr(0, 63));
        return BuildMessage(95, w);
    };
    const std::string seventy(70, 'v');
    const struct {
        std::string line;
        // True means the line was taken as a command, not that something was sent: "/ignore"
        // without a name is taken and stays silent, while "/wave" is not taken.
        bool result;
        std::vector<MessageBytes> sent;
    } cases[] = {
        {"/ignore Bob", true, {ignore("Bob", 1)}},
        {"/IGNORE Bob", true, {ignore("Bob", 1)}},
        {"/ignore " + twenty, true, {ignore(twenty, 1)}},
        {"/unignore Bob", true, {ignore("Bob", 0)}},
        {"/ignore", true, {}},
        {"/invite Ann", true, {invite(31, "Ann")}},
        {"/tinvite Ann", true, {invite(28, "Ann")}},
        {"/invite " + seventy, true, {invite(31, seventy)}},
        {"/wave", false, {}},
    };
    for (const auto& c : cases) {
        socket.sent.clear();
        EXPECT_EQ(world.RunPlayerCommand(c.line.c_str()), c.result) << c.line;
        EXPECT_EQ(socket.sent, c.sent) << c.line;
    }
    // Checks the test's own spelling of the layouts. A header of 12 bytes and a body of 20 make
    // 32; 12 and 144 make 156.
    ASSERT_EQ(ignore(twenty, 1).size(), 32u);
    ASSERT_EQ(invite(31, "Ann").size(), 156u);
    world.connected = [] { return false; };
    EXPECT_FALSE(world.RunPlayerCommand("/invite Ann")) << "no connection: the line goes on";
    // An empty hook counts as connected, so the lines that follow are tested against the entered
    // state alone.
    world.connected = nullptr;
    state.SetEnteredWorld(false);
    socket.sent.clear();
    // Unlike the missing connection, this still takes the line and drops the request.
    EXPECT_TRUE(world.RunPlayerCommand("/ignore Bob"));
    EXPECT_TRUE(socket.sent.empty()) << "nothing before the world is entered";

    // "/unstuck": 5 units along the heading, then refused with the time left
    // until the cool-down has run out; a game master has none.
    player->position.yaw = 0.5f;
    // Zero means that the move is allowed at once.
    player->unstuckCooldown = 0.0f;
    EXPECT_TRUE(world.RunPlayerCommand("/UnStuck"));
    // Five units at 0.5 radians lead from (100, 100) to about (102.40, 104.39), with the sine on x
    // as for the spawn words.
    EXPECT_NEAR(player->position.x, 100.0f + 5.0f * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(player->position.z, 100.0f + 5.0f * std::cos(0.5f), 1e-4f);
    EXPECT_EQ(player->unstuckCooldown, 180.0f);
    // No time passes in this test, so the remaining seconds are set by hand. They must return in
    // the text with two decimals.
    player->unstuckCooldown = 170.0f;
    const float x = player->position.x;
    Printed().clear();
    // The extra word "now" does not stop the command from being recognised; the cool-down is what
    // refuses it.
    EXPECT_TRUE(world.RunPlayerCommand("/unstuck now"));
    EXPECT_EQ(player->position.x, x);
    ASSERT_EQ(Printed().size(), 1u);
    EXPECT_EQ(Printed()[0], "You must wait 170.00 seconds to use this command again.");
    // The cool-down still stands at 170, so a changed position proves that the flag lifts the
    // wait.
    options.gmMode = true;
    EXPECT_TRUE(world.RunPlayerCommand("/unstuck"));
    EXPECT_NE(player->position.x, x);
    EXPECT_TRUE(socket.sent.empty()) << "the move is local";
}

TEST_F(ConsoleWords, UnstuckTowardsWastelandAndWaterAddOverEvenWaterDoNothing)
{
    constexpr int32_t Sector = 5000;
    PlaceGridAround(world, Sector);
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        // Every cell of every loaded sector gets the same surface and water level, so the outcome
        // does not depend on which cell the move would reach.
        std::fill(world.sectors[k]->surfaces.begin(), world.sectors[k]->surfaces.end(), uint8_t(120));
        std::fill(world.sectors[k]->waterLevels.begin(), world.sectors[k]->waterLevels.end(), int16_t(20));
    }
    player->position.sector = Sector;
    player->unstuckCooldown = 0.0f;
    const YPosition start = player->position;
    EXPECT_TRUE(world.RunPlayerCommand("/unstuck"));
    EXPECT_EQ(player->position.x, start.x);
    EXPECT_EQ(player->position.z, start.z);
    // The cool-down starts with a move that succeeded, so a refused player may try again at once.
    EXPECT_EQ(player->unstuckCooldown, 0.0f) << "no cool-down after a refusal";
    EXPECT_TRUE(Printed().empty());
    EXPECT_TRUE(AlertTexts(alerts).empty());

    // Every neighbouring water level equals the player's: nothing to add.
    world.RunGMCommand("*wateradd");
    EXPECT_TRUE(socket.sent.empty());
    for (int32_t k = 0; k < GridSlotCount; ++k)
        std::fill(world.sectors[k]->surfaces.begin(), world.sectors[k]->surfaces.end(), uint8_t(1));
    EXPECT_TRUE(world.RunPlayerCommand("/unstuck"));
    // The surface is all that changed since the refusal; the water level is still 20, so the
    // surface alone was what stopped the first try.
    EXPECT_EQ(player->unstuckCooldown, 180.0f) << "ordinary ground lets the player move";
}

namespace {

// A placed, collidable object of kind 6 (a tree) whose box is a unit
// square around its foot and five units high.
void MakeTree(YObject& tree, uint32_t id, int32_t sector, float x, float z)
{
    tree.id = id;
    tree.kind = 6;
    tree.sector = sector;
    tree.x = x;
    tree.z = z;
    // A scale of 1 leaves the box at the size given below.
    tree.scale = 1.0f;
    // The tree is set up like the crate of the confirm dialog's totem test, with both flags on, so
    // that it counts as an obstacle.
    tree.flags[YEntity::PlacedFlag] = 1;
    tree.flags[YEntity::CollidableFlag] = 1;
    tree.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 5.0f, 0.5f));
}

} // namespace

TEST_F(ConsoleWords, UnstuckIsRefusedByATreeOnThePathInAnySectorOfTheGrid)
{
    constexpr int32_t Sector = 5000;
    PlaceGridAround(world, Sector);
    // With yaw 0 the path runs from (100, 100) to (100, 105). The first tree stands halfway on it,
    // the second has its nearest side 2.5 units away and the third lies behind the start. In the
    // last row the path runs along x from 510 and leaves the sector, and the tree stands 1.5 units
    // into the next one.
    const struct {
        const char* name;
        float playerX, yaw;       // the player in the centre sector
        int32_t treeSlot;         // the tree's grid slot
        float treeX, treeZ;       // local to that slot's sector
        bool blocked;
    } cases[] = {
        {"straight ahead", 100.0f, 0.0f, 4, 100.0f, 102.5f, true},
        {"beside the path", 100.0f, 0.0f, 4, 103.0f, 102.5f, false},
        {"behind the player", 100.0f, 0.0f, 4, 100.0f, 97.0f, false},
        {"across the seam", 510.0f, 1.5707964f, 5, 1.5f, 100.0f, true},
    };
    for (const auto& c : cases) {
        // A new tree for each row. The sector list holds its address, so the row removes the entry
        // again before the tree goes out of scope.
        YObject tree;
        MakeTree(tree, 9001, world.sectors[c.treeSlot]->sectorIndex, c.treeX, c.treeZ);
        world.slotObjects[c.treeSlot].sectorObjects.FindOrInsert(9001) = &tree;
        // The whole position and the cool-down are set anew, because a row that lets the player
        // move leaves both changed.
        player->position.sector = Sector;
        player->position.x = c.playerX;
        player->position.z = 100.0f;
        player->position.yaw = c.yaw;
        player->unstuckCooldown = 0.0f;
        alerts.ClearAlerts();
        const YPosition start = player->position;
        EXPECT_TRUE(world.RunPlayerCommand("/unstuck")) << c.name;
        const std::vector<std::string> shown = AlertTexts(alerts);
        if (c.blocked) {
            EXPECT_EQ(player->position.sector, start.sector) << c.name;
            EXPECT_EQ(player->position.x, start.x) << c.name;
            EXPECT_EQ(player->position.z, start.z) << c.name;
            EXPECT_EQ(player->unstuckCooldown, 0.0f) << c.name << ": no cool-down after a refusal";
            ASSERT_EQ(shown.size(), 1u) << c.name;
            EXPECT_EQ(shown[0], "There are objects in the way.") << c.name;
        } else {
            // The distance is measured between two positions that carry their sectors, so it does
            // not rest on comparing plain coordinates.
            EXPECT_NEAR(player->position.HorizontalDistance(start), 5.0f, 1e-3f) << c.name;
            EXPECT_EQ(player->unstuckCooldown, 180.0f) << c.name;
            EXPECT_TRUE(shown.empty()) << c.name;
        }
        world.slotObjects[c.treeSlot].sectorObjects.Remove(9001);
    }
    EXPECT_TRUE(socket.sent.empty()) << "the move is local";
}

TEST_F(ConsoleWords, GroundLevelBrushesTheSquareFromItsCorner)
{
    constexpr int32_t Sector = 5000;
    PlaceGridAround(world, Sector);
    std::vector<std::vector<uint8_t>> sent;
    // Terrain changes leave through this hook and not through the recording socket, so they are
    // gathered in a list of their own. It takes the list by reference, and both live as long as
    // the test.
    world.terrainEdit.send = [&sent](const std::vector<uint8_t>& m) { sent.push_back(m); };
    world.terrainEdit.clientState = &state;
    player->position.sector = Sector;
    // Odd sizes centre on the nearest cell corner, even ones start half a
    // size back from the cell the player stands in; the size is kept in 1
    // to 10.
    const struct {
        const char* line;
        float x, z;
        // The lowest cell of the square on each axis. Size 3 at x 10.6 rounds to corner 11 and
        // starts one cell back at 10. Size 4 at the same place covers 9 to 12, so the player's
        // cell 10 is the second of four; size 10 at 100.6 covers 96 to 105.
        int32_t firstX, firstZ, size;
    } cases[] = {
        {"*groundlevel 3 2", 10.6f, 20.2f, 10, 19, 3},
        {"*groundlevel 4 2", 10.6f, 20.2f, 9, 19, 4},
        {"*groundlevel 2 2", 10.4f, 20.7f, 10, 20, 2},
        {"*groundlevel 0 2", 10.6f, 20.4f, 11, 20, 1},
        {"*groundlevel 15 2", 100.6f, 200.2f, 96, 196, 10},
        {"*groundlevel 5 2", 30.5f, 40.49f, 29, 38, 5},
    };
    for (const auto& c : cases) {
        // The command may change the levels of the loaded sectors, so each row starts from the
        // same flat ground.
        for (YorvuSector* sector : world.sectors)
            std::fill(sector->groundLevels.begin(), sector->groundLevels.end(), int16_t(1500));
        player->position.x = c.x;
        player->position.z = c.z;
        sent.clear();
        world.RunGMCommand(c.line);
        // Message 43: sector, count, layer, then (cell x, cell z, level).
        int32_t minX = 1 << 30, minZ = 1 << 30, maxX = -1, maxZ = -1;
        size_t cells = 0;
        // The cells may be spread over several messages, so the bounds and the count are gathered
        // over all of them.
        for (const std::vector<uint8_t>& m : sent) {
            ByteReader r(m.data(), m.size());
            ASSERT_EQ(r.U16(), 43) << c.line;
            // Together with the id just read this passes the 12 bytes of the header.
            r.Skip(10);
            EXPECT_EQ(r.U32(), static_cast<uint32_t>(Sector)) << c.line;
            const uint16_t count = r.U16();
            r.Skip(2);
            for (uint16_t i = 0; i < count; ++i) {
                const int32_t x = static_cast<int32_t>(r.U32());
                const int32_t z = static_cast<int32_t>(r.U32());
                // The stored levels are tenths of a unit: 1500 is 150.0, and the 2 on the line
                // raises it to 152.0.
                EXPECT_FLOAT_EQ(r.F32(), 152.0f) << c.line << ": the level raised by value A";
                minX = std::min(minX, x);
                minZ = std::min(minZ, z);
                maxX = std::max(maxX, x);
                maxZ = std::max(maxZ, z);
                ++cells;
            }
            // Shows that the count matched the length, since reading past the end would make the
            // reader fail.
            EXPECT_TRUE(r.Ok()) << c.line;
        }
        // The count and the bounds belong together: bounds alone would accept a square with holes,
        // and a count alone would accept a square in the wrong place.
        EXPECT_EQ(cells, static_cast<size_t>(c.size * c.size)) << c.line;
        EXPECT_EQ(minX, c.firstX) << c.line;
        EXPECT_EQ(minZ, c.firstZ) << c.line;
        EXPECT_EQ(maxX, c.firstX + c.size - 1) << c.line;
        EXPECT_EQ(maxZ, c.firstZ + c.size - 1) << c.line;
    }
    EXPECT_TRUE(socket.sent.empty()) << "no game-master request";
}

TEST_F(ConsoleWords, SelectFindsCreaturesBeforeObjectsAndClearsOnAnUnknownId)
{
    constexpr int32_t Sector = 5000;
    PlaceGridAround(world, Sector);
    auto* listed = new YorvuCreature;  // the world owns its characters
    listed->id = 700;
    // Marks the list entry as in use. The entry with id 702 lacks the mark, so "*select 702" must
    // not find it although the id is there.
    listed->setUp = 1;
    world.characters.push_back(listed);
    auto* free = new YorvuCreature;  // a free entry of the list: no creature
    free->id = 702;
    world.characters.push_back(free);
    YObject shared, alone;
    shared.id = 700;  // a creature has the same id
    alone.id = 701;
    // The two objects lie in different slots and in different lists, one among the sector's
    // objects and one among its items, so the search has to cover both.
    world.slotObjects[2].sectorObjects.FindOrInsert(700) = &shared;
    world.slotObjects[7].itemObjects.FindOrInsert(701) = &alone;
    const struct {
        const char* line;
        const YorvuCreature* creature;
        const YObject* object;
        // The sector stored with a selected object. It stays 0 when a creature or nothing is
        // selected.
        int32_t sector;
    } cases[] = {
        {"*select 700", listed, nullptr, 0},
        {"*SELECT 701", nullptr, &alone, world.sectors[7]->sectorIndex},
        {"*select 702", nullptr, nullptr, 0},
        {"*select", nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        // Each row starts with another creature selected, so an empty selection afterwards was
        // made by the command.
        selection.SelectCreature(&creature);
        world.RunGMCommand(c.line);
        EXPECT_EQ(selection.creature, c.creature) << c.line;
        EXPECT_EQ(selection.object, c.object) << c.line;
        EXPECT_EQ(selection.objectSector, c.sector) << c.line;
    }
    // Both objects are locals whose addresses the lists hold, so the entries go before the test
    // returns.
    world.slotObjects[2].sectorObjects.Remove(700);
    world.slotObjects[7].itemObjects.Remove(701);
    selection.Clear();
}

TEST_F(ConsoleWords, EffectLightDeleteAndReviveActOnTheTargetInTheWorld)
{
    // The fixture's own creature is not in the world's list. These words act on a character in the
    // world, so the test adds one with the same id.
    auto* listed = new YorvuCreature;
    listed->id = CreatureId;
    listed->setUp = 1;
    world.characters.push_back(listed);
    selection.SelectCreature(listed);

    // "*effect": the old effect goes (not reported), a number makes and
    // reports the new one as request 54 {id, character flag, number}.
    auto effect = [](uint32_t id, uint8_t character, int32_t number) {
        // The flag takes a single byte, and three zeros bring the number to the next multiple of
        // four.
        ByteWriter w;
        w.U32(id).U8(character).Zeros(3).I32(number);
        return BuildMessage(54, w);
    };
    world.RunGMCommand("*effect 7");
    EXPECT_EQ(socket.sent, std::vector<MessageBytes>{effect(CreatureId, 1, 7)});
    socket.sent.clear();
    world.RunGMCommand("*effect");
    EXPECT_TRUE(socket.sent.empty()) << "alone it only removes the effect";

    // "*light": red, green, blue and range with the flicker 1.0 by default;
    // alone it switches the light off; a word changes nothing.
    const struct {
        // The rows build on one another: "*light bright" changes nothing and so expects the values
        // of the row before it. Colours are given from 0 to 255 and stored as fractions, so 128
        // becomes about 0.502.
        const char* line;
        bool on;
        float red, green, blue, range, fade;
    } lights[] = {
        {"*light 255 128 0 10", true, 1.0f, 128.0f / 255.0f, 0.0f, 10.0f, 1.0f},
        {"*light 0 0 255 4 0.5", true, 0.0f, 0.0f, 1.0f, 4.0f, 0.5f},
        {"*light bright", true, 0.0f, 0.0f, 1.0f, 4.0f, 0.5f},
        {"*light", false, 0.0f, 0.0f, 1.0f, 4.0f, 0.5f},
    };
    for (const auto& c : lights) {
        world.RunGMCommand(c.line);
        // The light is changed in place: after every row the world still holds a single light for
        // this creature.
        ASSERT_EQ(world.lights.size(), 1u) << c.line;
        const EntityLight& light = world.lights[0];
        EXPECT_EQ(light.owner, CreatureId) << c.line;
        EXPECT_NE(light.kind, 0) << c.line;
        EXPECT_EQ(light.on, c.on) << c.line;
        // A light that is switched off is judged by its flag alone.
        if (c.on) {
            EXPECT_NEAR(light.light.Diffuse.r, c.red, 1e-4f) << c.line;
            EXPECT_NEAR(light.light.Diffuse.g, c.green, 1e-4f) << c.line;
            EXPECT_NEAR(light.light.Diffuse.b, c.blue, 1e-4f) << c.line;
            EXPECT_EQ(light.light.Range, c.range) << c.line;
            EXPECT_EQ(light.fade, c.fade) << c.line;
        }
    }

    // "*delete": an object selected is left alone; a creature goes.
    selection.SelectObject(&object, 0);
    world.RunGMCommand("*delete");
    ASSERT_EQ(world.characters.size(), 1u);
    EXPECT_NE(world.characters[0], nullptr);
    selection.Clear();
    selection.SelectCreature(listed);
    world.RunGMCommand("*delete");
    EXPECT_EQ(world.GetCharacterById(CreatureId), nullptr);
    // The list entry is freed but the creature's memory stays, so the pointer can still be read
    // here.
    EXPECT_EQ(listed->setUp, 0) << "its list entry is free";
    // The selection still refers to the deleted creature and is emptied before the next word looks
    // at it.
    selection.Clear();

    // "*revive": nothing while conscious; request 159 in the world; before
    // entering it the client revives the player itself.
    ByteWriter revive;
    // The body is the player's id followed by a zero.
    revive.U32(PlayerId).U32(0);
    socket.sent.clear();
    player->unconscious = 0;
    world.RunGMCommand("*revive");
    EXPECT_TRUE(socket.sent.empty());
    player->unconscious = 1;
    world.RunGMCommand("*revive");
    EXPECT_EQ(socket.sent, std::vector<MessageBytes>{BuildMessage(159, revive)});
    socket.sent.clear();
    // The player is still unconscious here, because the request alone does not wake him; the
    // server has to answer it.
    state.SetEnteredWorld(false);
    world.RunGMCommand("*revive");
    EXPECT_TRUE(socket.sent.empty());
    EXPECT_EQ(player->unconscious, 0) << "revived by the client";
}

TEST_F(ConsoleWords, WorldInfoCountsTheResourceListsAndCartPanelFindsTheWindowsObject)
{
    // Three world textures, two character texture sets, four meshes; object
    // mesh sets using textures 0, 2 and 2 (two static textures), one
    // collision set and two volume sets.
    world.textures.assign(3, nullptr);
    world.characterAssets.AddTextureSet(std::make_unique<DXTexturePack>());
    world.characterAssets.AddTextureSet(std::make_unique<DXTexturePack>());
    world.meshLists.meshes.assign(4, nullptr);
    auto set = [](std::vector<int32_t> textures) {
        auto* made = new MeshSet;
        made->textureIndices = std::move(textures);
        return made;
    };
    // The distinct textures in use are 0 and 2, so two are counted: the repeated 2 adds nothing
    // and -1 is no texture. The null entry counts towards the three models but has no textures to
    // read.
    world.meshLists.objectSets = {set({0, 2}), set({2, -1}), nullptr};
    world.meshLists.helperSets = {set({})};
    world.meshLists.volSets = {set({}), set({})};
    Printed().clear();
    world.RunGMCommand("*WorldInfo");
    const std::vector<std::string> info{
        "Textures World: 3",  "Textures Statics: 2",       "Textures Character: 2",   "Static Meshes: 4",
        "Static Models: 3",   "Static Collision Models: 1", "Static Volume Models: 2",
    };
    EXPECT_EQ(Printed(), info);
    EXPECT_TRUE(socket.sent.empty());

    constexpr int32_t Sector = 5000;
    PlaceGridAround(world, Sector);
    YObject cart;
    cart.id = 3100;
    // The cart stands in a neighbouring slot and not in the player's sector, so finding it takes a
    // search through the grid, and its zone differs from the window's 5000.
    cart.sector = world.sectors[5]->sectorIndex;
    cart.x = 12.5f;
    cart.z = 40.25f;
    YorvuWorld::BoundWindow window;
    window.key = 3100;
    window.position.sector = Sector;
    window.position.x = 7.0f;
    window.position.z = 8.5f;
    window.reach = 4.0f;
    bool open = false;
    // The hook reads both variables by reference, so changing "open" between the rows changes what
    // the command sees. Returning false means that no window is open, whatever was copied out.
    world.cartWindow = [&](YorvuWorld::BoundWindow& out) {
        out = window;
        return open;
    };
    // The zone is taken from the grid that was placed, so the text does not depend on how the
    // neighbouring sectors are numbered.
    const std::string cartZone = std::to_string(cart.sector);
    const struct {
        bool open;
        bool cartLoaded;
        std::vector<std::string> printed;
    } cases[] = {
        {false, true, {"No Panel Open!"}},
        {true, true,
         {"CartPanel ID: 3100 Zone: 5000 X: 7.00 Z: 8.50 Dist: 4.00",
          "Cart Location:  Zone: " + cartZone + " X: 12.50 Z: 40.25"}},
        {true, false,
         {"CartPanel ID: 3100 Zone: 5000 X: 7.00 Z: 8.50 Dist: 4.00", "Cart Location:  Zone: 0 X: 0.00 Z: 0.00"}},
    };
    for (const auto& c : cases) {
        open = c.open;
        // The third row takes the cart out while its window stays open, and the command then
        // prints zeros for the cart's place.
        if (c.cartLoaded)
            world.slotObjects[5].itemObjects.FindOrInsert(3100) = &cart;
        else
            world.slotObjects[5].itemObjects.Remove(3100);
        Printed().clear();
        world.RunGMCommand("*cartpanel");
        EXPECT_EQ(Printed(), c.printed);
    }
    world.slotObjects[5].itemObjects.Remove(3100);
    EXPECT_TRUE(socket.sent.empty());
}

TEST_F(ConsoleWords, BuildRechecksTheSelectedSiteAndAsksTheServerOnlyOnFirmGround)
{
    // Unit-box sites of category 9 on a flat grid: a site on the ground is
    // firm, one in the air has no valid place.
    ObjectMeshFixture files;
    ObjectClassCsv site;
    site.classID = "500";
    site.catID = "9";
    site.className = "site";
    files.AddClass(site);
    ASSERT_TRUE(files.LoadClasses());
    // The mesh file carries the name of the class, "site". Its box is one unit on each side with
    // its foot at height 0.
    ASSERT_TRUE(files.AddBoxSet("site.mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}));
    world.meshLists.device.device = MeshTestDevice();
    constexpr int32_t Sector = 3281;
    PlaceGridAround(world, Sector);
    player->position.sector = Sector;
    // Puts a site into the world by way of the server's object update and then sets the kind and
    // the owner on the object that this made.
    auto place = [&](uint32_t id, float x, float y, float z, uint32_t owner) {
        ItemRecord item;
        item.itemId = static_cast<int32_t>(id);
        item.classId = 500;
        item.flags[1] = 1;
        YPosition p;
        p.sector = Sector;
        p.x = x;
        p.y = y;
        p.z = z;
        EXPECT_TRUE(world.ServerObjectUpdate(item, p, 1.0f, 0, 0));
        YObject* object = world.FindServerObject(id, true);
        object->kind = 13;
        object->ownerId = static_cast<int32_t>(owner);
        return object;
    };
    YObject* ground = place(1, 100.0f, 0.0f, 100.0f, PlayerId);
    // Five units above the flat ground, with no other difference from the first site except its
    // place in the row. The three sites stand at x 100, 104 and 110, so their unit boxes do not
    // touch one another.
    YObject* floating = place(3, 110.0f, 5.0f, 100.0f, PlayerId);
    YObject* others = place(4, 104.0f, 0.0f, 100.0f, 5);  // a game master builds any player's site
    const std::string invalid = "Unable to complete building: Invalid location!";
    const struct {
        YObject* selected;
        int32_t placement;
        std::string text;  // alert and console line; empty for none
        bool asks;
    } cases[] = {
        {ground, PlacementValid, "", true},
        {floating, PlacementInvalid, invalid, false},
        {others, PlacementValid, "", true},
    };
    for (const auto& c : cases) {
        // The earlier site would stay selected otherwise, and leftover messages and texts would
        // count against this row.
        selection.Clear();
        selection.SelectObject(c.selected, Sector);
        socket.sent.clear();
        Printed().clear();
        alerts.ClearAlerts();
        world.RunGMCommand("*build");
        EXPECT_EQ(c.selected->placementState, c.placement) << c.selected->id;
        std::vector<MessageBytes> asked;
        for (const MessageBytes& m : socket.sent) {
            // The recheck may send messages of its own, so those with another id are left out. The
            // id comes first in a message, and for 24 its low byte is enough to know it.
            if (m[0] == 24)
                asked.push_back(m);
        }
        EXPECT_EQ(asked, c.asks ? std::vector<MessageBytes>{Gm(56, c.selected->id)} : std::vector<MessageBytes>{})
            << c.selected->id;
        const std::vector<std::string> shown = AlertTexts(alerts);
        if (c.text.empty()) {
            EXPECT_TRUE(shown.empty()) << c.selected->id;
            EXPECT_TRUE(Printed().empty()) << c.selected->id;
        } else {
            // A refusal must show the same text in both places, once as an alert and once on the
            // console.
            EXPECT_EQ(shown, std::vector<std::string>{c.text}) << c.selected->id;
            EXPECT_EQ(Printed(), std::vector<std::string>{c.text}) << c.selected->id;
        }
    }
    selection.Clear();
    socket.sent.clear();
    world.RunGMCommand("*build");
    EXPECT_TRUE(socket.sent.empty()) << "no object selected";
}
