// The engine object's construction, destruction and process-wide objects.
#include "core/engine.h"

#include "core/time/system_clock.h"
#include "core/files/working_folder.h"
#include "panels/hud/hud_layout_defaults.h"

#include <cstring>

namespace {

// Built before the entry routine, like every global of the program.
YorvuEngine g_engine;

} // namespace

YorvuEngine& Engine() { return g_engine; }

YorvuEngine::YorvuEngine() : worldTimer(TimerMilliseconds())
{
    SetHudLayoutDefaults(hudLayout, 1024, 768, 100.0f);
    // The password salt is protocol configuration, read at start-up.
    passwordSalt[0] = '\0';
    LeaveBinFolder();
    savedOptions = options;
}

YorvuEngine::~YorvuEngine() { SteamAPI_Shutdown(); }
