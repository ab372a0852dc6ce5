// The handle table of an effect record and the parameters it sets from the
// device state.
#include "render/effects/effect_registry.h"

#include <d3dx9.h>

#include <cstdio>

// Looks every name up once, so that the setters only index arrays. Handles belong to one effect
// object, so this must run after each load and reload; with a null effect it clears them all,
// leaving none from a released effect.
void DXShaderEffect::ResolveHandles()
{
    ID3DXEffect* fx = effect;
    for (int32_t i = 0; i < EffectNameCount; ++i) {
        const DXEffectName& entry = EffectNameTable[i];
        if (fx == nullptr)
            handles[i] = nullptr;
        else if (i < EffectTechniqueCount)
            handles[i] = fx->GetTechniqueByName(entry.name);
        else if (entry.bySemantic)
            handles[i] = fx->GetParameterBySemantic(nullptr, entry.name);
        else
            handles[i] = fx->GetParameterByName(nullptr, entry.name);
    }
    for (int32_t i = 0; i < EffectSemanticCount; ++i)
        semanticHandles[i] = fx != nullptr ? fx->GetParameterBySemantic(nullptr, EffectSemanticNames[i]) : nullptr;
    ambientHandle = fx != nullptr ? fx->GetParameterBySemantic(nullptr, "Ambient") : nullptr;
    lightCount = 0;
    for (uint32_t light = 0; light < static_cast<uint32_t>(EffectLightCount); ++light) {
        bool any = false;
        for (int32_t k = 0; k < EffectLightSemanticCount; ++k) {
            // A pattern such as "Light%uDiffuse" with light 2 becomes "Light2Diffuse"; snprintf
            // keeps a longer result within the array.
            char semantic[64];
            std::snprintf(semantic, sizeof semantic, EffectLightSemanticPatterns[k], light);
            DXEffectHandle h = fx != nullptr ? fx->GetParameterBySemantic(nullptr, semantic) : nullptr;
            lightHandles[light][k] = h;
            any = any || h != nullptr;
        }
        // Holds the highest light in use plus one, not the number of lights: handles for lights 0
        // and 2 alone give 3, and SetLightPart skips light 1.
        if (any)
            lightCount = light + 1;
    }
}

namespace {

D3DXVECTOR4 ColourVector(const D3DCOLORVALUE& c) { return D3DXVECTOR4(c.r, c.g, c.b, c.a); }

// Sets a matrix, its inverse and the transpose of its inverse through the
// three handles that exist.
void SetMatrixTriple(ID3DXEffect* fx, const DXEffectHandle* h, const D3DXMATRIX& m)
{
    if (h[0] != nullptr)
        fx->SetMatrix(h[0], &m);
    // Inverting is the costly part, so it is left out when neither derived form is wanted.
    if (h[1] == nullptr && h[2] == nullptr)
        return;
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &m);
    if (h[1] != nullptr)
        fx->SetMatrix(h[1], &inverse);
    if (h[2] != nullptr) {
        D3DXMATRIX transpose;
        // Built from the inverse already at hand. This is the form that carries normals correctly
        // through a matrix with uneven scaling.
        D3DXMatrixTranspose(&transpose, &inverse);
        fx->SetMatrix(h[2], &transpose);
    }
}

// Lets the setters find out that nothing is wanted before they read the device or multiply
// matrices.
bool AnyHandle(const DXEffectHandle* h, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (h[i] != nullptr)
            return true;
    }
    return false;
}

// Transforms read from the device at most once a call.
class DeviceTransforms {
public:
    // Made anew in each setter call, since the device transforms may change between calls and
    // nothing here would notice.
    explicit DeviceTransforms(IDirect3DDevice9* device) : m_device(device) {}
    const D3DXMATRIX& Projection() { return Get(D3DTS_PROJECTION, m_projection, m_haveProjection); }
    const D3DXMATRIX& View() { return Get(D3DTS_VIEW, m_view, m_haveView); }
    const D3DXMATRIX& World() { return Get(D3DTS_WORLD, m_world, m_haveWorld); }

private:
    const D3DXMATRIX& Get(D3DTRANSFORMSTATETYPE which, D3DXMATRIX& m, bool& have)
    {
        // The first request reads the device and later ones reuse the member. The identity gives
        // the matrix defined values should GetTransform fail. The returned reference lasts as long
        // as this object.
        if (!have) {
            D3DXMatrixIdentity(&m);
            m_device->GetTransform(which, &m);
            have = true;
        }
        return m;
    }
    IDirect3DDevice9* m_device;
    D3DXMATRIX m_projection, m_view, m_world;
    bool m_haveProjection = false, m_haveView = false, m_haveWorld = false;
};

} // namespace

