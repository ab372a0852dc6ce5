// The screen transition: before the world is torn down and loaded again,
// the last picture on screen is captured and a two-second transition
// ("Teleport" or "Death" of Transitions.fx) plays over it, presenting
// frames itself while the rest of the client waits. It also keeps the
// captured picture fresh while a reload is pending and offers a per-frame
// fade driven by a progress value. Made at start-up; render thread only.
#pragma once

#include "render/device_object.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DTexture9;
class DXRenderer;
class DXShaderEffect;

class YorvuTransitionEffect : public DXDeviceObject {
public:
    enum Kind : int32_t { Teleport = 0, Death = 1 };

    YorvuTransitionEffect(IDirect3DDevice9* device, DXRenderer* owner);
    ~YorvuTransitionEffect() override;

    // The captured picture goes with the device; the next capture makes it
    // again.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // Copies the current back buffer into the screen texture, made at the
    // back buffer's size on the first capture.
    void CaptureScreen();
    // Plays "Teleport" (0) or "Death" (1) for about two seconds; progress
    // is 0 afterwards.
    void PlayTransition(int32_t kind);
    // The per-frame fade while progress exceeds the frame's step.
    void Render(float seconds);

    DXRenderer* owner = nullptr;        // not owned
    IDirect3DDevice9* device = nullptr; // not owned
    DXShaderEffect* effect = nullptr;
    IDirect3DTexture9* screen = nullptr;
    float progress = -1.0f;

private:
    // The screen quad over the texture's level-0 size, once per pass.
    void DrawScreenQuad();
};
