// The HUD's steps that the player's movement and the world's character
// handlers reach: leaving combat mode and the interface of the player's
// death. The windows saved at death are not built yet.
#include "core/engine.h"

#include "environment/scene_effects.h"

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