// Copies the device's current material into the parameters the effect declares; an effect without
// any of the five costs no device read.
void DXShaderEffect::SetMaterialPart(IDirect3DDevice9* device)
{
    const DXEffectHandle* h = semanticHandles;
    if (effect == nullptr || !AnyHandle(h, EffectMaterialSemanticCount))
        return;
    D3DMATERIAL9 material = {};
    device->GetMaterial(&material);
    D3DXVECTOR4 v;
    // SetVector needs an address, and a temporary has none to give, so the colour is assigned to v
    // and the address of v is passed. The same form is used for the light colours.
    if (h[EffectSemantic::MaterialAmbient] != nullptr)
        effect->SetVector(h[EffectSemantic::MaterialAmbient], &(v = ColourVector(material.Ambient)));
    if (h[EffectSemantic::MaterialDiffuse] != nullptr)
        effect->SetVector(h[EffectSemantic::MaterialDiffuse], &(v = ColourVector(material.Diffuse)));
    if (h[EffectSemantic::MaterialEmissive] != nullptr)
        effect->SetVector(h[EffectSemantic::MaterialEmissive], &(v = ColourVector(material.Emissive)));
    if (h[EffectSemantic::MaterialSpecular] != nullptr)
        effect->SetVector(h[EffectSemantic::MaterialSpecular], &(v = ColourVector(material.Specular)));
    if (h[EffectSemantic::MaterialPower] != nullptr)
        effect->SetFloat(h[EffectSemantic::MaterialPower], material.Power);
}

// Finds the far distance by taking the clip-space point at depth 1 back through the inverse
// projection. For a left-handed perspective with near 1 and far 100 this gives z = 1 and w = 0.01,
// so 100 is sent.
void DXShaderEffect::SetFarPlanePart(IDirect3DDevice9* device)
{
    if (effect == nullptr || semanticHandles[EffectSemantic::FarPlane] == nullptr)
        return;
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &projection);
    D3DXVECTOR4 p;
    D3DXVECTOR4 farPoint(0.0f, 0.0f, 1.0f, 1.0f);
    D3DXVec4Transform(&p, &farPoint, &inverse);
    // A zero w means the point has no finite distance; 0 is sent instead of dividing.
    effect->SetFloat(semanticHandles[EffectSemantic::FarPlane], p.w != 0.0f ? p.z / p.w : 0.0f);
}

// Sends each matrix group the effect declares. D3DX multiplies row vectors from the left, so
// products read in the order applied: world, then view, then projection.
void DXShaderEffect::SetTransformPart(IDirect3DDevice9* device)
{
    if (effect == nullptr)
        return;
    const DXEffectHandle* h = semanticHandles;
    DeviceTransforms t(device);
    // The test comes before the call because t.Projection() is an argument and would read the
    // device even if SetMatrixTriple then set nothing.
    if (AnyHandle(h + EffectSemantic::Projection, 3))
        SetMatrixTriple(effect, h + EffectSemantic::Projection, t.Projection());
    if (AnyHandle(h + EffectSemantic::View, 3))
        SetMatrixTriple(effect, h + EffectSemantic::View, t.View());
    if (AnyHandle(h + EffectSemantic::ViewProjection, 3))
        SetMatrixTriple(effect, h + EffectSemantic::ViewProjection, t.View() * t.Projection());
    if (AnyHandle(h + EffectSemantic::World, 3))
        SetMatrixTriple(effect, h + EffectSemantic::World, t.World());
    if (AnyHandle(h + EffectSemantic::WorldView, 3))
        SetMatrixTriple(effect, h + EffectSemantic::WorldView, t.World() * t.View());
    if (AnyHandle(h + EffectSemantic::WorldViewProjection, 3))
        SetMatrixTriple(effect, h + EffectSemantic::WorldViewProjection,
                        t.World() * t.View() * t.Projection());
    if (h[EffectSemantic::Eye] != nullptr) {
        // The camera sits at the origin of view space, so the inverse of world * view takes it
        // into model space. With an identity view and a world that moves by (10, 0, 0), the eye
        // comes out as (-10, 0, 0).
        D3DXMATRIX worldView = t.World() * t.View();
        D3DXMATRIX inverse;
        D3DXMatrixInverse(&inverse, nullptr, &worldView);
        D3DXVECTOR4 eye;
        D3DXVECTOR4 origin(0.0f, 0.0f, 0.0f, 1.0f);
        D3DXVec4Transform(&eye, &origin, &inverse);
        effect->SetVector(h[EffectSemantic::Eye], &eye);
    }
}

void DXShaderEffect::SetAmbientPart(IDirect3DDevice9* device)
{
    if (effect == nullptr || ambientHandle == nullptr)
        return;
    DWORD ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    // The render state packs the colour as 0xAARRGGBB. The shifts pick out red, green and blue and
    // scale them to 0..1: 0x00FF8000 gives x 1.0, y about 0.502 and z 0.
    D3DXVECTOR4 v(((ambient >> 16) & 0xFF) / 255.0f, ((ambient >> 8) & 0xFF) / 255.0f,
                  (ambient & 0xFF) / 255.0f, static_cast<float>((ambient >> 24) & 0xFF));
    effect->SetVector(ambientHandle, &v);
}

