// The grass drawn around the player.
#pragma once

#include <cstdint>

class YorvuWorld;
struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;

// Read by the grass sectors; set when a grass object is made.
float& GrassViewDistance();
float& GrassFadeDistance();

class YorvuArborGrass {
public:
    // The defaults, with their view and fade distances copied into the
    // process-wide values above.
    explicit YorvuArborGrass(YorvuWorld* owner_);
    YorvuArborGrass(const YorvuArborGrass&) = delete;
    YorvuArborGrass& operator=(const YorvuArborGrass&) = delete;

    bool Create(IDirect3DDevice9* device, const char* textureName, int32_t layers, float distance);
    // Draws the grass blocks around the player at time (seconds), adding
    // to the frame's draw counters; the two flags are the depth pre-pass's
    // (1, 0) and the main view's (0, 1). The grass runtime draws nothing
    // yet.
    bool Render(float, uint32_t*, int32_t, int32_t) { return true; }

    // The quads' shared index buffer, set on the device before a draw
    // (none until the grass runtime makes it).
    IDirect3DIndexBuffer9* quadIndices = nullptr;
    int32_t layers = 2;
    float values[5] = {0.2f, 1.5f, 2.0f, 0.02f, 0.2f};
    float viewDistance = 100.0f;
    float fadeDistance = 37.5f;
    YorvuWorld* owner;
};
