// The swings, parries and attacks on a world with the local player, driven
// by a stand-in for the engine's timer, mouse, keys and settings: the
// intervals, the parries and their requests, the swing animations, the
// swing's end with the attack, the shot or the stop, and the target search.
#include "actions/timed/combat/combat_requests.h"
#include "actions/timed/combat/combat_services.h"
#include "core/math/angles.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include "actions/timed/request_spelling.h"
#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives the world's melee code by pressing a weapon hand with SwingWeapon, then reads the
// player's combat state and the messages kept by a recording socket. Time and input come from
// StandInCombat, whose fields a test sets before the press. UpdateSwing carries an accepted swing
// to its end, where the closing request goes out; the targeting test calls SendAttack directly
// instead. One clock, player and socket serve a whole test, so loops over independent cases move
// the clock well past the last interval, and those that count requests empty the socket first.
constexpr int32_t SwingCentre = 3362;
constexpr uint32_t SwingPlayerId = 5555;

// Answers from plain fields at the moment of the call, so a value set between two presses counts
// from the next one. Reading the mouse motion does not use it up: dx and dy stay until a test
// overwrites them.
class StandInCombat : public YCombatServices {
public:
    uint32_t FrameMilliseconds() override { return now; }
    void MouseMotion(int32_t& x, int32_t& y) override
    {
        x = dx;
        y = dy;
    }
    bool ParryKeyHeld() override { return parryKey; }
    bool MouseCombat() override { return mouseCombat; }
    bool CameraOffset() override { return cameraOffset; }
    bool CombatArrows() override { return arrows; }
    float ViewPitch() override { return viewPitch; }
    void SetCombatArrow(uint32_t direction) override { lit.push_back(direction); }

    uint32_t now = 10000;
    int32_t dx = 0, dy = 0;
    bool parryKey = false, mouseCombat = false, cameraOffset = false, arrows = false;
    float viewPitch = 0.0f;
    std::vector<uint32_t> lit;
};

// Owns the world and the objects it points to. The world gets raw pointers to the fixture's own
// members, which is why TearDown takes them back before those members are destroyed.
class MeleeSwings : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlaceGridAround(world, SwingCentre);
        player.position.sector = SwingCentre;
        player.position.x = 100.0f;
        player.position.z = 100.0f;
        // Stat 3 is the agility the interval tests speak of. At 50 it scales a swing time by
        // 0.925: 1200 ms becomes 1110 and 1000 ms becomes 925.
        player.stats[3].maximum = 50.0f;
        (void)player.Items();
        world.player = &player;
        world.socket = &socket;
        world.combatServices = &combat;
        // The mid animations of the left and right arm. Their 0.5 s length is the divisor of the
        // swing speed, so changing it changes the 1.85 expected of a 0.925 s swing.
        GameData().AddAnimation(5005, 10, 0, 0.5f, "5005_combat_unarmed1_larm_mid");
        GameData().AddAnimation(5015, 10, 0, 0.5f, "5015_combat_unarmed1_rarm_mid");
    }
    void TearDown() override
    {
        GameData().ClearAnimations();
        world.player = nullptr;
        world.socket = nullptr;
        world.combatServices = nullptr;
        // The characters were allocated by Character() and belong to the fixture. The list is
        // emptied after the deletes so that the world keeps no dangling pointers.
        for (YorvuCreature* c : world.characters)
            delete c;
        world.characters.clear();
    }
    // A hand item of a weapon type (hand 0 slot 32, hand 1 slot 33).
    void Hold(int32_t hand, int32_t type, uint32_t swingMs, int32_t classId = 500)
    {
        // The weapon type goes into link, while the swing time is kept on the player and not on
        // the item. Both must be set for a hand to behave as armed with that weapon's speed.
        ItemRecord& item = player.Items().inventory.items[hand == 0 ? 32 : 33];
        item.itemId = 900 + hand;
        item.classId = classId;
        item.link = type;
        player.handSwingMs[hand] = swingMs;
    }
    YorvuCreature* Character(uint32_t id, int32_t sector, float x, float z)
    {
        // The world's list holds the character until TearDown deletes it. The returned pointer is
        // for changing its state in mid-test and must not be deleted by the caller.
        auto* c = new YorvuCreature();
        c->setUp = 1;
        c->id = id;
        c->position.sector = sector;
        c->position.x = x;
        c->position.z = z;
        c->radiusX = 0.35f;
        c->radiusZ = 0.35f;
        world.characters.push_back(c);
        return c;
    }
    std::vector<std::vector<uint8_t>> SentOf(uint16_t id) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : socket.sent)
            if (RecordingSocket::Id(m) == id)
                out.push_back(m);
        return out;
    }
    // Swing updates of a frame each until the swing ends.
    int32_t FinishSwing(float seconds)
    {
        int32_t frames = 0;
        // The cap of 1000 frames turns a swing that never ends into a failed count instead of a
        // hanging test.
        while (player.combat.swingState == 1 && frames < 1000) {
            world.UpdateSwing(seconds);
            ++frames;
        }
        return frames;
    }

    YorvuWorld world;
    YorvuPlayer player{SwingPlayerId};
    RecordingSocket socket;
    StandInCombat combat;
};

