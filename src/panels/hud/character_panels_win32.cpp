// The HUD's steps that the player's movement and the world's character
// handlers reach: leaving combat mode, the interface of the player's death
// and the target frame. The HUD windows (combat window, target frame, the
// windows saved at death) are not built yet: those parts do nothing.
#include "core/engine.h"

#include "environment/scene_effects.h"

void YorvuEngine::ExitCombatMode() {}

void YorvuEngine::EnterDeathPanels()
{
    ExitCombatMode();
    if (circleSelection != nullptr)
        circleSelection->Clear();
    for (YorvuGlowSelection* glow : {hoverSelection, previousSelection}) {
        if (glow != nullptr)
            glow->Clear();
    }
}

void YorvuEngine::RefreshTargetFrame(uint32_t) {}
