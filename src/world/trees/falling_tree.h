// Motion controllers of world objects: the world keeps a list of them and
// steps each once a frame; the falling tree is the only kind.
//
// Main thread only: created, stepped and deleted by the world. Each pass
// over the sectors takes the world's read hold, then one sector's access
// lock at a time.
#pragma once

#include <cstdint>

class YorvuWorld;

class YorvuMoticController {
public:
    YorvuMoticController(uint32_t entityId, YorvuWorld* world) : entityId(entityId), world(world) {}
    virtual ~YorvuMoticController() = default;
    YorvuMoticController(const YorvuMoticController&) = delete;
    YorvuMoticController& operator=(const YorvuMoticController&) = delete;

    // Advances by dt seconds; false when the controller has finished and is
    // to be deleted.
    virtual bool Update(float dt) = 0;

    uint32_t entityId;
    YorvuWorld* world; // not owned
};

// Shows a felled tree falling from upright to its final pitch, with five
// bounces; the sixth ground contact ends it.
class YorvuFallingTreeController : public YorvuMoticController {
public:
    // Saves the object's pitch and stands every object with this id upright
    // (pitch -pi/2).
    YorvuFallingTreeController(uint32_t treeId, YorvuWorld* treeWorld);
    // Restores the saved pitch of every object with this id.
    ~YorvuFallingTreeController() override;

    // dt is capped at 0.1; speed is per call, not per second. False after the
    // sixth contact (the object untouched) or when no loaded sector holds
    // the object.
    bool Update(float dt) override;

    float savedPitch = 0.0f;
    float progress = 1.0f; // 1 upright, 0 on the ground
    float speed = 0.0f;    // progress lost per update; negative while bouncing up
    int32_t bounces = 0;
};
