// The swings' services on this engine: the frame timer, DirectInput's mouse,
// the parry key's state, the options and the combat arrows.
#include "actions/timed/combat/combat_services.h"

#include "core/engine.h"
#include "core/game_options.h"
#include "core/time/frame_timer.h"
#include "render/camera.h"
#include "ui/input/dx_input.h"
#include "world/position.h"
#include "world/world.h"

namespace {

// Holds a reference to the engine and reads its current values on each call, copying nothing.
// Where the timer, input or camera pointer is null, the answer is a neutral 0.
class EngineCombatServices : public YCombatServices {
public:
    explicit EngineCombatServices(YorvuEngine& engine) : m_engine(engine) {}

    uint32_t FrameMilliseconds() override
    {
        return m_engine.frameTimer != nullptr ? m_engine.frameTimer->totalMilliseconds : 0;
    }
    void MouseMotion(int32_t& dx, int32_t& dy) override
    {
        dx = m_engine.input != nullptr ? m_engine.input->mouse.dx : 0;
        dy = m_engine.input != nullptr ? m_engine.input->mouse.dy : 0;
    }
    bool ParryKeyHeld() override
    {
        const int32_t key = m_engine.keyBindings.entries[KeyBindingTable::BlockEntry].key;
        // The range test comes first so that a key of 0 or less, or above 255, reads as not held
        // and never indexes keyStates.
        return key > 0 && key < 256 && m_engine.keyStates[key] != 0;
    }
    // Exactly 1 turns this on, while combatArrows below accepts any value but 0.
    bool MouseCombat() override { return m_engine.options.mouseCombat == 1; }
    bool CameraOffset() override { return m_engine.options.cameraOffset; }
    bool CombatArrows() override { return m_engine.options.combatArrows != 0; }
    float ViewPitch() override
    {
        if (m_engine.camera == nullptr)
            return 0.0f;
        const DXCamera& camera = *m_engine.camera;
        // The vector runs from the eye to the point looked at; the x of its angles is the pitch.
        const YVector3 view(camera.lookAt.x - camera.eye.x, camera.lookAt.y - camera.eye.y,
                            camera.lookAt.z - camera.eye.z);
        return AnglesFromDirection(view).x;
    }
    void SetCombatArrow(uint32_t direction) override { m_engine.SetCombatArrow(direction); }

private:
    YorvuEngine& m_engine;
};

} // namespace

void ConnectCombatServices(YorvuEngine& engine, YorvuWorld& world)
{
    // Built on the first call and bound to that call's engine. Being static, it outlives the call,
    // so the world's pointer stays usable and must not be deleted.
    static EngineCombatServices services(engine);
    world.combatServices = &services;
}