TEST_F(MeleeSwings, EachHandWaitsItsOwnIntervalAndHalfTheOthers)
{
    // A 1200 ms weapon in the right hand at agility 50: 1110 ms; the left
    // hand is empty (1000 ms: 925).
    Hold(1, 20, 1200);
    // The right swing at 10000 blocks the left for half of 1110 ms, so 10554 is refused and 10555
    // taken. The right hand then waits its own interval, until 11110. For the left hand the later
    // limit decides: its own interval ends at 11480, but half of the right's second swing lasts
    // until 11110 + 555 = 11665. A refused press restarts nothing, or the press 1 ms after it
    // would fail too.
    const struct {
        uint32_t at;
        int32_t hand;
        bool swings;
    } presses[] = {
        {10000, 1, true},  {10554, 0, false}, {10555, 0, true}, {11109, 1, false},
        {11110, 1, true},  {11479, 0, false}, {11665, 0, true}, {12219, 1, false},
    };
    for (const auto& p : presses) {
        combat.now = p.at;
        EXPECT_EQ(world.SwingWeapon(p.hand), p.swings) << p.at << " hand " << p.hand;
    }
    EXPECT_EQ(player.combat.intervalMs[1], 1110u);
    EXPECT_EQ(player.combat.intervalMs[0], 925u);
}

TEST_F(MeleeSwings, ASwingWithoutMouseMovementPlaysTheMidAnimationOfItsArm)
{
    // The animation is 5001 + 10 x hand + direction, with 4 for no movement: the right hand moved
    // by -3 gives 5001 + 10 + 2 = 5013. For a motion of 6, 2 the larger, horizontal part decides.
    // Only the two mid animations have data here, so the number is chosen whether or not its data
    // exists.
    const struct {
        int32_t hand, dx, dy, animation, direction;
    } cases[] = {{0, 0, 0, 5005, 4}, {1, 0, 0, 5015, 4}, {0, 6, 2, 5004, 3}, {1, -3, 0, 5013, 2}, {1, 0, 5, 5012, 1}};
    for (const auto& c : cases) {
        // 5000 ms is longer than any interval in these cases, so a press is not refused because of
        // the case before it.
        combat.now += 5000;
        combat.dx = c.dx;
        combat.dy = c.dy;
        ASSERT_TRUE(world.SwingWeapon(c.hand));
        EXPECT_EQ(player.combat.swingAnimation, c.animation) << c.hand << " " << c.dx << " " << c.dy;
        EXPECT_EQ(player.combat.direction, c.direction);
        EXPECT_EQ(player.combat.swingState, 1);
    }
}