// Sends the device lights 0 to lightCount - 1 to the parameters of the same number.
void DXShaderEffect::SetLightPart(IDirect3DDevice9* device)
{
    if (effect == nullptr || lightCount == 0)
        return;
    // Shared by all lights of the call, so world and view are each read once at most.
    DeviceTransforms t(device);
    for (uint32_t n = 0; n < lightCount; ++n) {
        const DXEffectHandle* h = lightHandles[n];
        // Skips gaps in the numbering, which lightCount includes.
        if (!AnyHandle(h, EffectLightSemanticCount))
            continue;
        // Zeroed so that the values are defined even if the device has nothing for this index.
        D3DLIGHT9 light = {};
        device->GetLight(n, &light);
        D3DXVECTOR4 v;
        if (h[EffectLightSemantic::Diffuse] != nullptr)
            effect->SetVector(h[EffectLightSemantic::Diffuse], &(v = ColourVector(light.Diffuse)));
        if (h[EffectLightSemantic::Specular] != nullptr)
            effect->SetVector(h[EffectLightSemantic::Specular], &(v = ColourVector(light.Specular)));
        if (h[EffectLightSemantic::Ambient] != nullptr)
            effect->SetVector(h[EffectLightSemantic::Ambient], &(v = ColourVector(light.Ambient)));
        // With w = 1 a position takes part in translation; with w = 0 a direction is only rotated
        // and scaled.
        D3DXVECTOR4 position(light.Position.x, light.Position.y, light.Position.z, 1.0f);
        D3DXVECTOR4 direction(light.Direction.x, light.Direction.y, light.Direction.z, 0.0f);
        if (h[EffectLightSemantic::Position] != nullptr || h[EffectLightSemantic::Direction] != nullptr) {
            D3DXMATRIX inverseWorld;
            // Device lights are given in world space, so the inverse world matrix brings them into
            // the model's space.
            D3DXMatrixInverse(&inverseWorld, nullptr, &t.World());
            if (h[EffectLightSemantic::Position] != nullptr) {
                D3DXVec4Transform(&v, &position, &inverseWorld);
                effect->SetVector(h[EffectLightSemantic::Position], &v);
            }
            if (h[EffectLightSemantic::Direction] != nullptr) {
                D3DXVec4Transform(&v, &direction, &inverseWorld);
                // A scaled world changes the length: a scale of 2 halves the direction under the
                // inverse, and normalising makes it 1 again.
                D3DXVec4Normalize(&v, &v);
                effect->SetVector(h[EffectLightSemantic::Direction], &v);
            }
        }
        if (h[EffectLightSemantic::PositionWorld] != nullptr)
            effect->SetVector(h[EffectLightSemantic::PositionWorld], &position);
        if (h[EffectLightSemantic::DirectionWorld] != nullptr)
            effect->SetVector(h[EffectLightSemantic::DirectionWorld], &direction);
        if (h[EffectLightSemantic::PositionView] != nullptr) {
            D3DXVec4Transform(&v, &position, &t.View());
            effect->SetVector(h[EffectLightSemantic::PositionView], &v);
        }
        if (h[EffectLightSemantic::DirectionView] != nullptr) {
            D3DXVec4Transform(&v, &direction, &t.View());
            effect->SetVector(h[EffectLightSemantic::DirectionView], &v);
        }
        // The order must follow the constants from Range to Phi, as the loop subtracts Range to
        // index it: k = 11 takes values[2], Attenuation0.
        const float values[] = {light.Range,        light.Falloff,      light.Attenuation0,
                                light.Attenuation1, light.Attenuation2, light.Theta,
                                light.Phi};
        for (int32_t k = EffectLightSemantic::Range; k <= EffectLightSemantic::Phi; ++k) {
            if (h[k] != nullptr)
                effect->SetFloat(h[k], values[k - EffectLightSemantic::Range]);
        }
    }
}

// Sends everything at once. Each part checks its own handles and reads its own device state, so
// their order does not matter.
void DXShaderEffect::SetMatrices(IDirect3DDevice9* device)
{
    SetMaterialPart(device);
    SetTransformPart(device);
    SetAmbientPart(device);
    SetFarPlanePart(device);
    SetLightPart(device);
}

void DXShaderEffect::SetMaterialParameters(IDirect3DDevice9* device) { SetMaterialPart(device); }

void DXShaderEffect::SetTransformParameters(IDirect3DDevice9* device)
{
    SetTransformPart(device);
    // The far plane is derived from the projection, so it has to be sent again whenever the
    // transforms are.
    SetFarPlanePart(device);
}

void DXShaderEffect::SetLightParameters(IDirect3DDevice9* device)
{
    SetAmbientPart(device);
    SetLightPart(device);
}
