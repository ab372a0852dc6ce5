// The sun-shadow part of the device services the engine's frame binds
// (scene_render_win32.cpp): its shadow map, the caster relay, the shadow
// distance and the caster switches of the options. Main thread.
#pragma once

class DeviceSceneServices;
class YorvuEngine;

void BindEngineShadows(YorvuEngine& engine, DeviceSceneServices& services);
