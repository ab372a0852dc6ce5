/*
 * Picks a window id: class 50004 with the menu on top gives 29, 50003 gives 117.
 */
#include "entities/objects/use_options.h"

int32_t UseOptionsWindow(bool actionMenuTop, int32_t classId)
{
    return actionMenuTop && classId >= FirstInteractFrameClass ? InteractFrameWindowId : UseMenuWindowId;
}
