// The local player's two hand items as the swings read them: hand 0 is the
// left arm (inventory slot 32), hand 1 the right arm (slot 33).
#pragma once

#include <cstdint>

class YorvuPlayer;

struct HandItem {
    bool holds = false;
    int32_t classId = 0;
    // The item's equipment slot type (20 axes ... 35 unarmed; 0 empty).
    int32_t weaponType = 0;
    uint32_t swingMs = 0;
    float reach = 0.0f;
};

HandItem HandItemOf(YorvuPlayer& player, int32_t hand);
// The second value of stat 3 "Agility".
float AgilityOf(const YorvuPlayer& player);
