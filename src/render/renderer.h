// The graphics object: the game window and the Direct3D 9 device.
#pragma once

#include "core/game_options.h"
#include "render/effects/effect_registry.h"

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <vector>

class DXInterface;
class DXCursor;

// The game window and its size.
struct DXWindowRecord {
    HWND window = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
};

class DXRenderer {
public:
    DXRenderer();
    ~DXRenderer();
    DXRenderer(const DXRenderer&) = delete;
    DXRenderer& operator=(const DXRenderer&) = delete;

    // Creates the game window (its procedure is the engine's) and the device.
    // A width or height of 0 takes the desktop's; may adjust the refresh
    // rate. E_FAIL on failure, after its own report.
    HRESULT Create(HINSTANCE instance, HICON icon, const char* title, int32_t& width,
                   int32_t& height, int32_t& refreshRate, int32_t antiAliasing, int32_t windowMode,
                   bool vsync);
    // Releases everything before the object is deleted.
    void Shutdown();

    // The depth pre-pass object; sets the shader macro "HAS_SCENEDEPTH".
    bool CreateSceneDepth();
    // Opens "Terrain.fx" into terrainEffect; false when it cannot be opened.
    bool LoadTerrainEffect();
    // The cursor object; null when it cannot be allocated.
    DXCursor* CreateCursor();
    // Applies the cursor choice to the device.
    void ShowDeviceCursor(bool show);

    // One frame: clear, begin, end, present. False when the device cannot
    // begin a scene (lost).
    bool BeginScene();
    void EndScene();

    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS presentParameters = {};
    DXWindowRecord windowRecord;
    std::vector<YDisplayMode> displayModes;
    uint32_t maxTextureHeight = 0;
    uint32_t maxAnisotropy = 1;
    float aspect = 1.0f;
    DXCursor* cursor = nullptr;
    bool cursorVisible = true;
    DXInterface* ui = nullptr;
    DXShaderEffect* terrainEffect = nullptr; // one reference; dropped by the engine's shutdown
};

// The mouse cursor drawn by the device.
class DXCursor {
public:
    bool LoadImage(const char* name);
};
