// The construction command's checks, the starters of the construction use
// codes and their completions.
#include "actions/timed/crafting/crafting_requests.h"
#include "actions/timed/crafting/crafting_services.h"
#include "actions/timed/crafting/placement_rules.h"
#include "actions/timed/crafting/step_countdown.h"
#include "actions/timed/crafting/step_refusals.h"
#include "core/game_options.h"
#include "core/math/angles.h"
#include "data/game_data.h"
#include "entities/construction/reseat_rules.h"
#include "entities/player.h"
#include "world/placement/placement_checker.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cmath>

namespace {

constexpr int32_t CancelProjectAnimation = 3087;
constexpr int32_t MoveProjectAnimation = 3086;
constexpr int32_t BuildAnimation = 3091;

// The animation of a construction code's countdown; 0 for a code without
// one (its countdown is 0 s).
int32_t ConstructionAnimation(int32_t code)
{
    switch (code) {
    case 122:
    case 130: return CancelProjectAnimation;
    case 124: return MoveProjectAnimation;
    case 127: return BuildAnimation;
    default: return 0;
    }
}

// The Architecture limit of the player's skill.
float HeightLimitOf(const YorvuPlayer& player)
{
    return ConstructionHeightLimit(player.skills[ArchitectureSkill].GetEffectiveValue());
}

// The list refresh every construction completion ends with.
void RefreshConstructionList(YorvuPlayer& player)
{
    player.crafting.listRow = -1;
    player.crafting.listRefresh = true;
}

} // namespace

bool YorvuWorld::GetPlacementAhead(float distance, float angleStep, YPosition& placement)
{
    if (player == nullptr)
        return false;
    // The copy brings the player's height and yaw along, so the placement starts out level with
    // the player and facing the same way.
    placement = player->position;
    // Yaw 0 points along +z: a distance of 3 then adds 3 to z and nothing to x.
    placement.x += std::sin(placement.yaw) * distance;
    placement.z += std::cos(placement.yaw) * distance;
    NormalizePosition(placement.sector, placement.x, placement.z);
    // Rounding comes last, so the distance is laid out along the player's exact heading and only
    // the result is snapped to angleStep.
    RoundPlacement(placement, angleStep);
    return true;
}

// True means that the site is free; on false the caller shows name, id and where in its refusal.
bool YorvuWorld::FindPlacementBlocker(int32_t classId, const YPosition& placement, const char* defaultName,
                                      char name[64], int32_t& id, YPosition& where)
{
    // Filled in before the check, so the name holds readable text even if the checker doesn't set
    // one.
    TextCopy(name, 64, defaultName);
    PlacementChecker checker(this);
    return checker.CheckConstructionSite(classId, placement, name, id, where);
}

int32_t YorvuWorld::ReseatGroupObjects(int32_t objectId, bool checking)
{
    // The flag is turned round on the way: checking true reaches ReseatObject as false.
    return ReseatObject(static_cast<uint32_t>(objectId), !checking);
}

int32_t YorvuWorld::CheckSiteLocation(int32_t siteId, YPosition& where)
{
    const YObject* site = FindServerObject(static_cast<uint32_t>(siteId), true);
    // A site that can't be found counts as an invalid location, and where is then left unset, so
    // callers must test the result before using it.
    if (site == nullptr || site->id == 0)
        return PlacementInvalid;
    where = *site;
    return site->placementState;
}

