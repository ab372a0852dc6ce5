// The font's device half: texture, vertex buffer and drawing through the
// font effect.
#include <d3d9.h>
#include <d3dx9.h>

#include "render/font/font.h"
#include "render/font/font_effect_win32.h"

namespace {

// One vertex is x, y and z, which must match the D3DFVF_XYZ format set before drawing.
constexpr UINT kVertexStride = 3 * sizeof(float);

// Draws each batch with the effect's active technique: pass 0 begun with the
// first batch, changes committed for the later ones.
class EffectBatchSink : public FontBatchSink {
public:
    EffectBatchSink(const DXFont& font, IDirect3DDevice9* device, ID3DXEffect* effect)
        : m_font(font), m_device(device), m_effect(effect)
    {
    }
    // Ends the pass only if a batch began it; text without quads leaves the effect untouched.
    ~EffectBatchSink() override
    {
        if (m_begun) {
            m_effect->EndPass();
            m_effect->End();
        }
    }
    EffectBatchSink(const EffectBatchSink&) = delete;
    EffectBatchSink& operator=(const EffectBatchSink&) = delete;

    void DrawBatch(const float (*positions)[4], const float (*texCoords)[4], int32_t count,
                   const float (&selection)[4]) override
    {
        // The vectors are set before the pass begins or is committed, since that is when the
        // effect passes them to the device.
        m_effect->SetVector(Handle(FontHandleSelection),
                            reinterpret_cast<const D3DXVECTOR4*>(selection));
        m_effect->SetVectorArray(Handle(FontHandleCharPosition),
                                 reinterpret_cast<const D3DXVECTOR4*>(positions),
                                 static_cast<UINT>(count));
        m_effect->SetVectorArray(Handle(FontHandleCharTexCoord),
                                 reinterpret_cast<const D3DXVECTOR4*>(texCoords),
                                 static_cast<UINT>(count));
        if (!m_begun) {
            UINT passes = 0;
            // With this flag the effect neither saves nor restores device state, so what the pass
            // sets is still in force after End.
            m_effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
            m_effect->BeginPass(0);
            m_begun = true;
        } else {
            // Inside an active pass, changed parameters reach the device only through
            // CommitChanges; without it a later batch would be drawn with the first one's vectors.
            m_effect->CommitChanges();
        }
        // Each batch starts again at vertex 0 and uses the first count quads, two triangles each:
        // 99 quads are 198 triangles. The z of a vertex says which slot of the arrays it belongs
        // to.
        m_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(count) * 2);
    }

private:
    D3DXHANDLE Handle(int32_t index) const { return FontEffectHandleAt(m_font, index); }

    const DXFont& m_font;
    IDirect3DDevice9* m_device;
    ID3DXEffect* m_effect;
    bool m_begun = false;
};

// Puts sampler 0 back to wrapping, Direct3D's default, for whatever is drawn next.
void RestoreAddressModes(IDirect3DDevice9* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

} // namespace

DXFont::~DXFont()
{
    if (texture != nullptr)
        texture->Release();
    texture = nullptr;
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
    ReleaseFontEffects(*this);
    // The device is cleared without a Release, unlike the texture and the buffer, on each of which
    // the font holds a reference.
    device = nullptr;
}

bool DXFont::CreateTexture(const std::vector<uint8_t>& image)
{
    if (device == nullptr || image.empty())
        return false;
    IDirect3DTexture9* created = nullptr;
    // The image is scaled to a square of textureSize, which must be set by now, with a single mip
    // level. The managed pool lets the texture survive a device reset.
    HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
        device, image.data(), static_cast<UINT>(image.size()), textureSize, textureSize, 1, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
        &created);
    if (FAILED(result) || created == nullptr)
        return false;
    // The old texture goes only once the new one exists, so a failed load keeps the font as it
    // was.
    if (texture != nullptr)
        texture->Release();
    texture = created;
    return true;
}

void DXFont::LoadEffect()
{
    if (device == nullptr)
        return;
    // The buffer's contents do not depend on the effect, so it is made once and kept when the
    // effects are loaded again.
    if (vertexBuffer == nullptr) {
        IDirect3DVertexBuffer9* created = nullptr;
        // 600 vertices of 12 bytes make 7200 bytes.
        if (FAILED(device->CreateVertexBuffer(FontVertexCount * kVertexStride, D3DUSAGE_WRITEONLY,
                                              0, D3DPOOL_MANAGED, &created, nullptr)))
            return;
        void* locked = nullptr;
        // After a failure here vertexBuffer stays null and both draw methods return early on that.
        if (FAILED(created->Lock(0, 0, &locked, 0))) {
            created->Release();
            return;
        }
        WriteFontQuadVertices(static_cast<float(*)[3]>(locked));
        created->Unlock();
        // Stored only when filled, so a buffer that is not null is ready to draw.
        vertexBuffer = created;
    }
    LoadFontEffects(*this);
}

