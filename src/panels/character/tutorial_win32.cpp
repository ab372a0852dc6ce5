/*
 * Adds window 145 and then 146; the && skips the second when the first fails, and a negative
 * result means failure.
 */
#include "panels/character/tutorial.h"

#include "core/engine.h"
#include "panels/stand_in_window.h"
#include "render/renderer.h"

bool Tutorial::Create(DXRenderer* graphics, const GameOptions* settings)
{
    if (graphics == nullptr || graphics->ui == nullptr || settings == nullptr)
        return false;
    return AddStandInWindow(Engine(), "Tutorial", 145) >= 0 && AddStandInWindow(Engine(), "Tutorial", 146) >= 0;
}
