// The use-action starters of message 112 (action -1), their completions
// and the dismantle check.
#include "actions/timed/action_requests.h"
#include "actions/timed/activity_codes.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/use_action_services.h"
#include "actions/timed/use/use_starter_rules.h"
#include "actions/timed/use/use_steps.h"
#include "core/alert_list.h"
#include "core/game_options.h"
#include "entities/animation/character.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cmath>

namespace {

bool HandHolds(const YorvuPlayer& player, int32_t slot)
{
    // A player without a model counts as holding nothing.
    return player.model != nullptr && player.model->attached[AttachedIndexOfSlot(slot)] != nullptr;
}

UseSituation UseSituationOf(const YorvuPlayer& player, float value)
{
    // Filled in full for every code, though each branch of the plan reads only the parts it needs.
    UseSituation s;
    s.swimming = player.swimming != 0;
    s.settled = player.model != nullptr && player.model->IsSettled();
    s.rightHandHolds = HandHolds(player, UseSteps::RightHandSlot);
    s.leftHandHolds = HandHolds(player, UseSteps::LeftHandSlot);
    s.value = value;
    s.logging = player.skills[ActivityCode::Logging].GetEffectiveValue();
    return s;
}

// The value matters only to eating, so the other starters leave it at 0. The player is passed by
// reference and must have been tested for null.
UseStarterPlan PlanFor(const YorvuPlayer& player, int32_t code, float value = 0.0f)
{
    return PlanUseStarter(code, UseSituationOf(player, value), UseSteps::L);
}

void PlayUsePlan(YorvuWorld& world, YorvuPlayer& player, const UseStarterPlan& plan)
{
    if (plan.play == UsePlay::Once) {
        world.PlayCharacterAnimation(player.id, plan.animation, plan.count);
    } else if (plan.play == UsePlay::Stance) {
        // PlayStanceAnimation takes no count, so the number goes through the player's field and
        // has to be set before the call.
        player.animationSequenceCount = plan.count;
        world.PlayStanceAnimation(player.id, plan.animation);
    }
}

// The common starter: the tool, the animation, then the record begun and
// timed, the posture and the player's use timer.
bool RunUsePlan(YorvuWorld& world, YorvuPlayer* player, const UseStarterPlan& plan)
{
    // An unknown code leaves here before the tool, the animation or the record is touched.
    if (player == nullptr || !plan.known)
        return false;
    // A negative entry leaves the hands as they are instead of emptying them, which
    // ShowToolBeltItem would do even for an invalid entry.
    if (plan.toolEntry >= 0)
        world.ShowToolBeltItem(plan.toolEntry);
    PlayUsePlan(world, *player, plan);
    player->actionRecord.Begin(PlayerActionRecord::UseKind, plan.recordCode, plan.recordValue, player->position);
    UseSteps::StartCountdown(*player, plan.duration, plan.posture);
    return true;
}

// A crop or tree check's refusal: the alert (and chat line), the interrupt.
bool RefuseUse(YorvuWorld& world, const YTextLong& text, bool toChat)
{
    // The result is false in every case, so a starter can return this call directly.
    world.ShowActionRefusal(text, toChat);
    world.InterruptAction();
    return false;
}

} // namespace

void YorvuWorld::ShowActionRefusal(const YTextLong& text, bool toChat)
{
    // The alert list and the console line are each optional and tested separately, so one still
    // works when the other is absent.
    if (alerts != nullptr)
        alerts->ShowAlert(text.c_str(), UseSteps::AlertMs, false);
    if (toChat && consoleLine != nullptr)
        consoleLine(text);
}

