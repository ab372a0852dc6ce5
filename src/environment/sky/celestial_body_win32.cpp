/*
 * Draws the sun and moon discs with Direct3D 9. CreateParts makes the quad, texture and effect;
 * each Draw then sets its technique and values, has ProjectToScreen write the quad's matrix into
 * the effect, and runs DrawQuad followed by RestoreStates. The projection has to succeed before
 * DrawQuad, which would otherwise use the matrix of an earlier draw.
 */
#include "environment/sky/celestial_body.h"

#include "environment/sky/celestial_halo.h"
#include "environment/sky/sky_device_win32.h"
#include "render/effects/effect_registry.h"

namespace {

// Follows D3DFVF_XYZ | D3DFVF_TEX1: three position floats, then one texture pair. The size is also
// the stream stride.
struct QuadVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(QuadVertex) == 20, "QuadVertex is 20 bytes");

// In triangle strip order, the two middle corners shared by both triangles.
// BodyPlacement::Transform takes (1, 1, 1) to (x + sx, y + s, 1), so depth stays at the far end.
const QuadVertex kQuad[4] = {{1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, 1, 1, 0, 1}, {-1, -1, 1, 0, 0}};

YMatrix4 DeviceMatrix(IDirect3DDevice9* device, D3DTRANSFORMSTATETYPE which)
{
    D3DMATRIX m = {};
    device->GetTransform(which, &m);
    YMatrix4 out;
    std::memcpy(out.m, &m, sizeof(out.m));
    return out;
}

} // namespace

void YorvuCelestialBody::ReleaseParts()
{
    ReleaseDeviceObject(quad);
    delete texture;
    texture = nullptr;
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}

// May run again on the same body: the old quad and texture are replaced. Only a missing quad
// counts as failure.
bool YorvuCelestialBody::CreateParts(IDirect3DDevice9* device_, const char* textureName)
{
    device = device_;
    if (device == nullptr)
        return false;
    ReleaseDeviceObject(quad);
    quad = FilledVertexBuffer(device, kQuad, sizeof(kQuad), D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1);
    delete texture;
    // A missing image leaves the body without a disc.
    texture = LoadPackTexture(device, textureName, ".dds", "Texture");
    // Opened once, since ReleaseParts gives back a single reference.
    if (effect == nullptr)
        OpenEffect(&effect, "Sun.fx", device, nullptr, nullptr);
    return quad != nullptr;
}

bool YorvuCelestialBody::ProjectToScreen(float radius, BodyPlacement* rect)
{
    if (device == nullptr)
        return false;
    D3DVIEWPORT9 viewport = {};
    device->GetViewport(&viewport);
    BodyPlacement placement;
    // On failure neither rect nor the effect's matrix is touched, so callers must not draw.
    if (!PlaceBodyOnScreen(direction, DeviceMatrix(device, D3DTS_VIEW), DeviceMatrix(device, D3DTS_PROJECTION),
                           static_cast<float>(viewport.Width), static_cast<float>(viewport.Height), radius, placement))
        return false;
    if (rect != nullptr)
        *rect = placement;
    SetFxMatrix(effect, EffectName::Transform, placement.Transform().m);
    return true;
}

// Needs the device, quad and effect; both Draw methods check the last two first. The effect runs
// without saving states, so what its passes change stays set until RestoreStates.
void YorvuCelestialBody::DrawQuad(bool keepDepth)
{
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device->SetStreamSource(0, quad, 0, sizeof(QuadVertex));
    DrawAllPasses(effect->effect, D3DXFX_DONOTSAVESTATE, [&](UINT) {
        if (!keepDepth)
            device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    });
}

// Sets fixed values, not those found before the draw; a caller that wants others must set them
// again.
void YorvuCelestialBody::RestoreStates()
{
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// A repeated create keeps the halo it has: each GetSharedHalo call with a device counts another
// user, while the destructor gives back only one.
bool YorvuSun::Create(IDirect3DDevice9* device_)
{
    if (!CreateParts(device_, "sun"))
        return false;
    // A disc that waits for the device lock has no size yet: the halo takes
    // it at its first draw.
    if (texture != nullptr && halo == nullptr)
        halo = GetSharedHalo(device, TextureWidth(texture->GetCurrentTexture()));
    return true;
}

void YorvuSun::Draw(bool keepDepth)
{
    if (texture == nullptr || Fx(effect) == nullptr || quad == nullptr)
        return;
    SetFxTechnique(effect, EffectName::RenderSun);
    SetFxTexture(effect, EffectName::SunTexture, texture->GetCurrentTexture());
    SetFxVector(effect, EffectName::SunColor, 2.0f * colour[0], colour[1] / 255.0f, colour[2] / 255.0f, 0.0f);
    if (!ProjectToScreen(SunRadius, nullptr))
        return;
    DrawQuad(keepDepth);
    RestoreStates();
}

bool YorvuMoon::Create(IDirect3DDevice9* device_)
{
    const bool made = CreateParts(device_, "moon");
    // Set whether or not the parts were made, so a failed create still leaves the moon white.
    colour[0] = colour[1] = colour[2] = 255.0f;
    return made;
}

void YorvuMoon::Draw(bool keepDepth)
{
    if (texture == nullptr || Fx(effect) == nullptr || quad == nullptr)
        return;
    if (!ProjectToScreen(MoonRadius, nullptr))
        return;
    SetFxTechnique(effect, EffectName::RenderMoon);
    // The moon's image goes into the same parameter as the sun's and the halo's, so each draw has
    // to set it afresh.
    SetFxTexture(effect, EffectName::SunTexture, texture->GetCurrentTexture());
    float moonPhase[4];
    MoonPhaseVector(phase, sunBrightness, moonPhase);
    SetFxVector(effect, EffectName::MoonPhase, moonPhase[0], moonPhase[1], moonPhase[2], moonPhase[3]);
    DrawQuad(keepDepth);
    RestoreStates();
}
