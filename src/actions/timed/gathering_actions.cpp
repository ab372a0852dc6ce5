// Fishing, foraging, scavenging and gathering (check, starter, completion),
// the hiding requests and values, the landing report and the spying
// starter.
#include "actions/timed/action_requests.h"
#include "actions/timed/player_action_record.h"
#include "core/alert_list.h"
#include "core/math/vector3.h"
#include "data/game_data.h"
#include "entities/animation/character.h"
#include "actions/timed/activity_codes.h"
#include "entities/player.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t WaterResource = 20;
// The hide value for a character that is not hiding. UpdateHiding and SendAction82Request compare
// against it, so it must never be altered by arithmetic.
constexpr int32_t NotHidden = -100;
constexpr int32_t HandlingActivity = 31;
constexpr float CastDistance = 5.0f;
constexpr int32_t AlertMs = 3000;
// The player's stat that lowers other characters' hide values.
constexpr int32_t PerceptionStat = 5;

float L(int32_t animation) { return GetAnimationDuration(animation); }

// The common end of every starter: the record's countdown, the activity
// code and the player's own use timer.
bool StartCountdown(YorvuPlayer& player, float seconds)
{
    // Zero, negative and non-finite lengths all become 0, which the record completes at its next
    // Advance. The record and the player's own timer get the same d.
    const float d = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    player.actionRecord.StartTimer(d);
    player.actionState = HandlingActivity;
    player.busy = 1;
    player.actionDuration = d;
    player.actionElapsed = 0.0f;
    return true;
}

int32_t FreeCarryPlaces(YorvuPlayer& player)
{
    // A player without items counts as having no room, so fishing, foraging and scavenging are
    // refused.
    return player.HasItems() ? player.Items().inventory.freeContainerSlots : 0;
}

// The gather table of the game data: the down animation of the gather
// stance, its loop count and the duration for a resource. The table is not
// loaded yet: every resource is unknown (animation 0, no loops, 0 s).
struct GatherAnimation {
    int32_t animation = 0;
    int32_t loops = 0;
    float duration = 0.0f;
};
GatherAnimation GetGatherAnimation(int32_t resource) { return GatherAnimation(); }

} // namespace

// Checks for room, then tests a point CastDistance ahead of the player in the direction faced.
// Only when both checks pass does it begin the record and send the request; the countdown itself
// starts later, in StartFishing.
bool YorvuWorld::BeginFishing()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    if (FreeCarryPlaces(p) < 1) {
        if (alerts != nullptr)
            alerts->ShowAlert("You don't have room to carry more.", AlertMs, false);
        return false;
    }
    YVector3 direction =
        DirectionFromAngles(YVector3(p.position.pitch, p.position.yaw, p.position.roll));
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero vector is left as it is, which keeps the division away from 0; the cast point is then
    // the player's own position.
    if (length > 0.0f)
        direction = YVector3(direction.x / length, direction.y / length, direction.z / length);
    YPosition cast = p.position;
    cast.x += direction.x * CastDistance;
    cast.y += direction.y * CastDistance;
    cast.z += direction.z * CastDistance;
    // The shifted x and z may lie across a sector border, so sector and coordinates are brought
    // into line before the terrain and water lookups use them.
    NormalizePosition(cast.sector, cast.x, cast.z);
    const float ground = GetTerrainHeight(cast);
    const float water = GetWaterLevel(cast.sector, cast.x, cast.z);
    // Equal heights pass: with water at 10, ground at 10 is accepted and ground at 10.5 is
    // refused.
    if (ground > water) {
        if (alerts != nullptr)
            alerts->ShowAlert("You must cast your line into water.", AlertMs, false);
        return false;
    }
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, ActivityCode::Fishing, 0, p.position);
    SendFishingCast();
    return true;
}

bool YorvuWorld::BeginForaging() { return BeginSearch(ActivityCode::Foraging, "You don't have room to carry more."); }

bool YorvuWorld::BeginScavenging() { return BeginSearch(ActivityCode::Scavenging, "You don't have room to carry more junk."); }

// The common check of foraging and scavenging, which differ only in skill code and refusal text.
// The record is begun only once there is room, so a refusal leaves an earlier record untouched.
bool YorvuWorld::BeginSearch(int32_t skill, const char* refusal)
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    if (FreeCarryPlaces(p) == 0) {
        if (alerts != nullptr)
            alerts->ShowAlert(refusal, AlertMs, false);
        return false;
    }
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, skill, 0, p.position);
    // The surface goes only into the record; the request carries 0 as its value.
    p.actionRecord.target = static_cast<int32_t>(p.groundSurface);
    SendActionRequest(1, skill, 0, 0.0f);
    return true;
}

bool YorvuWorld::BeginGathering(int32_t resource)
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    // A sitting or sleeping player is turned away without an alert.
    if (p.model != nullptr && p.model->IsSittingOrSleeping())
        return false;
    // Water has a request of its own and leaves before Begin, so the pending record stays as it
    // was.
    if (resource == WaterResource)
        return SendGatherTarget();
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, ActivityCode::Gathering, 0, p.position);
    // StartGathering and SendGatherDone both read the resource back from target, so it has to stay
    // there until the action completes.
    p.actionRecord.target = resource;
    SendGatherRequest(resource);
    return true;
}

// The first argument is 1 when the cast is requested and 0 when SendFishingDone reports its end;
// gathering and the searches follow the same pattern.
bool YorvuWorld::SendFishingCast() { return SendActionRequest(1, ActivityCode::Fishing, 0, 0.0f); }

