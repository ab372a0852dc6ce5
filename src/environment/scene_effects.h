// Blob shadows, the screen transition, glow and the selection circle:
// created at start-up, deleted at shutdown.
#pragma once

#include <cstdint>

struct IDirect3DDevice9;

class YorvuEngine;

class YorvuSimpleShadows {
public:
    explicit YorvuSimpleShadows(IDirect3DDevice9* device);
    virtual ~YorvuSimpleShadows();
};

class DXRenderer;
class YorvuTransitionEffect {
public:
    YorvuTransitionEffect(IDirect3DDevice9* device, DXRenderer* renderer);
    virtual ~YorvuTransitionEffect();
};

class DXGlow {
public:
    explicit DXGlow(IDirect3DDevice9* device);
    virtual ~DXGlow();
};

class YorvuCircleSelection {
public:
    explicit YorvuCircleSelection(IDirect3DDevice9* device);
    virtual ~YorvuCircleSelection();
    virtual void Update(float frameSeconds);
    // Forgets the marked target: both targets null, state 0, index -1.
    void Clear()
    {
        creature = nullptr;
        object = nullptr;
        state = 0;
        index = -1;
    }
    // Whether the circle marks the target: its object, or its creature when
    // it marks no object.
    bool Shows(const void* target) const { return object != nullptr ? object == target : creature == target; }

    // The creature and the object the circle marks; null when none.
    void* creature = nullptr;
    void* object = nullptr;
    int32_t state = 0;
    int32_t index = -1;
};