TEST_F(MeleeSwings, MouseCombatParriesWithTheActiveHandWhenTheOtherIsEmpty)
{
    combat.mouseCombat = true;
    player.combatHand = 1;
    // Only hand 1 is armed and it is the active hand, so a press of button 0 has no weapon of its
    // own to swing and becomes a parry by hand 1.
    Hold(1, 20, 1000);
    ASSERT_TRUE(world.SwingWeapon(0)) << "the left button parries";
    EXPECT_EQ(player.combat.swingState, 2);
    EXPECT_EQ(player.combat.currentHand, 1);
    EXPECT_TRUE(player.combat.parryHeld);
    // Built as base + 10 for hand 1 + direction 4, the same pattern as the swing animations,
    // giving 5495.
    EXPECT_EQ(player.combat.parryAnimation, 5481 + 10 + 4);
    ASSERT_EQ(SentOf(157).size(), 1u);
    EXPECT_EQ(SentOf(157)[0], BytesOfRecord(MakeParryRequest(2, 7, 1)));
    // A parry sets a fixed 600 ms on both hands, in place of the weapon's own agility-scaled time.
    EXPECT_EQ(player.combat.intervalMs[0], 600u);
    EXPECT_EQ(player.combat.intervalMs[1], 600u);

    // Exactly 600 ms later the interval is over, so the refusal below comes from the held parry.
    // It also resets the interval to 0, which lets the attack that follows pass without moving the
    // clock.
    combat.now += 600;
    EXPECT_FALSE(world.SwingWeapon(0)) << "a parry is held already";
    EXPECT_EQ(player.combat.intervalMs[0], 0u);
    EXPECT_EQ(SentOf(157).size(), 1u);

    // The right button attacks with the active hand and breaks the parry.
    ASSERT_TRUE(world.SwingWeapon(1));
    EXPECT_FALSE(player.combat.parryHeld);
    EXPECT_TRUE(player.combat.queuedSwing);
    EXPECT_EQ(player.combat.queuedHand, 0);
    EXPECT_EQ(SentOf(211).size(), 1u) << "the parry's pose ends";
    EXPECT_EQ(player.combat.swingAnimation, 5041 + 10 + 4);
}

TEST_F(MeleeSwings, AParrySendsTheModeOfItsWeaponAndAWeaponThatCannotParryIsIgnored)
{
    // The two types answering 5431 differ only in the mode sent, so the mode has to be checked
    // apart from the animation. For type 21 the number is 5481 + 4, without the 10 that hand 1
    // adds.
    const struct {
        int32_t type;
        bool parries;
        uint32_t mode;
        int32_t animation;
    } cases[] = {{35, true, 1, 5431}, {32, true, 2, 5431}, {21, true, 2, 5485}, {22, false, 0, 0}, {31, false, 0, 0}};
    combat.parryKey = true;
    for (const auto& c : cases) {
        // A fresh state drops the parry held by the case before; otherwise the next press would be
        // refused as already parrying.
        player.combat = YCombatState();
        socket.sent.clear();
        Hold(0, c.type, 1000);
        combat.now += 5000;
        EXPECT_EQ(world.SwingWeapon(0), c.parries) << c.type;
        if (!c.parries) {
            EXPECT_TRUE(SentOf(157).empty()) << c.type;
            EXPECT_EQ(player.combat.intervalMs[0], 0u) << "the next press is taken at once";
            continue;
        }
        ASSERT_EQ(SentOf(157).size(), 1u) << c.type;
        EXPECT_EQ(SentOf(157)[0], BytesOfRecord(MakeParryRequest(c.mode, 7, 0))) << c.type;
        EXPECT_EQ(player.combat.parryAnimation, c.animation);
        EXPECT_EQ(player.combat.intervalMs[0], 600u);
    }
}

