// The mouse's swings and parries in combat mode, the swing animation, the
// swing's progress to its end, the attack with its target search and the
// bow shot.
#include "actions/timed/combat/combat_requests.h"
#include "actions/timed/combat/combat_rules.h"
#include "actions/timed/combat/combat_services.h"
#include "actions/timed/combat/hand_items.h"
#include "core/math/angles.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "world/world.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float TurnLimit = 180.0f;
constexpr float PickLength = 3.0f;
constexpr float ShotSideOffset = 0.5f;

// The interval rule for a hand: its weapon's swing time, or 1000 ms for a
// hand without one.
uint32_t IntervalFor(YorvuPlayer& player, int32_t hand)
{
    const HandItem item = HandItemOf(player, hand);
    return SwingIntervalMs(item.classId != 0 ? item.swingMs : EmptyHandSwingMs, AgilityOf(player));
}

int32_t MouseNow(YCombatServices& services)
{
    int32_t dx = 0, dy = 0;
    services.MouseMotion(dx, dy);
    return MouseDirection(dx, dy);
}

} // namespace

// Entry point of a hand's combat input. With Mouse Combat, hand 1 means swing and hand 0 means
// parry, and player->combatHand picks the arm. Otherwise each hand swings for itself, or parries
// while the parry key is held. True means a swing or parry was started; false means it was
// blocked, came too early or was refused.
bool YorvuWorld::SwingWeapon(int32_t hand)
{
    if (player == nullptr || combatServices == nullptr || player->IsCombatBlocked())
        return false;
    YCombatState& c = player->combat;
    const int32_t a = hand == 1 ? 1 : 0;
    const int32_t other = 1 - a;
    const uint32_t now = combatServices->FrameMilliseconds();
    // Unsigned subtraction keeps the elapsed time right when the timer wraps. The hand waits its
    // own full interval but half of the other's: with an interval of 1000 there, a swing 300 ms
    // ago still blocks this one.
    if (now - c.lastSwingMs[a] < c.intervalMs[a] ||
        now - c.lastSwingMs[other] < static_cast<uint32_t>(0.5 * c.intervalMs[other]))
        return false;
    // Stamped before it is known whether anything starts. The refused paths below therefore set
    // the interval to 0, otherwise a failed parry would hold up the next input.
    c.lastSwingMs[a] = now;

    if (combatServices->MouseCombat()) {
        const int32_t d = player->combatHand == 1 ? 1 : 0;
        if (a == 1) {
            c.intervalMs[0] = c.intervalMs[1] = IntervalFor(*player, d);
            // An attack during a held parry drops the parry and queues a swing of the other hand.
            // This path does not set swingState to 1, and UpdateSwing advances nothing in another
            // state.
            if (c.parryHeld) {
                if (c.combatMotion) {
                    SendCombatPoseEnd();
                    StopCharacterLoops(player->id, true, 0, 1);
                    player->ClearAnimationFlags();
                    c.posePlaying = false;
                }
                c.parryHeld = false;
                c.queuedHand = 1 - d;
                c.queuedSwing = true;
            } else {
                c.swingState = 1;
            }
            return PlaySwingAnimation(d, false, SwingDirection::Mid);
        }
        const HandItem otherItem = HandItemOf(*player, 1 - d);
        // The hand opposite the combat hand parries if it holds an item with a class; failing
        // that, the combat hand does.
        const int32_t parryHand = otherItem.holds && otherItem.classId != 0 ? 1 - d : d;
        if (c.parryHeld) {
            c.intervalMs[0] = c.intervalMs[1] = 0;
            return false;
        }
        if (StartParry(1, parryHand)) {
            c.swingState = 2;
            c.currentHand = parryHand;
            c.intervalMs[0] = c.intervalMs[1] = ParryIntervalMs;
            return true;
        }
        c.intervalMs[0] = c.intervalMs[1] = 0;
        return false;
    }

    if (combatServices->ParryKeyHeld()) {
        // A parry already held is not started again, so holding the input sends no second request.
        if (c.parryHeld) {
            c.intervalMs[a] = 0;
            return false;
        }
        if (StartParry(1, a)) {
            c.swingState = 2;
            c.currentHand = a;
            c.intervalMs[a] = ParryIntervalMs;
            return true;
        }
        c.intervalMs[a] = 0;
        return false;
    }

    // With a grip of 3, the item of hand 0 stands for both hands.
    const bool bothHands = player->leftHandGrip == 3;
    const HandItem tested = HandItemOf(*player, bothHands ? 0 : a);
    const HandItem own = HandItemOf(*player, a);
    const uint32_t base = tested.classId != 0 ? own.swingMs : EmptyHandSwingMs;
    c.intervalMs[a] = SwingIntervalMs(base, AgilityOf(*player));
    c.swingState = 1;
    return PlaySwingAnimation(a, bothHands, SwingDirection::Mid);
}

