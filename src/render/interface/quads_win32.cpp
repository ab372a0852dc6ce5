// Textured interface quads: pieces and window backgrounds drawn with the
// sprite effect, optionally turned about a pivot.
#include "render/renderer.h"

#include "render/device/screen_rect.h"
#include "render/effects/compiled_effect.h"
#include "render/textures/texture_pack.h"
#include "ui/interface.h"
#include "ui/widgets/overlay.h"

namespace {

IDirect3DBaseTexture9* CurrentTexture(const DXInterface& ui, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= ui.textureSets.size() || ui.textureSets[index] == nullptr)
        return nullptr;
    return ui.textureSets[index]->GetCurrentTexture();
}

} // namespace

void DXRenderer::DrawTexturedQuad(IDirect3DVertexBuffer9* vertexBuffer, IDirect3DBaseTexture9* texture,
                                  const float* colour)
{
    if (vertexBuffer == nullptr || texture == nullptr || colorEffect == nullptr || colorEffect->effect == nullptr)
        return;
    static const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ID3DXEffect* effect = colorEffect->effect;
    device->SetTexture(0, texture);
    // The 2D mode's point sampling: a text drawn before leaves its font
    // effect's filtering behind, which would blur the pieces.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    // Clears the shaders of earlier draws. Where the technique sets none of its own, the fixed
    // pipeline runs, and that is what reads the D3DTS_WORLD matrix set by the callers.
    device->SetPixelShader(nullptr);
    device->SetVertexShader(nullptr);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(ScreenVertex));
    device->SetFVF(ScreenVertexFormat);
    effect->SetTechnique(colorEffect->handles[ColorEffectDrawSprite]);
    // The effect keeps its colour between draws, so a null colour must be written as opaque white;
    // otherwise the previous quad's tint would remain.
    effect->SetVector(colorEffect->handles[ColorEffectColor], reinterpret_cast<const D3DXVECTOR4*>(colour != nullptr ? colour : white));
    effect->CommitChanges();
    UINT passes = 0;
    // With this flag the effect does not put device states back at End, so states set by the
    // technique stay for whatever is drawn next.
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    effect->BeginPass(0);
    // Two triangles as a fan use four vertices, (0, 1, 2) and (0, 2, 3), so the buffer must list
    // the corners in order round the quad.
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    effect->EndPass();
    effect->End();
    // Unbinding makes the device drop its reference to the texture.
    device->SetTexture(0, nullptr);
}

void DXRenderer::DrawRotatedQuad(const DXInterface* textureOwner, IDirect3DVertexBuffer9* vertexBuffer,
                                 int32_t textureIndex, float angle, const YVector3& pivot, const float* colour)
{
    if (textureOwner == nullptr || vertexBuffer == nullptr || textureIndex == -1)
        return;
    IDirect3DBaseTexture9* texture = CurrentTexture(*textureOwner, textureIndex);
    if (texture == nullptr)
        return;
    // At angle 0 the world transform is left alone and the pivot has no effect; the quad relies on
    // the identity that earlier draws put back.
    if (angle != 0.0f) {
        D3DXMATRIX toPivot;
        D3DXMATRIX turn;
        D3DXMATRIX back;
        D3DXMatrixTranslation(&toPivot, -pivot.x, -pivot.y, -pivot.z);
        // The sign makes positive angles turn clockwise with y up: at a quarter turn, a point 10
        // to the right of the pivot ends 10 below it.
        D3DXMatrixRotationZ(&turn, -angle);
        D3DXMatrixTranslation(&back, pivot.x, pivot.y, pivot.z);
        D3DXMATRIX world = toPivot * turn * back;
        device->SetTransform(D3DTS_WORLD, &world);
    }
    DrawTexturedQuad(vertexBuffer, texture, colour);
    if (angle != 0.0f) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
    }
}

void DXRenderer::DrawWindowBackgrounds(const DXInterface& ui)
{
    for (const DXOverlay* background : ui.backgrounds) {
        if (background == nullptr || background->visible == 0 || background->textureIndex == -1)
            continue;
        // A missing texture arrives as null and DrawTexturedQuad skips it, so one bad index does
        // not stop the backgrounds after it.
        DrawTexturedQuad(background->vertexBuffer, CurrentTexture(ui, background->textureIndex), background->tint);
    }
}
