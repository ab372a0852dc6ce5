// Reshaping or resurfacing the ground under the player: the check, the
// starter and the completion of the seven terraform modes.
#include "actions/timed/activity_codes.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/ground_rules.h"
#include "actions/timed/use/plow_checks.h"
#include "actions/timed/use/use_steps.h"
#include "entities/player.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"

#include <algorithm>

namespace {

constexpr float TerraformScanHalfWidth = 2.0f;
constexpr float TerraformBlockRadius = 2.0f;

// Shows the refusal first and the blocking surface second, and returns false so that the check can
// return this call directly.
bool RefuseTerraformWithSurface(YorvuWorld& world, const char* text, int32_t surface)
{
    world.ShowActionRefusal(text, false);
    UseSteps::ShowBlockingSurface(world, surface, false);
    return false;
}

} // namespace

// Tests run in order and the first failure shows its alert. Unlike in BeginPlowing, no refusal
// here calls InterruptAction, and the record is not begun until everything has passed.
bool YorvuWorld::BeginTerraforming(int32_t mode)
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    if (p.groundSurface == OffTerrainSurface) {
        ShowActionRefusal("You must be standing on the ground!", false);
        return false;
    }
    int32_t surface = 0;
    // Scan kind 0 applies to every mode; kind 1 below is for Clear and Road, and kind 2 for Clear
    // alone.
    if (!p.ScanSurfaceArea(TerraformScanHalfWidth, 0, &surface))
        return RefuseTerraformWithSurface(*this, "You can't change this terrain.", surface);
    if (!PassesSpillTest(*this, p))
        return false;
    // The mode is tested first, so the reshaping modes never run this scan and may work on
    // surfaces it would reject.
    if ((mode == TerraformMode::Clear || mode == TerraformMode::Road) && !p.ScanSurfaceArea(TerraformScanHalfWidth, 1, &surface))
        return RefuseTerraformWithSurface(*this, "You can't change this surface.", surface);
    if (mode == TerraformMode::Clear && !p.ScanSurfaceArea(TerraformScanHalfWidth, 2, &surface)) {
        ShowActionRefusal("This surface is already clear.", false);
        return false;
    }
    if (UseSteps::TreeNearby(*this, p, TerraformBlockRadius, false)) {
        ShowActionRefusal("You are too close to a living tree.", false);
        return false;
    }
    char name[64] = {};
    int32_t id = 0;
    if (p.IsTerrainEditBlocked(TerraformBlockRadius, name, &id)) {
        ShowActionRefusal(UseSteps::InTheWayText(name, id, UseSteps::GameMasterFlag(*this)), true);
        return false;
    }
    // Only Raise and Lower are held to the height limit here, because TerraformAtItsLimit returns
    // false for the other modes.
    if (mode == TerraformMode::Raise || mode == TerraformMode::Lower) {
        const TerraformSettings settings = TerraformSettingsOf(p);
        int32_t x0 = 0, z0 = 0;
        GetBrushOrigin(p.position.x, p.position.z, settings.brushSize, x0, z0);
        // The same clamp as in ApplyTerraformBrush, so the average is taken over a square of the
        // size that would be edited.
        const int32_t size = std::clamp(settings.brushSize, 1, UseSteps::MaxTerraformBrush);
        const std::vector<float> mask = MakeBrushMask(size, settings.roundBrush);
        // An empty mask is passed as a null pointer instead of relying on what data() gives for an
        // empty vector.
        const float mean = GetBrushAverageHeight(p.position.sector, x0, z0, size, mask.empty() ? nullptr : mask.data());
        // The ring starts one cell lower and is two cells wider, so it encloses the brush: size 2
        // from cell 10 gets a ring of size 4 from cell 9.
        const float ring = GetRingAverageHeight(p.position.sector, x0 - 1, z0 - 1, size + 2);
        if (TerraformAtItsLimit(mode, mean, ring, settings.heightLimit)) {
            ShowActionRefusal(mode == TerraformMode::Raise ? "You are unable to further raise this terrain."
                                                           : "You are unable to further lower this terrain.",
                              false);
            return false;
        }
    }
    // The mode is kept as the record's value, from which StartTerraforming picks the animation and
    // SendTerraformDone builds its plan.
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, ActivityCode::Terraforming, mode, p.position);
    SendActionRequest(1, ActivityCode::Terraforming, mode, 0.0f);
    return true;
}

bool YorvuWorld::SendTerraformProgress() { return SendActionRequest(0, ActivityCode::Terraforming, 0, 0.0f); }

bool YorvuWorld::StartTerraforming()
{
    if (player == nullptr)
        return false;
    ShowToolBeltItem(UseSteps::ShovelEntry);
    const int32_t animation = TerraformAnimation(player->actionRecord.value);
    PlayCharacterAnimation(player->id, animation, 0);
    UseSteps::StartCountdown(*player, UseSteps::L(animation), Posture::Digging);
    return true;
}

bool YorvuWorld::SendTerraformDone()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    const TerraformSettings settings = TerraformSettingsOf(p);
    // Wading is read now, at the end of the countdown, so a player who has since stepped into
    // water gets no paint from a reshaping mode.
    const TerraformCompletion plan = PlanTerraformCompletion(p.actionRecord.value, p.wading != 0, settings);
    UseSteps::PlaceRightHandObjectNormally(p);
    // A size of 0 means the plan paints nothing.
    if (plan.surfaceSize > 0)
        ApplySurfaceBrush(plan.surfaceSize, plan.surface);
    float uneven = 0.0f;
    bool changed = false;
    if (plan.reshape)
        changed = ApplyTerraformBrush(settings.roundBrush, settings.brushSize, plan.amount, settings.blend,
                                      settings.heightLimit, plan.targetKind, uneven);
    // Clear and Road send their request in every case, the reshaping modes only if the brush
    // reported a change. A changed Raise sends 6, a changed Level sends 0, each with the
    // unevenness measured by the brush.
    if (!plan.onlyWhenChanged || changed)
        SendActionRequest(0, ActivityCode::Terraforming, plan.requestValue, uneven);
    // The brushes above read the record's position and the plan its value, so clearing comes after
    // them.
    p.actionRecord.Clear();
    RestoreHandItems();
    return true;
}
