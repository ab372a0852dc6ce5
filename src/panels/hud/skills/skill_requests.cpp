/*
 * Builds each request by value: a shared template zeroes the struct and sets its id and length,
 * then the builder fills in the fields it has values for.
 */
#include "panels/hud/skills/skill_requests.h"

namespace {

template <typename Request>
Request RequestZeroed(uint16_t id)
{
    // The empty braces zero the packed length and the reserved bytes as well, so builders need not
    // set them.
    Request request{};
    request.header.id = id;
    // Relies on the structs being packed, so that sizeof is the exact wire size, such as 48 for
    // StatUpApplyRequest.
    request.header.totalLength = sizeof(Request);
    return request;
}

} // namespace

SkillLockRequest MakeSkillLockRequest(int32_t skillId, uint8_t state)
{
    SkillLockRequest request = RequestZeroed<SkillLockRequest>(SkillLockRequestId);
    request.skillId = skillId;
    request.state = state;
    return request;
}

AdvancementOpenRequest MakeLevelUpOpenRequest() { return RequestZeroed<AdvancementOpenRequest>(LevelUpOpenRequestId); }

AdvancementOpenRequest MakeStatUpOpenRequest() { return RequestZeroed<AdvancementOpenRequest>(StatUpOpenRequestId); }

LevelUpApplyRequest MakeLevelUpApplyRequest() { return RequestZeroed<LevelUpApplyRequest>(LevelUpApplyRequestId); }

StatUpApplyRequest MakeStatUpApplyRequest(int32_t freePoints, const float (&values)[StatUpApplyRequest::StatCount])
{
    StatUpApplyRequest request = RequestZeroed<StatUpApplyRequest>(StatUpApplyRequestId);
    request.freePoints = freePoints;
    for (int32_t i = 0; i < StatUpApplyRequest::StatCount; ++i)
        request.values[i] = values[i];
    return request;
}
