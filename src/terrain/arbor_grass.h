// The grass drawn around the player.
#pragma once

#include <cstdint>

class YorvuWorld;
struct IDirect3DDevice9;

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

    int32_t layers = 2;
    float values[5] = {0.2f, 1.5f, 2.0f, 0.02f, 0.2f};
    float viewDistance = 100.0f;
    float fadeDistance = 37.5f;
    YorvuWorld* owner;
};
