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
#include <utility>
#include <vector>

// The interface's render states and values are the device's.
constexpr bool SameNumber(uint32_t ours, uint32_t device) { return ours == device; }
// SetRenderState casts the interface's numbers straight to D3DRENDERSTATETYPE without a lookup, so
// a number that differs has to stop the build here.
static_assert(SameNumber(UiRsAlphaTestEnable, D3DRS_ALPHATESTENABLE) && SameNumber(UiRsSrcBlend, D3DRS_SRCBLEND) &&
                  SameNumber(UiRsDestBlend, D3DRS_DESTBLEND) && SameNumber(UiRsAlphaRef, D3DRS_ALPHAREF) &&
                  SameNumber(UiRsAlphaBlendEnable, D3DRS_ALPHABLENDENABLE) &&
                  SameNumber(UiRsStencilEnable, D3DRS_STENCILENABLE) &&
                  SameNumber(UiRsStencilPass, D3DRS_STENCILPASS) && SameNumber(UiRsStencilFunc, D3DRS_STENCILFUNC) &&
                  SameNumber(UiRsStencilRef, D3DRS_STENCILREF) &&
                  SameNumber(UiRsColorWriteEnable, D3DRS_COLORWRITEENABLE),
              "render states");
// Values reach the device unconverted as well, so they need the same match.
static_assert(SameNumber(UiBlendSrcAlpha, D3DBLEND_SRCALPHA) && SameNumber(UiBlendInvSrcAlpha, D3DBLEND_INVSRCALPHA) &&
                  SameNumber(UiStencilKeep, D3DSTENCILOP_KEEP) && SameNumber(UiStencilReplace, D3DSTENCILOP_REPLACE) &&
                  SameNumber(UiCompareEqual, D3DCMP_EQUAL) && SameNumber(UiCompareAlways, D3DCMP_ALWAYS),
              "render values");

namespace {

// Carries the calls of the shared draw passes to the renderer. It holds references to the renderer
// and the interface and so must not outlive them. One is made for each pass, which starts every
// pass with no shift, no saved material and no text sinks.
class RendererDrawDevice : public InterfaceDrawDevice {
public:
    RendererDrawDevice(DXRenderer& renderer, const DXInterface& ui) : m_renderer(renderer), m_ui(ui) {}

    void SetRenderState(uint32_t state, uint32_t value) override
    {
        m_renderer.device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
    }
    void DrawQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, const float* tint) override
    {
        // A plain quad is a turn of 0 about the origin, so it gets the same shift handling and
        // texture checks as a turned one.
        DrawRotatedQuad(buffer, textureIndex, 0.0f, YVector3{0.0f, 0.0f, 0.0f}, tint);
    }
    void DrawRotatedQuad(IDirect3DVertexBuffer9* buffer, int32_t textureIndex, float rotation,
                         const YVector3& offset, const float* tint) override
    {
        // With no shift the renderer's own method does the whole job, including the world
        // transform. The path below exists because that method has no place for an extra move.
        if (m_dx == 0.0f && m_dy == 0.0f) {
            m_renderer.DrawRotatedQuad(&m_ui, buffer, textureIndex, rotation, offset, tint);
            return;
        }
        IDirect3DBaseTexture9* texture = Texture(textureIndex);
        if (buffer == nullptr || texture == nullptr)
            return;
        // Turned about the pivot, then moved; the quads' space has y up.
        D3DXMATRIX world;
        // An unturned quad skips the next block, so the matrix must already be valid and then
        // holds only the shift.
        D3DXMatrixIdentity(&world);
        if (rotation != 0.0f) {
            D3DXMATRIX toPivot;
            D3DXMATRIX turn;
            D3DXMATRIX back;
            D3DXMatrixTranslation(&toPivot, -offset.x, -offset.y, -offset.z);
            D3DXMatrixRotationZ(&turn, -rotation);
            D3DXMatrixTranslation(&back, offset.x, offset.y, offset.z);
            // D3DX matrices apply from left to right: the pivot goes to the origin, the quad
            // turns, the pivot goes back. With a pivot of (100, -50), the point there becomes (0,
            // 0), is not moved by the turn and returns to (100, -50).
            world = toPivot * turn * back;
        }
        D3DXMATRIX shift;
        // The shift counts y downwards, hence the sign: a shift of (10, 20) moves the quad by +10
        // in x and -20 in y.
        D3DXMatrixTranslation(&shift, m_dx, -m_dy, 0.0f);
        // Multiplied on the right so that it comes after the turn. On the left, the shift itself
        // would be swung round the pivot.
        world = world * shift;
        m_renderer.device->SetTransform(D3DTS_WORLD, &world);
        m_renderer.DrawTexturedQuad(buffer, texture, tint);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // The world transform stays on the device, and quads with neither turn nor shift do not
        // set one. Without this reset they would inherit this quad's move.
        m_renderer.device->SetTransform(D3DTS_WORLD, &identity);
    }
    void PushMaterial(const float (&diffuse)[4]) override
    {
        D3DMATERIAL9 saved;
        // The whole material is saved on a stack, so nested pushes come undone in reverse order.
        m_renderer.device->GetMaterial(&saved);
        m_saved.push_back(saved);
        // The tint goes into diffuse only; emissive stays zero from this initialisation.
        D3DMATERIAL9 material = {};
        material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
        material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
        material.Power = 0.9f;
        m_renderer.device->SetMaterial(&material);
    }
    void PopMaterial() override
    {
        // A pop without a push leaves the device's material as it is.
        if (m_saved.empty())
            return;
        m_renderer.device->SetMaterial(&m_saved.back());
        m_saved.pop_back();
    }
    TextSink& Texts(DXFont& font) override
    {
        FontSink* found = nullptr;
        for (FontSink& sink : m_sinks) {
            // Sinks are matched by the font's address, so each font gets one pair, reused for the
            // rest of the pass.
            if (&sink.plain->Font() == &font)
                found = &sink;
        }
        if (found == nullptr) {
            auto plain = std::make_unique<FontTextSink>(font);
            // The shifted sink is built over the plain one. Both live on the heap, so their
            // addresses hold when m_sinks grows and moves its entries.
            auto shifted = std::make_unique<ShiftedTextSink>(*plain);
            m_sinks.push_back(FontSink{std::move(plain), std::move(shifted)});
            found = &m_sinks.back();
        }
        if (m_dx == 0.0f && m_dy == 0.0f)
            return *found->plain;
        // The shift is handed over at this moment, so after SetShift the caller has to ask for the
        // sink again to have its texts moved.
        found->shifted->Shift(m_dx, m_dy);
        return *found->shifted;
    }
    void SetShift(float dx, float dy) override
    {
        m_dx = dx;
        m_dy = dy;
    }

private:
    IDirect3DBaseTexture9* Texture(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_ui.textureSets.size() || m_ui.textureSets[index] == nullptr)
            return nullptr;
        return m_ui.textureSets[index]->GetCurrentTexture();
    }

    DXRenderer& m_renderer;
    const DXInterface& m_ui;
    std::vector<D3DMATERIAL9> m_saved;
    struct FontSink {
        std::unique_ptr<FontTextSink> plain;
        std::unique_ptr<ShiftedTextSink> shifted;  // over plain, moved by the current shift
    };
    std::vector<FontSink> m_sinks;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
};

} // namespace

void DXRenderer::DrawInterface(DXInterface& interfaceObject, uint32_t timeMs)
{
    // Without a device the pass does not run at all, so nothing it does with timeMs happens
    // either.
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