void DXFont::DrawText(float x, float y, uint32_t colour, const char* text, uint32_t blinkTime,
                      uint32_t flags, int32_t selectionStart, int32_t selectionEnd,
                      const std::vector<float>* columnStops,
                      const std::vector<uint8_t>* centredColumns)
{
    if (device == nullptr || text == nullptr)
        return;
    ID3DXEffect* fx = FontEffectInterface(*this);
    if (fx == nullptr || vertexBuffer == nullptr)
        return;

    // The target's size is asked for on each call, since the layout turns pixels into clip space
    // with it and the target may have changed.
    float W = 0.0f;
    float H = 0.0f;
    IDirect3DSurface9* target = nullptr;
    if (SUCCEEDED(device->GetRenderTarget(0, &target)) && target != nullptr) {
        D3DSURFACE_DESC desc;
        if (SUCCEEDED(target->GetDesc(&desc))) {
            W = static_cast<float>(desc.Width);
            H = static_cast<float>(desc.Height);
        }
        // GetRenderTarget adds a reference, which must be given back even when GetDesc fails.
        target->Release();
    }
    // The layout divides by both sizes.
    if (W <= 0.0f || H <= 0.0f)
        return;
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, vertexBuffer, 0, kVertexStride);

    FontColours colours = FontColoursFor(colour, blinkTime);
    // No matrix is set for this technique's text: its quads are laid out in clip space already.
    fx->SetTechnique(FontEffectHandleAt(*this, FontHandleDrawText2D));
    fx->SetVector(FontEffectHandleAt(*this, FontHandleColor),
                  reinterpret_cast<const D3DXVECTOR4*>(colours.color));
    fx->SetVector(FontEffectHandleAt(*this, FontHandleCursorColor),
                  reinterpret_cast<const D3DXVECTOR4*>(colours.cursorColor));
    fx->SetVector(FontEffectHandleAt(*this, FontHandleSelectionColor),
                  reinterpret_cast<const D3DXVECTOR4*>(colours.selectionColor));
    fx->SetTexture(FontEffectHandleAt(*this, FontHandleFontTexture), texture);
    {
        // The inner block makes the sink's destructor end the pass before the address modes are
        // put back.
        EffectBatchSink sink(*this, device, fx);
        LayoutText2D(W, H, x, y, text, flags, selectionStart, selectionEnd, columnStops,
                     centredColumns, sink);
    }
    RestoreAddressModes(device);
}

int32_t DXFont::DrawText3D(const char* text)
{
    if (device == nullptr || text == nullptr)
        return E_FAIL;
    ID3DXEffect* fx = FontEffectInterface(*this);
    // Unlike a null device or text, a font whose effect or buffer failed to load counts as success
    // and draws nothing.
    if (fx == nullptr || vertexBuffer == nullptr)
        return S_OK;
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, vertexBuffer, 0, kVertexStride);

    D3DXMATRIX world;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX worldView;
    D3DXMATRIX worldViewProjection;
    // Direct3D multiplies row vectors from the left, so the order is world, view, projection;
    // swapping the factors would misplace the text.
    D3DXMatrixMultiply(&worldView, &world, &view);
    D3DXMatrixMultiply(&worldViewProjection, &worldView, &projection);
    fx->SetMatrix(FontEffectHandleAt(*this, FontHandleWorldViewProj), &worldViewProjection);
    fx->SetTechnique(FontEffectHandleAt(*this, FontHandleDrawText3D));
    const D3DXVECTOR4 black(0.0f, 0.0f, 0.0f, 1.0f);
    fx->SetVector(FontEffectHandleAt(*this, FontHandleColor), &black);
    fx->SetTexture(FontEffectHandleAt(*this, FontHandleFontTexture), texture);
    fx->SetInt(FontEffectHandleAt(*this, FontHandleTextureFilter), D3DTEXF_POINT);
    fx->SetInt(FontEffectHandleAt(*this, FontHandleCullMode), D3DCULL_CCW);
    {
        // The block ends the pass before the sampler is reset, as in DrawText.
        EffectBatchSink sink(*this, device, fx);
        LayoutText3D(text, sink);
    }
    RestoreAddressModes(device);
    return S_OK;
}
