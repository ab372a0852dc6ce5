// The device half of the shadow object's update: render target 0 and the
// depth-stencil surface kept across the shadow passes. Nothing natively.
#pragma once

struct IDirect3DDevice9;
struct IDirect3DSurface9;

struct SavedShadowTargets {
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
};

SavedShadowTargets SaveShadowTargets(IDirect3DDevice9* device);
// Sets both back and releases the saved references.
void RestoreShadowTargets(IDirect3DDevice9* device, SavedShadowTargets& saved);
void ReleaseShadowSurface(IDirect3DSurface9*& surface);
