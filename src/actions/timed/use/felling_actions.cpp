// Felling the tree in front of the player: the check, the starter and the
// completion.
#include "actions/timed/activity_codes.h"
#include "actions/timed/player_action_record.h"
#include "actions/timed/use/use_starter_rules.h"
#include "actions/timed/use/use_steps.h"
#include "core/math/segment.h"
#include "entities/player.h"
#include "world/world.h"

#include <cmath>

namespace {

constexpr int32_t FellingRecordValue = 8;
constexpr int32_t FellingChopAnimation = 3003;
// Reach of the probe in front of the player; a tree that this segment does not touch is not
// picked.
constexpr float FellingSegmentLength = 1.0f;

} // namespace

bool YorvuWorld::BeginFelling()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    // The probe is level: both ends share the player's y, and yaw moves only x (sin) and z (cos),
    // so yaw 0 looks along +z and ends at z + 1.
    const YVector3 from(p.position.x, p.position.y, p.position.z);
    const YVector3 to(p.position.x + std::sin(p.position.yaw) * FellingSegmentLength, p.position.y,
                      p.position.z + std::cos(p.position.yaw) * FellingSegmentLength);
    YVector3 hit, second;
    int32_t hitSector = -1;
    DXArbor* model = nullptr;
    int32_t instance = -1;
    bool found = false;
    {
        // The read hold covers just the pick and is released at the end of this block, before the
        // alert or the request goes out.
        YReadHold hold(sectorsCS);
        found = PickTree(p.position.sector, YSegment(from, to), hit, second, &hitSector, &model, &instance);
    }
    if (!found) {
        ShowActionRefusal("You need to be facing a nearby tree to cut it down.", false);
        return false;
    }
    p.actionRecord.Begin(PlayerActionRecord::SkillKind, ActivityCode::Logging, FellingRecordValue, p.position);
    // SendLoggingDone reads the sector, model and instance back from the record to name the tree
    // in the terrain change.
    p.actionRecord.target = hitSector;
    p.actionRecord.treeModel = model;
    p.actionRecord.treeInstanceId = instance;
    SendLoggingProgress();
    return true;
}

bool YorvuWorld::SendLoggingProgress() { return SendActionRequest(1, ActivityCode::Logging, 0, 0.0f); }

bool YorvuWorld::StartFelling()
{
    if (player == nullptr)
        return false;
    YorvuPlayer& p = *player;
    ShowToolBeltItem(UseSteps::AxeEntry);
    // A record with another value plays no swing and gets a countdown of 0 seconds.
    float seconds = 0.0f;
    if (p.actionRecord.value == FellingRecordValue) {
        // A Logging value of 35.7 is cut to 35 and gives (100 - 35) / 10 + 1 = 7 as the repeat
        // count; the countdown then lasts 8 animation lengths because of the n + 1 below.
        const int32_t n = FellRepeatCount(p.skills[ActivityCode::Logging].GetEffectiveValue());
        PlayCharacterAnimation(p.id, FellingChopAnimation, n);
        seconds = UseSteps::L(FellingChopAnimation) * static_cast<float>(n + 1);
    }
    UseSteps::StartCountdown(p, seconds, Posture::ToolWork);
    return true;
}

bool YorvuWorld::SendLoggingDone()
{
    if (player == nullptr)
        return false;
    PlayerActionRecord& record = player->actionRecord;
    SendActionRequest(0, ActivityCode::Logging, 0, 0.0f);
    if (record.value == FellingRecordValue)
        SendTerrainChange(record.target, static_cast<const DXArbor*>(record.treeModel), record.treeInstanceId);
    // Clearing has to wait until here, since the terrain change above is built from the record's
    // target, model and instance.
    record.Clear();
    RestoreHandItems();
    return true;
}
