// The player's state tests, creator adjusters and small operations.
#include "entities/player.h"

#include "core/alert_list.h"
#include "core/math/numeric.h"
#include "entities/player/player_reports.h"
#include "net/socket.h"

#include <algorithm>
#include <cmath>

namespace {

// In the tests below condition 62 stops combat, clicks, uses, actions and emotes alike, while 61
// stops combat alone.
constexpr int32_t ImmobilisedCondition = 62;
constexpr int32_t CombatBlockedCondition = 61;

// Appearance values of the creator: height (cm), weight (kg), skin tone and
// melanin (floats).
constexpr int32_t HeightValue = 16;
constexpr int32_t WeightValue = 17;
constexpr int32_t SkinToneValue = 19;
constexpr int32_t MelaninValue = 20;

} // namespace

bool YorvuPlayer::IsMoveKeyActive() const
{
    return sprinting != 0 || requests.sprint != 0 || requests.forward != 0 || requests.backward != 0 ||
           requests.strafeLeft != 0 || requests.strafeRight != 0 || requests.autoMove != 0;
}

// An unconscious or immobilised player is refused silently, and that test comes first, so the
// alert is asked for only when condition 61 is the reason. It is asked for again on each such
// call, so this is not a pure query.
bool YorvuPlayer::IsCombatBlocked()
{
    if (unconscious != 0 || HasCondition(ImmobilisedCondition))
        return true;
    if (HasCondition(CombatBlockedCondition)) {
        if (links.alerts != nullptr)
            links.alerts->ShowAlert("Combat Blocked!", 3000, false);
        return true;
    }
    return model != nullptr && model->IsSittingOrSleeping();
}

// Only sleeping blocks a click; a sitting player may still click, whereas IsBusyForEmote refuses
// both.
bool YorvuPlayer::IsBusyForClick() const
{
    return unconscious != 0 || IsMoveKeyActive() || busy != 0 || HasCondition(ImmobilisedCondition) ||
           movementState != 0 || (model != nullptr && model->IsSleeping());
}

bool YorvuPlayer::IsBusyForUse() const { return IsBusyForClick() || actionRecord.active != 0; }

// The strictest of the busy tests: busyId must hold -100, its idle value here, and swimming,
// combat mode and towing refuse as well. The model's sitting or sleeping is not looked at.
bool YorvuPlayer::IsBusyForAction() const
{
    return unconscious != 0 || IsMoveKeyActive() || busyId != -100 || busy != 0 ||
           HasCondition(ImmobilisedCondition) || movementState != 0 || swimming != 0 || combatMode != 0 || towing;
}

bool YorvuPlayer::IsBusyForEmote() const
{
    return busy != 0 || HasCondition(ImmobilisedCondition) || unconscious != 0 || swimming != 0 ||
           movementState != 0 || (model != nullptr && model->IsSittingOrSleeping());
}

// Emotes need wantedAnimation 1, the value Reset gives, and no mount.
bool YorvuPlayer::CannotEmoteHere() const
{
    if (wantedAnimation != 1 || swimming != 0 || movementState != 0 || towing)
        return true;
    return mountId != 0;
}

// Gives 0 for missing items, a slot outside the inventory or an empty slot. A negative equipment
// slot is raised to 0 too, so LargerHandSlotType can compare the two hands without a special case.
int32_t YorvuPlayer::HandSlotType(int32_t slot) const
{
    if (!HasItems() || slot < 0 || slot >= InventoryRecord::SlotCount)
        return 0;
    const ItemRecord& item = m_items->inventory.items[slot];
    return item.itemId != 0 ? std::max(0, item.GetEquipmentSlot()) : 0;
}

int32_t YorvuPlayer::LargerHandSlotType() const
{
    return std::max(HandSlotType(HandSlotA), HandSlotType(HandSlotB));
}

// Looks at item ids only, so an item whose HandSlotType is 0 still counts as held.
bool YorvuPlayer::HoldsHandItem() const
{
    if (!HasItems())
        return false;
    return m_items->inventory.items[HandSlotA].itemId != 0 || m_items->inventory.items[HandSlotB].itemId != 0;
}

// Depends on birthMonth, so it has to run again after a change of month as well as of day: day 31
// becomes 30 when the month turns to 4. February stops at 28 because no year is considered.
void YorvuPlayer::ClampBirthDay()
{
    if (birthDay < 1)
        birthDay = 1;
    if (birthMonth == 2) {
        birthDay = std::min(birthDay, 28);
    } else if (birthMonth == 4 || birthMonth == 6 || birthMonth == 9 || birthMonth == 11) {
        birthDay = std::min(birthDay, 30);
    } else if (birthDay >= 32) {
        birthDay = 31;
    }
}

// Weight in kilograms over the square of the height in metres: 81 kg at 180 cm gives 81 / 3.24 =
// 25. A height of zero or less gives 0 and avoids the division.
float YorvuPlayer::BodyMassValue() const
{
    const float h = static_cast<float>(appearance.values[HeightValue]) * 0.01f;
    if (!(h > 0.0f))
        return 0.0f;
    return static_cast<float>(appearance.values[WeightValue]) / (h * h);
}

