// The level-up window's choices: the skill points left and ten rows, each a
// chosen skill raised point by point, with the raise cost table; and the
// stat-up window's eight stats with the points moved between them. Plain
// records the windows ask; the server decides the outcome.
//
// Main thread only (the window commands and the handlers of 151 and 154).
#pragma once

#include "core/text.h"
#include "data/records/skill_record.h"

#include <cstdint>
#include <functional>
#include <vector>

struct LevelUpApplyRequest;

// The points needed to raise a value v by one: 1 below 10, one more for
// each further ten up to 8 below 80, 9 below 85, 10 from 85 on.
int32_t SkillRaiseCost(float v);

struct SkillPointRow {
    int32_t skillId = -1;  // 0 once reset or emptied
    float baseValue = 0.0f;  // 0.0: no skill chosen
    YTextShort name;
    int32_t candidate = -1;
    float newValue = 0.0f;
    int32_t pointsSpent = 0;

    void Select(int32_t position, int32_t id, const char* skillName, float value);
    void Empty();
};

// A skill the player may choose: its id and a copy of its record.
struct SkillCandidate {
    int32_t skillId = 0;
    SkillRecord record;
};

class SkillPointAllocator {
public:
    static constexpr int32_t RowCount = 10;

    // What ChooseSkill did with the row.
    enum class Choice { Emptied, Unchanged, Chosen };

    // 0 points, no candidates, every row at skill -1.
    SkillPointAllocator() = default;

    void Reset(int32_t points);
    // Gives the row's points back and empties it; false for a row outside
    // 0-9.
    bool ClearRow(int32_t row);
    bool SelectRow(int32_t row, int32_t position, int32_t skillId, const char* name, float value);
    bool RaiseRow(int32_t row);
    bool LowerRow(int32_t row);
    // Fails while no skill is chosen (base value exactly 0.0); raises for a
    // step above 0, lowers otherwise.
    bool AdjustRow(int32_t row, int32_t step);
    // The row's candidate position moved by step; a candidate whose name
    // (compared without case) a row already holds is skipped, one further
    // in the same direction. Before the first candidate the row is emptied,
    // past the last it stays as it was.
    Choice ChooseSkill(int32_t row, int32_t step, const std::function<YTextShort(int32_t skillId)>& nameOf);
    void AddCandidate(int32_t skillId, const SkillRecord& record);
    void FillApplyRequest(LevelUpApplyRequest& request) const;

    int32_t PointsLeft() const { return m_pointsLeft; }
    int32_t CandidateCount() const { return static_cast<int32_t>(m_candidates.size()); }
    const SkillCandidate& Candidate(int32_t position) const { return m_candidates[static_cast<size_t>(position)]; }
    // Row 0 for an index outside 0-9.
    const SkillPointRow& Row(int32_t row) const { return m_rows[ValidRow(row) ? row : 0]; }
    static bool ValidRow(int32_t row) { return row >= 0 && row < RowCount; }

private:
    int32_t m_pointsLeft = 0;
    SkillPointRow m_rows[RowCount];
    std::vector<SkillCandidate> m_candidates;
};

class StatPointAllocator {
public:
    static constexpr int32_t StatCount = 8;

    // Free points and all eight values 0.
    void Reset();
    // False for an index outside 0-7.
    bool SetStat(int32_t index, float value);
    // Fails for an index outside 0-7, a raise beyond the free points, a
    // lowering at 10 or less and a raise at 90 or more. Otherwise the value
    // moves by step and the free points the other way.
    bool Adjust(int32_t index, float step);

    int32_t FreePoints() const { return m_freePoints; }
    float Value(int32_t index) const { return index >= 0 && index < StatCount ? m_values[index] : 0.0f; }
    const float (&Values() const)[StatCount] { return m_values; }

private:
    int32_t m_freePoints = 0;
    float m_values[StatCount] = {};
};
