// The fixed state sets of the 3D and 2D passes, the fog set-up and the
// screen-rectangle draw.
#include "render/renderer.h"

#include "core/material.h"
#include "render/device/device_rules.h"
#include "render/device/screen_rect.h"

#include <cstring>

// The passes below hand the record to SetMaterial through a reinterpret_cast. This checks the size
// only, so the order of the fields must be kept by hand.
static_assert(sizeof(YMaterialRecord) == sizeof(D3DMATERIAL9), "material record is the device's");

namespace {

// SetRenderState takes every value as a DWORD, and the fog distances must arrive as the float's
// bit pattern: 1.0f goes in as 0x3F800000, where a plain conversion would give 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void EnableLights(IDirect3DDevice9* device, uint32_t count, bool on)
{
    for (uint32_t i = 0; i < count; ++i)
        device->LightEnable(i, on ? TRUE : FALSE);
}

} // namespace

// Sets only the states listed here; depth testing, alpha testing and the filters are left as End2D
// or other code set them.
bool DXRenderer::SetSceneStates()
{
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    EnableLights(device, lightCount, true);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    YMaterial material;
    device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material.material));
    if (multisampleType > 0)
        device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    return true;
}

// Pairs with End2D. savedAmbient is a single slot, so a second call before End2D would save the
// white ambient over the scene's own.
bool DXRenderer::Begin2D()
{
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DWORD ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    savedAmbient = ambient;
    // The lights go off below, so full ambient on the white material is what keeps fixed-function
    // quads at full brightness.
    device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
    YMaterial material;
    material.SetWhite();
    device->SetMaterial(reinterpret_cast<const D3DMATERIAL9*>(&material.material));
    EnableLights(device, lightCount, false);
    // Point sampling without mip levels keeps a texture drawn at its own size sharp, with no
    // blending between neighbouring texels.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    if (multisampleType > 0)
        device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    return true;
}

// Only the ambient colour is restored from a saved value. The other states are set to fixed scene
// values, so anything different in force before Begin2D is lost.
bool DXRenderer::End2D()
{
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, savedAmbient);
    EnableLights(device, lightCount, true);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    if (multisampleType > 0)
        device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    return true;
}

bool DXRenderer::SetFog(float red, float green, float blue, float alpha, float start, float end)
{
    // Fog mode 0 returns before a state is touched, so the previous fog settings stay in force.
    if (capsSummary.fogMode == 0)
        return false;
    device->SetRenderState(D3DRS_FOGCOLOR, FogColour(red, green, blue, alpha));
    device->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
    device->SetRenderState(D3DRS_FOGEND, FloatBits(end));
    // Mode 1 computes fog per pixel from the table, other non-zero modes per vertex. Each branch
    // switches the other kind off, so that a change of mode does not leave both set.
    if (capsSummary.fogMode == 1) {
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    } else {
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        // Vertex fog then goes by depth and not by true distance from the eye.
        device->SetRenderState(D3DRS_RANGEFOGENABLE, FALSE);
    }
    return true;
}

bool DXRenderer::DrawTexturedRect(IDirect3DVertexBuffer9* buffer, IDirect3DBaseTexture9* texture)
{
    if (buffer == nullptr || texture == nullptr)
        return false;
    device->SetTexture(0, texture);
    device->SetPixelShader(nullptr);
    device->SetVertexShader(nullptr);
    device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    device->SetFVF(ScreenVertexFormat);
    // Two triangles share the first corner, 0-1-2 and 0-2-3, so the buffer must hold its corners
    // in fan order.
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
    // The device holds a reference to a bound texture; unbinding drops it, so the texture can be
    // freed after the draw.
    device->SetTexture(0, nullptr);
    return true;
}
