// The device services as the engine's frame binds them
// (scene_render_win32.cpp): what the engine, its options and its world give
// the scene this frame. Main thread.
#pragma once

class DeviceSceneServices;
class YorvuEngine;

void BindEngineServices(YorvuEngine& engine, DeviceSceneServices& services);
// The engine's scene frame through the given services (bound here): what
// YorvuEngine::RenderScene draws with its own.
void RenderEngineScene(YorvuEngine& engine, DeviceSceneServices& services);
