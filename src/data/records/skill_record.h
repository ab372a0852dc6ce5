// One of the player's 250 skills: value, level, lock state and use counts.
#pragma once

#include <cstdint>

struct SkillRecord {
    static constexpr uint8_t DecreaseOnly = 1;
    static constexpr uint8_t Locked = 2;
    static constexpr uint8_t IncreaseOnly = 3;

    int32_t ids[4] = {-1, -1, -1, -1};
    int32_t values[4] = {};
    int16_t small = 0;
    uint8_t capFlag = 0;
    float value = 0.0f;
    int32_t runValues[3] = {};
    uint8_t lockState = 0;
    int32_t recentUses = 0;
    int32_t totalUses = 0;
    int32_t level = 0;

    // Sets the value and clears capFlag, the run values, the lock state, both
    // use counts and the level: set the value first, then the rest.
    void SetValue(float newValue);
    void SetLockState(uint8_t state) { lockState = state; }
    void SetLevel(int32_t newLevel) { level = newLevel; }
    void SetRecentUses(int32_t uses) { recentUses = uses; }
    void SetTotalUses(int32_t uses) { totalUses = uses; }
    uint8_t GetLockState() const { return lockState; }
    int32_t GetLevel() const { return level; }
    int32_t GetRecentUses() const { return recentUses; }
    int32_t GetTotalUses() const { return totalUses; }
    // The value every skill display and skill check reads.
    float GetEffectiveValue() const { return value; }
};
