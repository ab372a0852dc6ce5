// The process's engine made ready for a world entry in a test, and put back
// afterwards. Windows only.
#pragma once

#include "core/alert_list.h"
#include "core/engine.h"
#include "entities/player.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/world_constants.h"
#include "support/client/engine_frames.h"
#include "world/world_test_support.h"

#include <chrono>
#include <thread>

// A player, a renderer on the shared test device, an alert list, a camera
// and a frame timer where the engine has none; its settings kept. The destructor destroys the world,
// lowers the entry flags, restores the settings, releases what it made and
// resets the world constants.
class EntryEngineScope {
public:
    EntryEngineScope()
    {
        YorvuEngine& e = Engine();
        m_savedOptions = e.options;
        if (e.player == nullptr)
            e.player = new YorvuPlayer(0);
        if (e.renderer == nullptr) {
            m_renderer = new DXRenderer();
            m_renderer->device = SharedTestDevice();
            e.renderer = m_renderer;
        }
        if (e.alertList == nullptr) {
            m_alerts = new AlertList(800, 600);
            e.alertList = m_alerts;
        }
        if (e.camera == nullptr) {
            m_camera = new DXCamera();
            e.camera = m_camera;
        }
        if (e.frameTimer == nullptr) {
            m_frameTimer = new YFrameTimer();
            e.frameTimer = m_frameTimer;
        }
    }
    ~EntryEngineScope()
    {
        YorvuEngine& e = Engine();
        e.DestroyWorld();
        e.clientState.SetLoading(false);
        e.clientState.SetWorldLoaded(false);
        e.clientState.SetWorldReady(false);
        e.clientState.SetEnteredWorld(false);
        e.clientState.ClearWorldLoadRequest();
        e.clientState.TakeScreenModeRequest();
        e.options = m_savedOptions;
        if (m_renderer != nullptr) {
            e.renderer = nullptr;
            m_renderer->device = nullptr;
            delete m_renderer;
        }
        if (m_alerts != nullptr) {
            e.alertList = nullptr;
            delete m_alerts;
        }
        if (m_camera != nullptr) {
            e.camera = nullptr;
            delete m_camera;
        }
        if (m_frameTimer != nullptr) {
            e.frameTimer = nullptr;
            delete m_frameTimer;
        }
        SectorSize = 512.0f;
        SectorUnits = 512;
        WorldWidth = 80;
    }
    EntryEngineScope(const EntryEngineScope&) = delete;
    EntryEngineScope& operator=(const EntryEngineScope&) = delete;

private:
    GameOptions m_savedOptions;
    DXRenderer* m_renderer = nullptr;
    AlertList* m_alerts = nullptr;
    DXCamera* m_camera = nullptr;
    YFrameTimer* m_frameTimer = nullptr;
};

// Runs the engine's frames while the world loads (at most ten seconds): the
// loading frames until the loader reports, then the one that finishes the
// entry. False when the loading did not end with the world ready.
inline bool RunFramesWhileLoading()
{
    YorvuEngine& e = Engine();
    FramesUntil([&e] { return !e.clientState.IsLoading(); });
    return !e.clientState.IsLoading() && e.clientState.IsWorldReady();
}