TEST_F(MeleeSwings, TheSwingsEndSendsTheAttackTheShotOrTheStop)
{
    // 1.0 s at agility 50 over a 0.5 s animation: 0.925 s of swing.
    Character(6201, SwingCentre, 100.0f, 100.8f);
    // An item with no type, class or swing time: the swing still lasts 1.0 s before agility, the
    // same as for an empty hand.
    Hold(1, 0, 0, 0);
    // The left hand keeps the bow after the second case, so the stop case also shows that a stop
    // takes the place of the shot. The inner loop checks that the two other requests are absent.
    const struct {
        const char* what;
        bool bow;
        bool stop;
        uint16_t id;
    } cases[] = {{"attack", false, false, 74}, {"bow", true, false, 75}, {"stop", false, true, 211}};
    for (const auto& c : cases) {
        socket.sent.clear();
        player.combat = YCombatState();
        if (c.bow)
            Hold(0, 22, 1000);
        combat.now += 5000;
        ASSERT_TRUE(world.SwingWeapon(1)) << c.what;
        // Raised once the swing is running. The swing still takes its full ten frames, so the flag
        // changes what is sent at the end and not when the end comes.
        player.combat.stopRequested = c.stop;
        EXPECT_NEAR(player.combat.swingSpeed, 0.925f / 0.5f, 1e-4f);
        const int32_t frames = FinishSwing(0.1f);
        // Nine frames of 0.1 s reach 0.9 s, short of 0.925; the tenth passes it.
        EXPECT_EQ(frames, 10) << c.what;
        for (uint16_t id : {uint16_t(74), uint16_t(75), uint16_t(211)})
            EXPECT_EQ(SentOf(id).size(), id == c.id ? 1u : 0u) << c.what << " " << id;
    }
}

TEST_F(MeleeSwings, AWeaponAnimationWithoutLengthEndsTheSwingAtOnce)
{
    // With no length to divide by, the speed falls back to 1.0 and the first update ends the
    // swing, however short the frame.
    GameData().ClearAnimations();
    combat.now += 5000;
    ASSERT_TRUE(world.SwingWeapon(0));
    EXPECT_EQ(player.combat.swingSpeed, 1.0f);
    EXPECT_EQ(FinishSwing(0.016f), 1);
    ASSERT_EQ(SentOf(74).size(), 1u);
    // No character is in the world, so the target is 0. The request is sent all the same, with
    // progress 100 and the mid direction 4.
    EXPECT_EQ(SentOf(74)[0], BytesOfRecord(MakeAttackRequest(0, 0, 0.0f, 100.0f, 4)));
}

TEST_F(MeleeSwings, TheAttackTargetsTheNearestCharacterAheadWithinReachAcrossASectorBorder)
{
    // The player at the east edge of its sector, facing east (+x).
    player.position.x = 511.7f;
    player.position.yaw = HalfPi;
    struct Expect {
        const char* what;
        uint32_t target;
    };
    // Sends an attack without a swing and reads the low 16 bits of the target id, enough for the
    // small ids used here. Anything but exactly one request gives 0xFFFFFFFF, which cannot be
    // mistaken for 0, the answer for no target.
    auto attack = [&] {
        socket.sent.clear();
        world.SendAttack(1);
        const auto sent = SentOf(74);
        return sent.size() == 1 ? static_cast<uint32_t>(sent[0][12] | sent[0][13] << 8) : 0xFFFFFFFFu;
    };
    // Sectors are 512 wide, so x 0.5 in the next one lies 512 + 0.5 - 511.7 = 0.8 ahead. Comparing
    // the x values without the sectors would put it far behind the player.
    YorvuCreature* across = Character(71, SwingCentre + 1, 0.5f, 100.0f);
    EXPECT_EQ(attack(), 71u) << "0.8 ahead, in the next sector";
    // About 0.6 away, slightly off the line of sight. The characters stay in the world from here
    // on, so each later check runs with the earlier ones still present.
    YorvuCreature* nearer = Character(72, SwingCentre + 1, 0.3f, 100.05f);
    EXPECT_EQ(attack(), 72u) << "the smaller measure wins";
    nearer->unconscious = 1;
    EXPECT_EQ(attack(), 71u) << "an unconscious character is skipped";
    across->statusFlag = 1;
    EXPECT_EQ(attack(), 0u) << "a dead one too";
    // Also 0.8 away, the distance at which 71 was hit, so only its direction rules it out. The
    // same holds for 75, which is 0.8 behind.
    Character(73, SwingCentre, 511.7f, 100.8f);
    EXPECT_EQ(attack(), 0u) << "beside the player, not ahead";
    Character(74, SwingCentre + 1, 1.2f, 100.0f);
    EXPECT_EQ(attack(), 0u) << "beyond reach";
    Character(75, SwingCentre, 510.9f, 100.0f);
    EXPECT_EQ(attack(), 0u) << "behind";
}

} // namespace
