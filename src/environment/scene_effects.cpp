#include "environment/scene_effects.h"

DXShadowMapPSSM::DXShadowMapPSSM(IDirect3DDevice9*, YorvuEngine*, uint32_t) {}

DXSoftShadowMap::DXSoftShadowMap(IDirect3DDevice9*, DXShadowMap* shadowMap) : m_inner(shadowMap) {}
DXSoftShadowMap::~DXSoftShadowMap() { delete m_inner; }
bool DXSoftShadowMap::IsReady() { return m_inner != nullptr && m_inner->IsReady(); }
void DXSoftShadowMap::RenderShadows(DXCamera* camera, const YMatrix4& view, const YMatrix4& projection,
                                    const YMatrix4& lightView, const YMatrix4& lightProjection)
{
    if (m_inner == nullptr)
        return;
    m_inner->callback = callback;
    m_inner->RenderShadows(camera, view, projection, lightView, lightProjection);
}
