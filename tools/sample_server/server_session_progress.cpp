// The skills, level-up and stat-up windows' requests: a lock state, the
// one level the sample player has to spend, and the moves between stats.
#include "sample_server/server_session.h"

#include "sample_server/request_fields.h"

#include "panels/hud/skills/skill_requests.h"

#include <cmath>

namespace {

constexpr int32_t SkillIdCount = 250;
constexpr uint8_t HighestLockState = 3;
// A skill rises to no more than this with the level's points.
constexpr float HighestSkillValue = 100.0f;
// The lowest and highest a stat may be moved to.
constexpr float LowestStat = 1.0f;
constexpr float HighestStat = 100.0f;
constexpr float StatMaximum = 100.0f;

bool IsSkillId(int32_t id) { return id >= 0 && id < SkillIdCount; }

}  // namespace

SkillFields ServerSession::Skill(int32_t id) const
{
    const auto found = m_skills.find(id);
    if (found != m_skills.end())
        return found->second;
    SkillFields none;
    none.id = id;
    return none;
}

void ServerSession::SkillLock(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    SkillLockRequest r;
    if (!ReadRecord(m, r) || !IsSkillId(r.skillId) || r.state > HighestLockState) {
        Note("skill lock of no skill or to no lock state: refused");
        return;
    }
    SkillFields skill = Skill(r.skillId);
    skill.lockState = r.state;
    m_skills[r.skillId] = skill;
    Note("skill " + std::to_string(r.skillId) + " locked to state " + std::to_string(r.state));
    out.push_back(SkillChangeMessage(skill, true));
}

void ServerSession::LevelUpOpen(const MessageBytes&, std::vector<MessageBytes>& out)
{
    if (m_levelPoints == 0) {
        Note("level-up window asked with no level to spend: not answered");
        return;
    }
    out.push_back(LevelUpPointsMessage(m_levelPoints));
}

void ServerSession::LevelUpApply(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    LevelUpApplyRequest r;
    if (!ReadRecord(m, r) || m_levelPoints == 0) {
        Note("level-up choices without a level to spend: refused");
        return;
    }
    // Every point raises a skill by one at most, so the rows may not gain
    // more than the points given; no row lowers its skill or names one twice.
    std::map<int32_t, float> raised;
    float gained = 0.0f;
    bool valid = r.pointsLeft >= 0 && r.pointsLeft <= m_levelPoints;
    for (const LevelUpApplyEntry& row : r.rows) {
        if (row.skillId == 0 && row.value == 0.0f)
            continue;
        const float before = Skill(row.skillId).value;
        if (!IsSkillId(row.skillId) || !std::isfinite(row.value) || row.value < before ||
            row.value > HighestSkillValue || raised.count(row.skillId) != 0) {
            valid = false;
            break;
        }
        raised[row.skillId] = row.value;
        gained += row.value - before;
    }
    if (!valid || gained > static_cast<float>(m_levelPoints - r.pointsLeft) + 0.01f) {
        Note("level-up choices that the level's points do not give: refused");
        return;
    }
    for (const auto& [id, value] : raised) {
        SkillFields skill = Skill(id);
        if (skill.value == value)
            continue;
        skill.value = value;
        m_skills[id] = skill;
        out.push_back(SkillChangeMessage(skill, true));
    }
    ++m_level;
    m_levelPoints = 0;
    Note("level " + std::to_string(m_level) + " reached, " + std::to_string(raised.size()) + " skills chosen");
    out.push_back(CharacterProgressMessage(m_level, 0, 0));
}

void ServerSession::StatUpOpen(const MessageBytes&, std::vector<MessageBytes>& out)
{
    out.push_back(StatUpPointsMessage(m_statAdjustments));
}

void ServerSession::StatUpApply(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    StatUpApplyRequest r;
    if (!ReadRecord(m, r) || m_statAdjustments == 0 || r.freePoints != 0) {
        Note("stat moves without an adjustment left or with points left over: refused");
        return;
    }
    // Points move between stats: the sum stays.
    float before = 0.0f, after = 0.0f;
    bool valid = true;
    for (int32_t k = 0; k < StatUpApplyRequest::StatCount; ++k) {
        valid = valid && std::isfinite(r.values[k]) && r.values[k] >= LowestStat && r.values[k] <= HighestStat;
        before += m_stats[k];
        after += valid ? r.values[k] : 0.0f;
    }
    if (!valid || std::fabs(after - before) > 0.01f) {
        Note("stat moves that change the stats' sum: refused");
        return;
    }
    float maxima[8];
    for (int32_t k = 0; k < StatUpApplyRequest::StatCount; ++k) {
        m_stats[k] = r.values[k];
        maxima[k] = StatMaximum;
    }
    --m_statAdjustments;
    Note("stats moved, " + std::to_string(m_statAdjustments) + " adjustments left");
    out.push_back(StatValuesMessage(m_stats, maxima));
}
