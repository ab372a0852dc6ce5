// The local player's timed action on the world: the start on the server's
// message 112, the per-frame advance and its completions, and the
// interrupt (message 113 and the local callers).
#include "actions/timed/action_requests.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/use_starter_rules.h"
#include "entities/animation/character.h"
#include "entities/character_appearance.h"
#include "actions/timed/activity_codes.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cmath>

namespace {

// The two slot numbers serve twice: AttachedIndexOfSlot turns them into an index on the model, and
// RestoreHandItems uses them directly as indexes into the inventory's items.
constexpr int32_t LeftHandSlot = 32;
constexpr int32_t RightHandSlot = 33;

bool IsOneOf(int32_t code, std::initializer_list<int32_t> codes)
{
    for (int32_t c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// The hand objects of the model shown again (a tool-showing starter hides
// them).
void ShowHandObjects(YorvuPlayer& player)
{
    if (player.model == nullptr)
        return;
    for (int32_t slot : {LeftHandSlot, RightHandSlot}) {
        if (YObject* held = player.model->attached[AttachedIndexOfSlot(slot)])
            held->visible = 1;
    }
}

} // namespace

bool YorvuWorld::SendActionDone()
{
    const ActionHeaderRequest request = MakeActionDoneRequest();
    return SendRequest(&request);
}

bool YorvuWorld::SendActionRequest(uint8_t flag, int32_t action, int32_t value, float extra)
{
    const ActionRequest request = MakeActionRequestF(flag, action, value, extra);
    return SendRequest(&request);
}

// Sends the same request whatever useCode is. AdvanceAction clears the record once more
// afterwards, which changes nothing.
bool YorvuWorld::FinishAgricultureAction(int32_t useCode)
{
    SendActionDone();
    if (player != nullptr)
        player->actionRecord.Clear();
    return true;
}

// Rebuilds both hands from the inventory: the objects on the model are removed first, then new
// ones are created for the slots that hold an item. It fails only without a player or a model.
bool YorvuWorld::RestoreHandItems()
{
    if (player == nullptr || player->model == nullptr)
        return false;
    YorvuPlayer& p = *player;
    for (int32_t slot : {RightHandSlot, LeftHandSlot}) {
        // The pointer must be read before the slot is cleared, as it is needed for the delete.
        YObject* held = p.model->attached[AttachedIndexOfSlot(slot)];
        if (p.ClearEquipmentSlot(slot))
            delete held;
    }
    // Without items the hands stay empty, and that still counts as success.
    if (!p.HasItems())
        return true;
    const bool female = p.appearance.values[AppearanceGender] == 1;
    for (int32_t slot : {RightHandSlot, LeftHandSlot}) {
        const ItemRecord& item = p.Items().inventory.items[slot];
        if (item.itemId == 0)
            continue;
        YObject* object = CreateObject(item.classId, static_cast<uint32_t>(item.itemId), slot, 0, female);
        // When no object could be created the hand stays empty, and the loop goes on to the other
        // one.
        if (object != nullptr)
            p.SetEquipmentSlot(object, slot);
    }
    return true;
}

void YorvuWorld::RefreshHandItems() { RestoreHandItems(); }

// Dispatches a start to the starter of its action. Most starters set the countdown that
// AdvanceAction then runs; hiding has none and takes effect at once. Code -1 stands for a use
// action, which is told apart further by useCode.
bool YorvuWorld::StartAction(int32_t action, int32_t useCode, int32_t id, float value)
{
    if (player == nullptr)
        return false;
    // A horizontal move of more than 0.0001 since Begin cancels the action instead of starting it.
    // An inactive record never counts as moved, so a start without a pending record passes this
    // check.
    if (player->actionRecord.HasMoved(player->position)) {
        player->CancelPendingAction();
        return false;
    }
    switch (action) {
    case ActivityCode::Fishing: return StartFishing();
    case ActivityCode::Foraging: return StartForaging();
    case ActivityCode::Scavenging: return StartScavenging();
    case ActivityCode::Gathering: return StartGathering();
    case ActivityCode::Spying: return StartSpying();
    case ActivityCode::Farming: return StartPlowing();
    case ActivityCode::Logging: return StartFelling();
    case ActivityCode::Terraforming: return StartTerraforming();
    // The value arrives as a float. One that is not finite cannot be cast to an integer, so it
    // becomes -100, the value for not hiding.
    case ActivityCode::Hiding: return UpdateHiding(static_cast<uint32_t>(id), std::isfinite(value) ? static_cast<int32_t>(value) : -100);
    case -1: return StartUseAction(useCode, id, value);
    default: return false;
    }
}

// Takes the pending action one frame further: repeats a confirmed request, runs the countdown and,
// when it is over, calls the completion that fits the record's kind and code. It returns true only
// in the call that completes the action.
bool YorvuWorld::AdvanceAction(float dt)
{
    if (player == nullptr)
        return false;
    PlayerActionRecord& record = player->actionRecord;
    if (record.active == 0)
        return false;
    // A NaN, infinite or negative frame time counts as 0, and a long frame adds at most
    // MaxActionFrameSeconds to the countdown.
    const float seconds = std::isfinite(dt) ? std::fmin(std::fmax(dt, 0.0f), MaxActionFrameSeconds) : 0.0f;
    if (record.stage == PlayerActionRecord::Confirmed && record.kind == PlayerActionRecord::SkillKind) {
        // The server may wait for the repeated request; it goes out at once
        // and then at most every ActionResendSeconds of frame time.
        record.resendWait -= seconds;
        // Begin sets resendWait to 0, so the first pass at stage Confirmed already meets this
        // test. Other skills only count the wait down and send nothing.
        if (record.resendWait <= 0.0f && (record.action == ActivityCode::Logging || record.action == ActivityCode::Terraforming)) {
            record.resendWait = ActionResendSeconds;
            if (record.action == ActivityCode::Logging)
                SendLoggingProgress();
            else
                SendTerraformProgress();
        }
    }
    // The order of the tests matters: Advance adds time to the record, so it may run only at stage
    // Timing. A duration of 0 completes on the first pass.
    if (record.stage != PlayerActionRecord::Timing || !record.Advance(seconds))
        return false;

    // A copy, because a completion such as FinishAgricultureAction clears the record this code
    // comes from.
    const int32_t code = record.action;
    // The completions run while the record is still filled, since SendGatherDone reads target from
    // it. The Clear below therefore has to stay behind them.
    if (record.kind == PlayerActionRecord::SkillKind) {
        switch (code) {
        case ActivityCode::Farming: SendPlowDone(); break;
        case ActivityCode::Fishing: SendFishingDone(); break;
        case ActivityCode::Foraging: SendForagingDone(); break;
        case ActivityCode::Scavenging: SendScavengingDone(); break;
        case ActivityCode::Logging: SendLoggingDone(); break;
        case ActivityCode::Terraforming: SendTerraformDone(); break;
        case ActivityCode::Gathering: SendGatherDone(); break;
        default: break;
        }
    } else if (record.kind == PlayerActionRecord::UseKind) {
        switch (UseCompletionOf(code)) {
        case UseCompletion::ActionDone: SendActionDone(); break;
        case UseCompletion::Eat: FinishEat(); break;
        case UseCompletion::Agriculture: FinishAgricultureAction(code); break;
        case UseCompletion::Butchering: FinishButchering(); break;
        case UseCompletion::Dissect: FinishDissect(); break;
        case UseCompletion::ToolWork: FinishToolWorkAction(); break;
        case UseCompletion::None:
            // Of the use codes with no completion of their own, only these go on to FinishUseStep;
            // for the others the record is just cleared.
            if (IsOneOf(code, {70, 100, 122, 123, 124, 125, 127, 130, 131}))
                FinishUseStep(code);
            break;
        }
    }
    ShowHandObjects(*player);
    player->actionRecord.Clear();
    return true;
}

// Resets the player's action and emote timers, cancels the pending action, shows the hand objects
// again and gets a seated or resting player up. The result is true on both paths, also without a
// player.
bool YorvuWorld::InterruptAction()
{
    if (player == nullptr)
        return true;
    YorvuPlayer& p = *player;
    p.busy = 0;
    p.actionDuration = 0.0f;
    p.actionElapsed = 0.0f;
    p.actionAnimationPercent = 0;
    // A playing emote ends with the action: another may start.
    p.emote = 0;
    p.emoteDuration = 0.0f;
    p.emoteElapsed = 0.0f;
    p.CancelPendingAction();
    ShowHandObjects(p);
    p.ClearUseTarget();
    // Seated (sitting animations 3032, 3076) or resting (3035): stand up.
    const int32_t mode = p.actionState % 10 == 0 ? p.actionState - (p.swimming != 0 ? 10 : 0) : -1;
    // mode is the state without the 10 that swimming adds: a swimmer's 50 becomes 40 and 60
    // becomes 50. A state that is not a multiple of 10, such as 31, gives -1 and is left alone
    // here.
    if (mode == 40 || mode == 50) {
        if (p.model != nullptr) {
            for (int32_t animation : {3032, 3076, 3035}) {
                // Repeats until StopAnimation reports false, so an animation running more than
                // once is stopped completely.
                while (p.model->StopAnimation(animation)) {
                }
            }
        }
        // Back to the base state, which is 10 in water and 0 on land.
        p.actionState = p.swimming != 0 ? 10 : 0;
        p.eventState = 0;
    }
    return true;
}
