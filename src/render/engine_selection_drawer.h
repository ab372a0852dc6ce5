// The drawing the engine binds to its glow holders: the scene's character
// and object drawing on the engine's device, with the services bound as
// the frame binds them (scene_render_win32.cpp). Main thread.
#pragma once

class SelectionTargetDrawer;
class YorvuEngine;

SelectionTargetDrawer& EngineSelectionDrawer(YorvuEngine& engine);