// Sets up a fresh swing and plays its animation, but leaves swingState to the caller, since
// UpdateSwing counts progress just in state 1.
bool YorvuWorld::PlaySwingAnimation(int32_t hand, bool bothHands, int32_t direction)
{
    if (player == nullptr)
        return true;
    YCombatState& c = player->combat;
    const int32_t a = hand == 1 ? 1 : 0;
    c.turnLimit = TurnLimit;
    int32_t type = 0;
    uint32_t ms = EmptyHandSwingMs;
    // With both hands the weapon comes from hand 0 while the animation keeps the swinging hand: a
    // pole swung up by hand 1 plays 5161 + 10 + 0 = 5171.
    const HandItem item = HandItemOf(*player, bothHands ? 0 : a);
    if (bothHands || item.classId != 0) {
        type = item.weaponType;
        ms = item.swingMs;
    }
    const float seconds = static_cast<float>(ms) * 0.001f;
    int32_t d = direction;
    // Mid passed in means the mouse decides. A mouse at rest gives Mid again.
    if (d == SwingDirection::Mid && combatServices != nullptr)
        d = MouseNow(*combatServices);
    c.direction = c.directionCopy = d;
    const int32_t animation = SwingAnimation(type, a, d);
    // A pose still looping is stopped before the swing is played.
    if (c.posePlaying) {
        c.posePlaying = false;
        StopCharacterLoops(player->id, true, 0, 1);
    }
    c.swingCancelled = false;
    c.currentHand = a;
    c.combatMotion = true;
    c.swingProgress = 0.0f;
    c.swingAnimation = animation;
    // An animation of length 0 plays at speed 1.0, and UpdateSwing then ends the swing on its next
    // call.
    c.swingSpeed = SwingSpeed(seconds, AgilityOf(*player), GetAnimationDuration(animation));
    PlayCharacterAnimationEx(player->id, animation, true, 0, false, c.swingSpeed, 0.1f, 0.1f, 0);
    if (combatServices != nullptr && combatServices->CombatArrows())
        combatServices->SetCombatArrow(static_cast<uint32_t>(d));
    return true;
}

// Accepts mode 1 alone. The mode that is sent comes from ChooseParry and may be 2. The combat
// state changes after the choice succeeds, so a false result leaves it as it was.
bool YorvuWorld::StartParry(int32_t mode, int32_t hand)
{
    if (player == nullptr || mode != 1)
        return false;
    YCombatState& c = player->combat;
    const int32_t b = hand == 1 ? 1 : 0;
    const HandItem item = HandItemOf(*player, b);
    // An empty slot becomes type 0, which ChooseParry refuses.
    const int32_t type = item.holds ? item.weaponType : 0;
    const int32_t d = combatServices != nullptr ? MouseNow(*combatServices) : SwingDirection::Mid;
    ParryChoice choice;
    if (!ChooseParry(type, b, d, choice))
        return false;
    if (choice.animation != PoleParryAnimation)
        c.combatMotion = true;
    c.parryHeld = true;
    c.parryAnimation = choice.animation;
    PlayCharacterAnimation(player->id, choice.animation, 0);
    // Without a socket the parry still plays locally and counts as started.
    if (HasRequestSocket()) {
        const ParryRequest request =
            MakeParryRequest(static_cast<uint32_t>(choice.mode), ParryDirectionCode(d), static_cast<uint32_t>(b));
        SendRequest(&request);
    }
    return true;
}

bool YorvuWorld::SendCombatPoseEnd() { return SendReleaseLoops(); }