// Sends each use code to its starter. True does not prove that something began: 56 returns it with
// no creature selected, and 58 to 60 return it after an alert. Codes without a case fall through
// to the range tests below.
bool YorvuWorld::StartUseAction(int32_t code, int32_t id, float value)
{
    if (player == nullptr)
        return false;
    switch (code) {
    case 1:
    case 2: return StartPickUp(code);
    case 3:
    case 84:
    case 86: return StartDestroy(code);
    case 4:
    case 5:
    case 10:
    case 13:
    case 14:
    case 117: return StartHandleItem(code);
    case 6: return StartOpen();
    case 7:
    case 8: return StartPermissions();
    // Finishes at once: the done request goes out with no animation, record or countdown.
    case 9: SendActionDone(); return true;
    case 11: return StartEat(value);
    case 12: return StartDrink();
    case 15: return StartFill();
    case 16:
    case 90: return StartEmpty(code);
    case 17:
    case 18: return StartBarrel(code);
    case 48:
    case 49: return StartGut(code);
    case 51: return StartDissect();
    case 55: return StartTame();
    case 56:
        // The feed window follows the current selection and ignores the id argument, whereas code
        // 64 below uses the id and needs no selection.
        if (useActionServices != nullptr && selection != nullptr && selection->creature != nullptr)
            useActionServices->OpenPetFeedPanel(selection->creature->id);
        return true;
    case 58:
    case 59:
    case 60:
        if (alerts != nullptr)
            alerts->ShowAlert("This action is currently disabled.", UseSteps::AlertMs, false);
        return true;
    case 64:
        if (useActionServices != nullptr)
            useActionServices->OpenCreatureRenamePanel(static_cast<uint32_t>(id));
        return true;
    case 80:
    case 81:
    case 85: return StartChop(code);
    case 82: return StartChopFirewood();
    case 91: return StartSetFire();
    case 92: return StartExtinguish();
    case 110: return StartPlantTree(value);
    case 190: return StartTimedUse();
    case 200: return StartDrinkRiver();
    default: break;
    }
    // The switch has already returned for 48 and 49, so only 40 to 47 and 50 get here.
    if (code >= 40 && code <= 50)
        return StartSkin(code);
    if (code >= 111 && code <= 116)
        return StartAgriculture(code);
    return StartCraftingUse(code);
}

// This and the following one-line starters differ only in the code they plan. The null test must
// stay first, since PlanFor dereferences the player and && stops before it.
bool YorvuWorld::StartPickUp(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartDestroy(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartHandleItem(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
// The one starter in this group that passes a value on: the seconds become both the countdown and
// the basis of the repeat count.
bool YorvuWorld::StartEat(float seconds) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 11, seconds)); }
bool YorvuWorld::StartDrink() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 12)); }
bool YorvuWorld::StartFill() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 15)); }
bool YorvuWorld::StartEmpty(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartBarrel(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartSkin(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartGut(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartDissect() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 51)); }
bool YorvuWorld::StartTame() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 55)); }
bool YorvuWorld::StartFeedAnimal() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 57)); }
bool YorvuWorld::StartChop(int32_t code) { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code)); }
bool YorvuWorld::StartChopFirewood() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 82)); }
bool YorvuWorld::StartSetFire() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 91)); }
bool YorvuWorld::StartExtinguish() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 92)); }
bool YorvuWorld::StartTimedUse() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 190)); }
bool YorvuWorld::StartDrinkRiver() { return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, 200)); }
// Runs the plan with no checks of its own; StartAgriculture tests the trees and the soil before it
// calls this.
bool YorvuWorld::StartAgricultureAnimation(int32_t code)
{
    return player != nullptr && RunUsePlan(*this, player, PlanFor(*player, code));
}

// Codes 6 and 7, 8: the animation and request 147 at once; no record.
bool YorvuWorld::StartOpen()
{
    if (player == nullptr)
        return false;
    // The same animation pair as picking up, but chosen here because this code never goes through
    // a plan.
    PlayCharacterAnimation(player->id, player->swimming != 0 ? 3501 : 3001, 0);
    SendActionDone();
    return true;
}

bool YorvuWorld::StartPermissions()
{
    if (player == nullptr)
        return false;
    PlayCharacterAnimation(player->id, 3006, 0);
    SendActionDone();
    return true;
}

