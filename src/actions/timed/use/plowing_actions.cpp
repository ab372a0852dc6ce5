// Plowing the ground under the player: the check, the starter and the
// completion, and the spill test the terraform check shares.
#include "actions/timed/activity_codes.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/ground_rules.h"
#include "actions/timed/use/plow_checks.h"
#include "actions/timed/use/use_steps.h"
#include "entities/player.h"
#include "world/terrain/terrain_change_map.h"
#include "world/world.h"

namespace {

constexpr int32_t PlowingValue = 15;
constexpr int32_t PlowingAnimation = 3060;
constexpr float SpillFillReach = 9.0f;
constexpr float SpillFillLift = 1.5f;
constexpr int32_t SpillRingDistance = 9;
constexpr float SpillScanHalfWidth = 9.0f;
constexpr float PlowScanHalfWidth = 2.0f;
constexpr float PlowedScanHalfWidth = 1.0f;
constexpr float PlowBlockRadius = 2.0f;

// Returns false in every case, so a check can show its alert, interrupt if asked and leave in one
// statement.
bool RefusePlowing(YorvuWorld& world, const YTextLong& text, bool toChat, bool interrupt)
{
    world.ShowActionRefusal(text, toChat);
    if (interrupt)
        world.InterruptAction();
    return false;
}

} // namespace

TerraformSettings TerraformSettingsOf(const YorvuPlayer& player)
{
    // roundBrush is not set here and keeps the struct's default of false.
    TerraformSettings settings;
    settings.brushSize = player.brushSize;
    // The three values are stored in a fixed order: step, blend, height limit.
    settings.step = player.terraformValues[0];
    settings.blend = player.terraformValues[1];
    settings.heightLimit = player.terraformValues[2];
    settings.roadSurface = player.terraformSteps;
    return settings;
}

// Runs a trial fill around the brush and passes at once if it would change nothing. Otherwise the
// height range must be within the player's limit and the wider surface scan must pass as well.
bool PassesSpillTest(YorvuWorld& world, YorvuPlayer& player)
{
    const TerraformSettings settings = TerraformSettingsOf(player);
    int32_t x0 = 0, z0 = 0;
    GetBrushOrigin(player.position.x, player.position.z, settings.brushSize, x0, z0);
    TerrainChangeMap ground, water;
    TerrainFill fill(world, SpillFillReach, SpillFillLift);
    // The filled rectangle is the brush plus a border of one cell: size 2 with its corner at (10,
    // 20) becomes 4 by 4 from (9, 19). The two change maps only receive output; the decision rests
    // on fill.changed.
    fill.FillRect(player.position.sector, x0 - 1, z0 - 1, settings.brushSize + 2, settings.brushSize + 2, ground,
                  water);
    if (!fill.changed)
        return true;
    // Only this branch names a blocking surface. Too great a height range is refused with the
    // general alert alone, as no surface was scanned.
    if (world.GetHeightRangeAround(player.position.sector, x0, z0, SpillRingDistance) <= settings.heightLimit) {
        int32_t surface = 0;
        if (player.ScanSurfaceArea(SpillScanHalfWidth, 0, &surface))
            return true;
        world.ShowActionRefusal("You can't change this terrain.", false);
        UseSteps::ShowBlockingSurface(world, surface, false);
        return false;
    }
    world.ShowActionRefusal("You can't change this terrain.", false);
    return false;
}

// The first failing test decides the alert. The spill and water refusals leave the current action
// alone, while the later ones also call InterruptAction. The record is begun only after all the
// tests pass.
bool YorvuWorld::BeginPlowing()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    if (!PassesSpillTest(*this, p))
        return false;
    if (p.wading != 0)
        return RefusePlowing(*this, "You can't plow in water.", false, false);
    int32_t surface = 0;
    // A plowed cell is looked for before the general scans, over a half width of 1 instead of 2,
    // so that it gets its own message.
    if (!p.HasNoPlowedCell(PlowedScanHalfWidth, &surface))
        return RefusePlowing(*this, "This surface has already been plowed.", false, true);
    if (!p.ScanSurfaceArea(PlowScanHalfWidth, 0, &surface)) {
        ShowActionRefusal("You can't change this terrain.", false);
        UseSteps::ShowBlockingSurface(*this, surface, false);
        InterruptAction();
        return false;
    }
    // Scans the same area again with kind 1 in place of 0, which leads to a different alert and
    // passes true to ShowBlockingSurface.
    if (!p.ScanSurfaceArea(PlowScanHalfWidth, 1, &surface)) {
        ShowActionRefusal("You can't plow this surface.", false);
        UseSteps::ShowBlockingSurface(*this, surface, true);
        InterruptAction();
        return false;
    }
    char name[64] = {};
    int32_t id = 0;
    if (p.IsAreaBlocked(PlowBlockRadius, name, &id))
        return RefusePlowing(*this, UseSteps::InTheWayText(name, id, UseSteps::GameMasterFlag(*this)), true, true);
    // The server knows plowing as mode 15 of terraforming and answers with
    // action 51, which the record holds.
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, ActivityCode::Farming, PlowingValue, p.position);
    SendActionRequest(1, ActivityCode::Terraforming, PlowingValue, 0.0f);
    return true;
}

bool YorvuWorld::StartPlowing()
{
    if (player == nullptr)
        return false;
    ShowToolBeltItem(UseSteps::FarmingShovelEntry);
    PlayCharacterAnimation(player->id, PlowingAnimation, 0);
    // The countdown lasts exactly one length of the digging animation, played with a repeat count
    // of 0.
    UseSteps::StartCountdown(*player, UseSteps::L(PlowingAnimation), Posture::Digging);
    return true;
}

// Both brushes take their centre from the record's position, so they must run before the record is
// cleared.
bool YorvuWorld::SendPlowDone()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    const TerraformSettings settings = TerraformSettingsOf(p);
    UseSteps::PlaceRightHandObjectNormally(p);
    ApplySurfaceBrush(settings.brushSize, PlowedDirtSurface);
    float uneven = 0.0f;
    // Amount 0 and target kind 0 are what the Level mode plans too. The result and uneven are not
    // used, so the request below goes out whether or not the ground changed.
    ApplyTerraformBrush(settings.roundBrush, settings.brushSize, 0.0f, settings.blend, settings.heightLimit, 0,
                        uneven);
    SendActionRequest(0, ActivityCode::Farming, 0, 0.0f);
    p.actionRecord.Clear();
    RestoreHandItems();
    return true;
}
