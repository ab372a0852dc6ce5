// The interface draw pass on the device: render states, quads with the
// interface's textures, the material of tinted quads and texts with the
// fonts.
#include "render/renderer.h"

#include "render/font/font.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "ui/interface_draw.h"
#include "ui/text/text_sink.h"

#include <memory>
#include <vector>

// The interface's render states and values are the device's.
constexpr bool SameNumber(uint32_t ours, uint32_t device) { return ours == device; }
static_assert(SameNumber(UiRsAlphaTestEnable, D3DRS_ALPHATESTENABLE) && SameNumber(UiRsSrcBlend, D3DRS_SRCBLEND) &&
                  SameNumber(UiRsDestBlend, D3DRS_DESTBLEND) && SameNumber(UiRsAlphaRef, D3DRS_ALPHAREF) &&
                  SameNumber(UiRsAlphaBlendEnable, D3DRS_ALPHABLENDENABLE) &&
                  SameNumber(UiRsStencilEnable, D3DRS_STENCILENABLE) &&
                  SameNumber(UiRsStencilPass, D3DRS_STENCILPASS) && SameNumber(UiRsStencilFunc, D3DRS_STENCILFUNC) &&
                  SameNumber(UiRsStencilRef, D3DRS_STENCILREF) &&
                  SameNumber(UiRsColorWriteEnable, D3DRS_COLORWRITEENABLE),
              "render states");
static_assert(SameNumber(UiBlendSrcAlpha, D3DBLEND_SRCALPHA) && SameNumber(UiBlendInvSrcAlpha, D3DBLEND_INVSRCALPHA) &&
                  SameNumber(UiStencilKeep, D3DSTENCILOP_KEEP) && SameNumber(UiStencilReplace, D3DSTENCILOP_REPLACE) &&
                  SameNumber(UiCompareEqual, D3DCMP_EQUAL) && SameNumber(UiCompareAlways, D3DCMP_ALWAYS),
              "render values");

namespace {

class RendererDrawDevice : public InterfaceDrawDevice {
public:
    RendererDrawDevice(DXRenderer& renderer, const DXInterface& ui) : m_renderer(renderer), m_ui(ui) {}

    void SetRenderState(uint32_t state, uint32_t value) override
    {
        m_renderer.device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    }
    void DrawQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, const float* tint) override
    {
        m_renderer.DrawRotatedQuad(&m_ui, buffer, textureIndex, 0.0f, YVector3{0.0f, 0.0f, 0.0f}, tint);
    }
    void DrawRotatedQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, float rotation,
                         const YVector3& offset, const float* tint) override
    {
        m_renderer.DrawRotatedQuad(&m_ui, buffer, textureIndex, rotation, offset, tint);
    }
    void PushMaterial(const float (&diffuse)[4]) override
    {
        D3DMATERIAL9 saved;
        m_renderer.device->GetMaterial(&saved);
        m_saved.push_back(saved);
        D3DMATERIAL9 material = {};
        material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
        material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Power = 0.9f;
        m_renderer.device->SetMaterial(&material);
    }
    void PopMaterial() override
    {
        if (m_saved.empty())
            return;
        m_renderer.device->SetMaterial(&m_saved.back());
        m_saved.pop_back();
    }
    TextSink& Texts(DXFont& font) override
    {
        for (const std::unique_ptr<FontTextSink>& sink : m_sinks) {
            if (&sink->Font() == &font)
                return *sink;
        }
        m_sinks.push_back(std::make_unique<FontTextSink>(font));
        return *m_sinks.back();
    }

private:
    DXRenderer& m_renderer;
    const DXInterface& m_ui;
    std::vector<D3DMATERIAL9> m_saved;
    std::vector<std::unique_ptr<FontTextSink>> m_sinks;
};

} // namespace

void DXRenderer::DrawInterface(DXInterface& interfaceObject, uint32_t timeMs)
{
    if (device == nullptr)
        return;
    RendererDrawDevice drawDevice(*this, interfaceObject);
    DrawInterfacePass(interfaceObject, drawDevice, timeMs);
}

void DXRenderer::DrawPanel(DXInterface& interfaceObject, DXPanel& window, uint32_t timeMs)
{
    if (device == nullptr)
        return;
    RendererDrawDevice drawDevice(*this, interfaceObject);
    DrawPanelPass(interfaceObject, window, drawDevice, timeMs);
}