// Every code here needs distance from trees. Only 111 also needs plowed soil and a free spot; 112
// to 116 go straight on to the animation.
bool YorvuWorld::StartAgriculture(int32_t code)
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    if (UseSteps::TreeNearby(*this, p, UseSteps::TreeClearance, false))
        return RefuseUse(*this, "You are too close to a living tree.", false);
    if (code == 111) {
        // 4 is the value of PlowedDirtSurface, the surface SendPlowDone paints, so the two must
        // stay equal.
        if (p.groundSurface != static_cast<uint32_t>(4))
            return RefuseUse(*this, "You may only plant crops on plowed land.", false);
        char name[64] = {};
        int32_t id = 0;
        // The small radius of 0.5 asks only for the spot itself to be free, unlike tree planting,
        // which uses its whole reach.
        if (p.IsAreaBlocked(0.5f, name, &id))
            return RefuseUse(*this, UseSteps::InTheWayText(name, id, UseSteps::GameMasterFlag(*this)), true);
    }
    return StartAgricultureAnimation(code);
}

// Unlike RunUsePlan, this begins the record and the countdown before its tests, so each refusal
// interrupts an action that is already pending. The animation comes last and plays only if all the
// tests pass.
bool YorvuWorld::StartPlantTree(float clearance)
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    const UseStarterPlan plan = PlanFor(p, 110);
    p.actionRecord.Begin(PlayerActionRecord::UseKind, 110, 0, p.position);
    UseSteps::StartCountdown(p, plan.duration, plan.posture);
    // A clearance of 3 gives a reach of 8, and one that is not finite counts as 0 and gives 5. The
    // tree test and the area test share this reach.
    const float reach = (std::isfinite(clearance) ? clearance : 0.0f) + 5.0f;
    if (!IsPlantableSurface(static_cast<int32_t>(p.groundSurface)))
        return RefuseUse(*this, "You can't plant trees on this surface.", false);
    if (UseSteps::TreeNearby(*this, p, reach, true))
        return RefuseUse(*this, "You are too close to a living tree.", false);
    char name[64] = {};
    int32_t id = 0;
    if (p.IsAreaBlocked(reach, name, &id))
        return RefuseUse(*this, UseSteps::InTheWayText(name, id, true), true);
    PlayUsePlan(*this, p, plan);
    return true;
}

// The done request is sent even without a player; only stopping the animations needs one.
bool YorvuWorld::FinishEat()
{
    SendActionDone();
    if (player == nullptr)
        return true;
    // Without a model the set is 0 and the plain ids are stopped. Set 2 would turn 3062 into
    // 23062.
    const int32_t set = player->model != nullptr ? player->model->animationSet : 0;
    // Both eating animations are stopped, because the plan chose between them by whether the
    // player was settled at the start, and that choice is not looked up here.
    for (int32_t animation : {3062, 3101})
        StopCharacterAnimation(player->id, animation + 10000 * set);
    return true;
}

bool YorvuWorld::FinishButchering()
{
    SendActionDone();
    // With this option on and a creature still selected, a use request for that creature follows
    // the done request. If any of these is missing, the butchering simply ends.
    if (options != nullptr && options->actionMenuTop && selection != nullptr && selection->creature != nullptr) {
        const YorvuCreature& creature = *selection->creature;
        const UseRequest request = MakeUseRequest(creature.id, static_cast<uint32_t>(creature.classId), 0);
        SendRequest(&request);
    }
    RestoreHandItems();
    return true;
}

bool YorvuWorld::FinishToolWorkAction()
{
    // Here the hands are restored before the request is sent; butchering and dissecting send first
    // and restore afterwards.
    RestoreHandItems();
    SendActionDone();
    return true;
}

bool YorvuWorld::FinishDissect()
{
    SendActionDone();
    RestoreHandItems();
    return true;
}

// True means that nothing stands in the way, which includes having nothing selected. Only a found
// resting object gives false, with an alert and a chat line.
bool YorvuWorld::CanDismantleSelected()
{
    if (selection == nullptr || (selection->object == nullptr && selection->creature == nullptr))
        return true;
    YTextShort resting;
    const YObject* object = selection->object;
    // A selected object takes precedence: the creature is passed only when there is no object, so
    // the search gets one of the two and never both. The name it finds lands in resting and goes
    // into the message below.
    if (!FindRestingObject(object, object == nullptr ? selection->creature : nullptr, "Objects", resting))
        return true;
    YTextLong text("You must remove ");
    text.Append(resting.c_str());
    text.Append(" first.");
    ShowActionRefusal(text, true);
    return false;
}
