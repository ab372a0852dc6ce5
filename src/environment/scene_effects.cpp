/*
 * Defines constructors that ignore the device they are given, defaulted destructors and an empty
 * circle Update for several scene effects.
 */
#include "environment/scene_effects.h"

YorvuSimpleShadows::YorvuSimpleShadows(IDirect3DDevice9*) {}
YorvuSimpleShadows::~YorvuSimpleShadows() = default;

YorvuTransitionEffect::YorvuTransitionEffect(IDirect3DDevice9*, DXRenderer*) {}
YorvuTransitionEffect::~YorvuTransitionEffect() = default;

DXGlow::DXGlow(IDirect3DDevice9*) {}
DXGlow::~DXGlow() = default;

YorvuCircleSelection::YorvuCircleSelection(IDirect3DDevice9*) {}
YorvuCircleSelection::~YorvuCircleSelection() = default;
void YorvuCircleSelection::Update(float) {}
