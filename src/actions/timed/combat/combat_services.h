// The engine's values and operations the swings, parries and attacks use:
// the frame timer, the mouse's movement this frame, the parry key, the
// settings they read and the combat arrows. The engine implements every one
// (combat_services_win32.cpp); a test derives a stand-in. Main thread under
// the engine lock.
#pragma once

#include <cstdint>

class YorvuEngine;
class YorvuWorld;

class YCombatServices {
public:
    virtual ~YCombatServices() = default;

    // The frame timer's total milliseconds.
    virtual uint32_t FrameMilliseconds() = 0;
    // The mouse's movement in this frame.
    virtual void MouseMotion(int32_t& dx, int32_t& dy) = 0;
    // Whether the key bound to entry 31 (block and parry) is held.
    virtual bool ParryKeyHeld() = 0;
    // The Mouse Combat setting is 1.
    virtual bool MouseCombat() = 0;
    // The Camera Offset setting.
    virtual bool CameraOffset() = 0;
    // The combat-arrow flag of the settings (0 by default).
    virtual bool CombatArrows() = 0;
    // The pitch of the camera's view direction.
    virtual float ViewPitch() = 0;
    // YorvuEngine::SetCombatArrow: the arrow of a direction 0-4; 5 darkens
    // them all.
    virtual void SetCombatArrow(uint32_t direction) = 0;
};

// Sets the world's combat services to this engine's (called by
// ConnectWorldServices).
void ConnectCombatServices(YorvuEngine& engine, YorvuWorld& world);
