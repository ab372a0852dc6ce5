/*
 * Keeps two point budgets and moves points between each budget and its rows. Each skill row
 * records in pointsSpent what it took from m_pointsLeft, so clearing or reselecting it returns
 * exactly that sum. Reset drops the candidates, so they have to be added after it and before
 * ChooseSkill can pick one. The stat side moves a value and the free points by opposite amounts.
 */
#include "panels/hud/skills/skill_point_allocator.h"

#include "core/text.h"
#include "panels/hud/skills/skill_requests.h"

int32_t SkillRaiseCost(float v)
{
    if (v >= 85.0f)
        return 10;
    if (v >= 80.0f)
        return 9;
    // Finds the first multiple of ten above v: 34.5 is not below 10, 20 or 30 but is below 40, so
    // the cost is 4.
    for (int32_t cost = 1; cost <= 8; ++cost) {
        if (v < 10.0f * static_cast<float>(cost))
            return cost;
    }
    return 9;
}

// Zeroes pointsSpent without a refund, so SelectRow must return the old points first.
void SkillPointRow::Select(int32_t position, int32_t id, const char* skillName, float value)
{
    pointsSpent = 0;
    candidate = position;
    skillId = id;
    name = skillName;
    baseValue = value;
    newValue = value;
}

void SkillPointRow::Empty()
{
    skillId = 0;
    baseValue = 0.0f;
    newValue = 0.0f;
    name = "";
    candidate = -1;
    pointsSpent = 0;
}

void SkillPointAllocator::Reset(int32_t points)
{
    m_pointsLeft = points;
    m_candidates.clear();
    for (SkillPointRow& row : m_rows)
        row.Empty();
}

bool SkillPointAllocator::ClearRow(int32_t row)
{
    if (!ValidRow(row))
        return false;
    m_pointsLeft += m_rows[row].pointsSpent;
    m_rows[row].Empty();
    return true;
}

bool SkillPointAllocator::SelectRow(int32_t row, int32_t position, int32_t skillId, const char* name, float value)
{
    if (!ValidRow(row))
        return false;
    m_pointsLeft += m_rows[row].pointsSpent;
    m_rows[row].Select(position, skillId, name, value);
    return true;
}

bool SkillPointAllocator::RaiseRow(int32_t row)
{
    if (!ValidRow(row))
        return false;
    SkillPointRow& r = m_rows[row];
    // Priced at the value before the raise: 84.5 costs 9 and becomes 85.5, where the next point
    // costs 10.
    const int32_t cost = SkillRaiseCost(r.newValue);
    if (r.newValue >= 90.0f || cost > m_pointsLeft)
        return false;
    m_pointsLeft -= cost;
    r.pointsSpent += cost;
    r.newValue += 1.0f;
    return true;
}

bool SkillPointAllocator::LowerRow(int32_t row)
{
    if (!ValidRow(row))
        return false;
    SkillPointRow& r = m_rows[row];
    // The second test stops a row from going below the value it was selected with, so only points
    // spent here can come back.
    if (r.newValue <= 5.0f || !(r.baseValue < r.newValue))
        return false;
    // Priced one below the current value to match what RaiseRow charged: going from 80 back to 79
    // returns 8, not the 9 that a raise from 80 costs.
    const int32_t cost = SkillRaiseCost(r.newValue - 1.0f);
    m_pointsLeft += cost;
    r.pointsSpent -= cost;
    r.newValue -= 1.0f;
    return true;
}

bool SkillPointAllocator::AdjustRow(int32_t row, int32_t step)
{
    if (!ValidRow(row) || m_rows[row].baseValue == 0.0f)
        return false;
    return step > 0 ? RaiseRow(row) : LowerRow(row);
}

SkillPointAllocator::Choice SkillPointAllocator::ChooseSkill(int32_t row, int32_t step,
                                                             const std::function<YTextShort(int32_t)>& nameOf)
{
    if (!ValidRow(row))
        return Choice::Unchanged;
    // An empty row stands at -1, so a step of 1 tries candidate 0 first, and a step of -1 just
    // empties it again.
    const int32_t from = m_rows[row].candidate;
    // Each pass moves one further, so the walk ends within the list.
    for (;;) {
        const int32_t p = from + step;
        if (p < 0) {
            ClearRow(row);
            return Choice::Emptied;
        }
        if (p >= CandidateCount())
            return Choice::Unchanged;
        const SkillCandidate& candidate = m_candidates[static_cast<size_t>(p)];
        const YTextShort name = nameOf(candidate.skillId);
        bool taken = false;
        for (const SkillPointRow& other : m_rows)
            taken = taken || TextEqualsNoCase(other.name.c_str(), name.c_str());
        if (taken) {
            // The step is always counted from the starting position, so it has to grow: from 2
            // with step 1, a taken candidate 3 makes the step 2 and tries 4. A step of 0 turns
            // downwards.
            step = step <= 0 ? step - 1 : step + 1;
            continue;
        }
        SelectRow(row, p, candidate.skillId, name.c_str(), candidate.record.GetEffectiveValue());
        return Choice::Chosen;
    }
}

void SkillPointAllocator::AddCandidate(int32_t skillId, const SkillRecord& record)
{
    m_candidates.push_back({skillId, record});
}

// Leaves the header as it is. The loop runs to this class's RowCount, so the request must have at
// least that many rows.
void SkillPointAllocator::FillApplyRequest(LevelUpApplyRequest& request) const
{
    request.pointsLeft = m_pointsLeft;
    for (int32_t i = 0; i < RowCount; ++i) {
        request.rows[i].skillId = m_rows[i].skillId;
        request.rows[i].value = m_rows[i].newValue;
    }
}

void StatPointAllocator::Reset()
{
    m_freePoints = 0;
    for (float& value : m_values)
        value = 0.0f;
}

// Leaves the free points alone, unlike Adjust.
bool StatPointAllocator::SetStat(int32_t index, float value)
{
    if (index < 0 || index >= StatCount)
        return false;
    m_values[index] = value;
    return true;
}

bool StatPointAllocator::Adjust(int32_t index, float step)
{
    if (index < 0 || index >= StatCount)
        return false;
    float& value = m_values[index];
    // Free points are whole numbers and the subtraction below drops fractions, so steps must be
    // whole for both sides to balance.
    if (step > 0.0f && step > static_cast<float>(m_freePoints))
        return false;
    if (value <= 10.0f && step < 0.0f)
        return false;
    if (value >= 90.0f && step > 0.0f)
        return false;
    value += step;
    m_freePoints -= static_cast<int32_t>(step);
    return true;
}