bool YorvuWorld::SendGatherRequest(int32_t resource) { return SendActionRequest(1, ActivityCode::Gathering, resource, 0.0f); }

bool YorvuWorld::SendGatherTarget()
{
    const GatherWaterRequest request = MakeGatherWaterRequest();
    SendRequest(&request);
    return true;
}

// Empties both hands, plays the fishing stance and starts the countdown. SendFishingDone later
// fills the hands again from the inventory through RestoreHandItems.
bool YorvuWorld::StartFishing()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    for (int32_t slot : {33, 32}) {
        // The pointer is taken before the slot is cleared, and the object is deleted only when
        // ClearEquipmentSlot reports true. Without a model there is nothing to clear.
        YObject* held = p.model != nullptr ? p.model->attached[AttachedIndexOfSlot(slot)] : nullptr;
        if (p.model != nullptr && p.ClearEquipmentSlot(slot))
            delete held;
    }
    PlayStanceAnimation(p.id, 3072);
    p.animationSequenceCount = 1;
    // The countdown spans three animations, each counted once: lengths of 1, 4 and 1.5 s give 6.5
    // s.
    return StartCountdown(p, L(3073) + L(3072) + L(3074));
}

bool YorvuWorld::StartForaging()
{
    if (player == nullptr)
        return false;
    PlayStanceAnimation(player->id, 3011);
    player->animationSequenceCount = 1;
    // The third length comes from animation 3030, not from the number after 3012.
    return StartCountdown(*player, L(3012) + L(3011) + L(3030));
}

bool YorvuWorld::StartScavenging()
{
    if (player == nullptr)
        return false;
    PlayCharacterAnimation(player->id, 3008, 0);
    return StartCountdown(*player, L(3008));
}

bool YorvuWorld::StartGathering()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    const GatherAnimation gather = GetGatherAnimation(p.actionRecord.target);
    // This copy outlives the record, whose target is reset when AdvanceAction clears it.
    p.gatheredResource = p.actionRecord.target;
    PlayStanceAnimation(p.id, gather.animation);
    p.animationSequenceCount = gather.loops;
    return StartCountdown(p, gather.duration);
}

bool YorvuWorld::StartSpying()
{
    if (player == nullptr)
        return false;
    // The countdown lasts as long as the animation chosen here. AdvanceAction has no completion
    // case for spying, so no request goes out from there when it ends.
    const int32_t animation = player->swimming != 0 ? 3501 : 3001;
    PlayCharacterAnimation(player->id, animation, 0);
    return StartCountdown(*player, L(animation));
}

bool YorvuWorld::SendFishingDone()
{
    SendActionRequest(0, ActivityCode::Fishing, 0, 0.0f);
    RestoreHandItems();
    return true;
}

// The comma operator drops the result of the send: the completion reports true even when the
// request could not be sent. SendScavengingDone does the same.
bool YorvuWorld::SendForagingDone() { return SendActionRequest(0, ActivityCode::Foraging, 0, 0.0f), true; }

bool YorvuWorld::SendScavengingDone() { return SendActionRequest(0, ActivityCode::Scavenging, 0, 0.0f), true; }

bool YorvuWorld::SendGatherDone()
{
    if (player == nullptr)
        return false;
    // Read while the record is still filled; AdvanceAction clears it only after this call returns.
    const int32_t resource = player->actionRecord.target;
    SendActionRequest(0, ActivityCode::Gathering, resource, 0.0f);
    // Resource 25 raises the refresh mark, 27 does not.
    if (resource == 4 || resource == 18 || (resource >= 24 && resource <= 26) || resource == 28)
        gatherRefresh = 1;
    return true;
}

bool YorvuWorld::SendAction82Request()
{
    // Nothing is sent for a player who is not hiding.
    if (player == nullptr || player->busyId == NotHidden)
        return false;
    SendActionRequest(0, ActivityCode::Hiding, 0, 0.0f);
    return true;
}

// For the local player the value is stored as it came; for another character it is lowered by the
// player's perception and turned into an opacity. The result is true only when the local player's
// value was taken, so false does not mean that nothing changed.
bool YorvuWorld::UpdateHiding(uint32_t id, int32_t value)
{
    if (player != nullptr && id == player->id) {
        YorvuPlayer& p = *player;
        // A seated or mounted player keeps the old value, even when the new one is NotHidden.
        if ((p.model != nullptr && p.model->IsSittingOrSleeping()) || p.mountId != 0)
            return false;
        p.busyId = value;
        if (value != NotHidden) {
            p.combatMode = 0;
            // Going into hiding ends the running timed action, its timers and any emote.
            InterruptAction();
        }
        return true;
    }
    YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    int32_t v = value;
    if (v != NotHidden && player != nullptr) {
        const float perception = player->stats[PerceptionStat].current;
        // Perception 60 takes 4 off the value (60 x 0.4 - 20), while perception 30 adds 8.
        // NotHidden skips this step so that it stays recognisable.
        v -= static_cast<int32_t>(perception * 0.4f - 20.0f);
    }
    character->busyId = v;
    // A value below 1, NotHidden included, draws the character fully. 5 gives an opacity of 0.6,
    // and from 10 on it stays at 0.2.
    character->drawOpacity = v < 1 ? 1.0f : std::clamp(1.0f - 0.08f * static_cast<float>(v), 0.2f, 1.0f);
    return false;
}

void YorvuWorld::SendPlayerReport83(float drop, int32_t state)
{
    // A drop that is NaN or infinite is sent as 0.
    SendActionRequest(0, ActivityCode::Jumping, state, std::isfinite(drop) ? drop : 0.0f);
}
