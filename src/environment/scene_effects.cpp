#include "environment/scene_effects.h"

// The shadow map makes no resources yet, so it never reports ready and
// start-up drops it: the scene renders without shadows.
DXShadowMap::~DXShadowMap() = default;
bool DXShadowMap::IsReady() { return false; }

DXShadowMapPSSM::DXShadowMapPSSM(IDirect3DDevice9*, YorvuEngine*, uint32_t) {}

DXSoftShadowMap::DXSoftShadowMap(IDirect3DDevice9*, DXShadowMap* shadowMap) : m_inner(shadowMap) {}
DXSoftShadowMap::~DXSoftShadowMap() { delete m_inner; }
bool DXSoftShadowMap::IsReady() { return m_inner != nullptr && m_inner->IsReady(); }

YorvuSimpleShadows::YorvuSimpleShadows(IDirect3DDevice9*) {}
YorvuSimpleShadows::~YorvuSimpleShadows() = default;

YorvuTransitionEffect::YorvuTransitionEffect(IDirect3DDevice9*, DXRenderer*) {}
YorvuTransitionEffect::~YorvuTransitionEffect() = default;

DXGlow::DXGlow(IDirect3DDevice9*) {}
DXGlow::~DXGlow() = default;

YorvuCircleSelection::YorvuCircleSelection(IDirect3DDevice9*) {}
YorvuCircleSelection::~YorvuCircleSelection() = default;
void YorvuCircleSelection::Update(float) {}