bool YorvuWorld::CompleteConstruction(int32_t code)
{
    // The running action is interrupted before any check, so it ends even when the construction is
    // then refused.
    InterruptAction();
    if (player == nullptr)
        return false;
    YCraftingState& c = player->crafting;
    const bool showIds = options != nullptr && options->gmMode;
    if (code == PlaceProjectCode) {
        if (c.scheme.id == 0)
            return false;
        YPosition p;
        if (!GetPlacementAhead(c.placementDistance, HalfPi, p))
            return false;
        char name[64];
        int32_t blockerId = 0;
        YPosition blocker;
        if (!FindPlacementBlocker(c.scheme.value12, p, "Something", name, blockerId, blocker)) {
            ShowStepRefusal(*this, BlockerRefusal(name, showIds, blockerId, blocker).c_str(), true);
            return false;
        }
        const float limit = HeightLimitOf(*player);
        // The limit counts from the ground at the placement and is itself still allowed: with
        // ground at 10 and a limit of 4, a height of 14 passes and 14.5 is refused.
        if (p.y > GetHeightLocked(p) + limit) {
            ShowStepRefusal(*this, HeightRefusal("Unable to place construction beyond ", limit).c_str(), true);
            return false;
        }
        // Stored only after all checks have passed and before the start, which builds its request
        // from this field.
        c.placement = p;
        StartConstructionAction(PlaceProjectCode);
        return true;
    }
    if (code == BuildSiteCode) {
        if (c.siteObjectId == 0)
            return false;
        // Reseating comes before the location check, so the state and height judged below are read
        // after it.
        ReseatGroupObjects(c.siteObjectId, false);
        YPosition s;
        const int32_t location = CheckSiteLocation(c.siteObjectId, s);
        if (location == PlacementInvalid) {
            ShowStepRefusal(*this, "Unable to complete building: Invalid location!", true);
            return false;
        }
        if (location == PlacementPending) {
            ShowStepRefusal(*this, "Unable to complete building: Construction beneath must be completed first!", true);
            return false;
        }
        const float limit = HeightLimitOf(*player);
        if (s.y > GetHeightLocked(s) + limit) {
            ShowStepRefusal(*this, HeightRefusal("Unable to complete building beyond ", limit).c_str(), true);
            return false;
        }
        // The start's own result isn't passed on: true here means that the location and height
        // checks passed, even if the start then refuses a scheme the player doesn't know.
        StartConstructionAction(BuildSiteCode);
        return true;
    }
    // The remaining codes have no site or height to check and go straight to their start.
    StartConstructionAction(code);
    return true;
}

// Code 121 sends its request at once and 126 only closes the site window, both without a
// countdown. The other codes begin a countdown, and their effect follows in
// FinishConstructionAction.
bool YorvuWorld::StartConstructionAction(int32_t code)
{
    if (player == nullptr)
        return false;
    YCraftingState& c = player->crafting;
    if (code == PlaceProjectCode) {
        if (c.scheme.id == 0)
            return false;
        // The placement is the one CompleteConstruction stored last; it isn't checked again here.
        const ConstructRequest request = MakePlaceProjectRequest(c.scheme.id, c.placement);
        SendRequest(&request);
        return true;
    }
    if (code == 126) {
        if (craftingServices != nullptr)
            craftingServices->CloseConstructSite();
        return true;
    }
    if (code == BuildSiteCode && !player->KnowsConstructionScheme()) {
        ShowStepRefusal(*this, "You can't complete this construction.", false);
        return false;
    }
    return BeginStepCountdown(*this, code, ConstructionAnimation(code));
}

bool YorvuWorld::FinishConstructionAction(int32_t code)
{
    // With no player there is nothing left to finish, so the code counts as handled.
    if (player == nullptr)
        return true;
    YCraftingState& c = player->crafting;
    if (code == 122) {
        if (craftingServices != nullptr)
            craftingServices->CloseConstructSiteIfEmpty();
        SendActionDone();
    } else if (code == BuildSiteCode) {
        // Built before the window is closed, so the request carries the site id and materials as
        // they stood when the countdown ended.
        const ConstructRequest request = MakeBuildSiteRequest(c.siteObjectId, c.siteMaterials);
        if (craftingServices != nullptr)
            craftingServices->CloseConstructSite();
        SendRequest(&request);
    }
    // Codes without a branch above do nothing at their end but this refresh.
    RefreshConstructionList(*player);
    return true;
}