namespace {

// The weight that keeps the body-mass value within 16 to 32 at the height;
// the scale follows the height.
void ClampWeightToHeight(YorvuPlayer& player, float bodyMass)
{
    const float h = static_cast<float>(player.appearance.values[HeightValue]) * 0.01f;
    // The cast drops the fraction: at 180 cm the lower limit of 51.84 becomes 51 kg. At 200 cm a
    // weight of 50 kg has the value 12.5 and is raised to 64.
    if (bodyMass < 16.0f)
        player.appearance.values[WeightValue] = static_cast<int32_t>(h * h * 16.0f);
    else if (bodyMass > 32.0f)
        player.appearance.values[WeightValue] = static_cast<int32_t>(h * h * 32.0f);
    player.scale = h;
}

} // namespace

// The new height is stored before BodyMassValue runs, so the old weight is judged against it.
// Going from 160 to 150 cm with 80 kg raises the value from 31.25 to about 35.6, and the weight
// drops to 72.
void YorvuPlayer::AdjustHeight(int32_t delta)
{
    int32_t& height = appearance.values[HeightValue];
    height = std::clamp(height + delta, 140, 200);
    ClampWeightToHeight(*this, BodyMassValue());
}

// The weight has no fixed range of its own; the limits come from the current height.
void YorvuPlayer::AdjustWeight(int32_t delta)
{
    appearance.values[WeightValue] += delta;
    ClampWeightToHeight(*this, BodyMassValue());
}

void YorvuPlayer::AdjustSkinTone(int32_t delta)
{
    appearance.SetFloat(SkinToneValue,
                        std::clamp(appearance.Float(SkinToneValue) + static_cast<float>(delta), 0.0f, 30.0f));
}

void YorvuPlayer::AdjustMelanin(int32_t delta)
{
    appearance.SetFloat(MelaninValue,
                        std::clamp(appearance.Float(MelaninValue) + static_cast<float>(delta), 25.0f, 90.0f));
}

void YorvuPlayer::SetTerritory(const char* territoryName, const char* tribeName, uint32_t danger,
                               uint32_t warning, uint32_t relation)
{
    territory.name = territoryName;
    territory.tribeName = tribeName;
    territory.danger = danger;
    territory.warning = warning;
    territory.relation = relation;
}

void YorvuPlayer::CancelPendingAction()
{
    if (actionRecord.active != 0) {
        // The model's animation id joins the set and the action: set 2 with animation 35 gives
        // 20035. Nothing is stopped when the start animation is also the current one.
        if (actionStartAnimation != currentActionAnimation && model != nullptr)
            model->StopAnimation(model->animationSet * 10000 + actionStartAnimation);
        if (links.socket != nullptr) {
            // Left uninitialised on purpose of size: the 12-byte header is the whole message, so
            // the assignment below fills every byte.
            HeaderOnlyRequest request;
            request.header = MakeMessageHeader(CancelActionRequestId, sizeof request);
            links.socket->Send(&request);
        }
        if (links.services != nullptr)
            links.services->RefreshHandItems();
    }
    // Runs even when no action was active, so the record is cleared on either path.
    actionRecord.Clear();
}

void YorvuPlayer::AdvanceUseTimer(float dt)
{
    // A duration of zero or less means no timer is running; the completion branch below sets it to
    // zero, so later calls stop here.
    if (!(actionDuration > 0.0f))
        return;
    actionElapsed += dt;
    if (actionElapsed >= actionDuration) {
        busy = 0;
        actionElapsed = 0.0f;
        actionDuration = 0.0f;
        actionAnimationPercent = 0;
        return;
    }
    // Counts down from 100: 1 s into a 4 s action leaves 75.
    actionAnimationPercent = std::max(0, 100 - static_cast<int32_t>(actionElapsed / actionDuration * 100.0f));
}

// Moving wins over the animation modes, so 40 and 50 appear only while no move request is set and
// the player is not sprinting.
void YorvuPlayer::UpdateMoveMode()
{
    if (requests.forward != 0 || requests.backward != 0 || requests.strafeLeft != 0 ||
        requests.strafeRight != 0 || sprinting != 0) {
        // Sprinting outranks running, and running outranks walking: 3, 2, 1.
        actionState = sprinting != 0 ? 3 : (running != 0 ? 2 : 1);
        eventState = 0;
    } else if (model != nullptr && (model->IsAnimationPlaying(3032) || model->IsAnimationPlaying(3076))) {
        actionState = 40;
    } else if (model != nullptr && model->IsAnimationPlaying(3035)) {
        actionState = 50;
    } else {
        actionState = 0;
    }
    if (swimming != 0) {
        // Every branch above assigns actionState afresh, so the 10 cannot pile up from call to
        // call. Sprinting in water gives 13, resting in it 10.
        actionState += 10;
        movementState = 0;
    }
}

void YorvuPlayer::ClearAnimationFlags()
{
    if (model != nullptr)
        model->ReleaseSlotHolds();
}

// Returns the player to starting values. Items are touched only if present, and then only the open
// container ids; the inventory and the appearance values stay as they are.
void YorvuPlayer::Reset()
{
    deathMarker.reset();
    wantedAnimation = 1;
    actionStartAnimation = 0;
    if (HasItems()) {
        Items().externalContainerId = 0;
        Items().lootContainerId = 0;
        Items().siteContainerId = 0;
    }
    characterValue = 0;
    statPoints = 100;
    std::fill(std::begin(creatorChoices), std::end(creatorChoices), 0);
    attack.lastAttackMs[0] = 0;
    attack.lastAttackMs[1] = 0;
    startLocationIndex = 0;
    actionAnimationPercent = 0;
    reviveSeconds = 0;
}