// Advances a running swing by one frame and, at 100, ends it in one of four ways: the server's
// stop, nothing at all when cancelled or parrying, a bow shot, or an attack.
void YorvuWorld::UpdateSwing(float frameSeconds)
{
    if (player == nullptr)
        return;
    YCombatState& c = player->combat;
    if (c.swingState != 1)
        return;
    // The swing lasts as long as its animation played at the swing speed
    // (a time scale: each frame lasts that many times its length).
    const float length = GetAnimationDuration(c.swingAnimation) * c.swingSpeed;
    // A negative or non-finite frame time adds nothing, so it cannot spoil the progress.
    const float step = std::isfinite(frameSeconds) && frameSeconds > 0.0f ? frameSeconds : 0.0f;
    // A 0.5 s animation at speed 1.85 lasts 0.925 s, so a frame of 0.0185 s adds 2. A length that
    // is not positive and finite finishes the swing at once.
    c.swingProgress += length > 0.0f && std::isfinite(length) ? step / length * 100.0f : 100.0f;
    if (c.swingProgress < 100.0f)
        return;
    c.swingProgress = 100.0f;
    // Cleared before anything is sent, so the next frame returns early and the swing ends once.
    c.swingState = 0;
    c.combatMotion = false;
    // The stop goes before the cancel test and is used up here, so it does not carry over to the
    // next swing.
    if (c.stopRequested) {
        c.stopRequested = false;
        SendCombatPoseEnd();
        return;
    }
    if (c.swingCancelled || c.parryHeld)
        return;
    // The bow is looked for in hand 0, whichever hand swung.
    if (HandItemOf(*player, 0).weaponType == WeaponType::Bow)
        SendPlayerOffsetPosition();
    else
        SendAttack(c.currentHand);
}

// Finds the target the swing hits and reports the attack. The request goes out with target 0 as
// well, when no character qualifies.
void YorvuWorld::SendAttack(int32_t hand)
{
    if (player == nullptr)
        return;
    YCombatState& c = player->combat;
    const int32_t a = hand == 1 ? 1 : 0;
    c.turnLimit = TurnLimit;
    float reach = 0.5f * player->scale;
    const HandItem item = HandItemOf(*player, a);
    if (item.classId != 0)
        reach += item.reach;
    c.reach = c.baseReach = reach;

    uint32_t target = 0;
    float best = FLT_MAX;
    for (const YorvuCreature* character : characters) {
        // Characters that are unconscious or have a status flag set cannot become the target.
        if (character == nullptr || character->unconscious != 0 || character->statusFlag != 0)
            continue;
        const YVector3 v = player->position.Difference(character->position);
        float w = 0.0f;
        if (!ReachEllipse(v, reach, character->position.yaw, character->radiusX, character->radiusZ, w))
            continue;
        // A w of 1 is the edge of the reach and still counts. The smallest w wins; on a tie, such
        // as two characters at 0, the later one in the list does.
        if (w <= 1.0f && w <= best && FacesTarget(v, player->position.yaw)) {
            best = w;
            target = character->id;
        }
    }
    if (target != 0) {
        YPosition ahead, hit;
        // An object picked within the length ahead takes the hit: the target is dropped, but the
        // attack is still sent.
        if (player->PickObjectAhead(PickLength, ahead, hit))
            target = 0;
    }
    if (HasRequestSocket()) {
        const AttackRequest request = MakeAttackRequest(target, static_cast<uint32_t>(a), player->headPitch,
                                                        c.swingProgress, static_cast<uint32_t>(c.direction));
        SendRequest(&request);
    }
    // Clears the arrow that PlaySwingAnimation set, whether or not a request went out.
    if (combatServices != nullptr && combatServices->CombatArrows())
        combatServices->SetCombatArrow(5);
}

// The bow's counterpart of SendAttack: it sends where the shot starts and the view's pitch, and
// names no target.
void YorvuWorld::SendPlayerOffsetPosition()
{
    if (player == nullptr)
        return;
    YPosition origin;
    origin.sector = player->position.sector;
    origin.x = player->eyePoint.x;
    origin.y = player->eyePoint.y;
    origin.z = player->eyePoint.z;
    if (combatServices != nullptr && combatServices->CameraOffset()) {
        // A quarter turn from the yaw gives the sideways direction: yaw 0 moves the origin by 0.5
        // along x. fmod keeps the sign of its input, so a negative angle is brought back into one
        // turn.
        float side = std::fmod(player->position.yaw + HalfPi, TwoPi);
        if (side < 0.0f)
            side += TwoPi;
        origin.x += std::sin(side) * ShotSideOffset;
        origin.z += std::cos(side) * ShotSideOffset;
    }
    // The eye point and the side offset may lie past the sector's edge, so the position is
    // normalised before it is packed.
    NormalizePosition(origin.sector, origin.x, origin.z);
    player->combat.lastShotProgress = player->combat.swingProgress;
    const float viewPitch = combatServices != nullptr ? combatServices->ViewPitch() : 0.0f;
    const BowShotRequest request = MakeBowShotRequest(origin, viewPitch);
    SendRequest(&request);
}

// The player's combat input reaches the swings by its own names.
bool YorvuWorld::BeginAttack(int32_t hand) { return SwingWeapon(hand); }

// The phase is passed as StartParry's mode, so any value but 1 returns false.
bool YorvuWorld::StartAttackAnimation(int32_t phase, int32_t hand) { return StartParry(phase, hand); }
