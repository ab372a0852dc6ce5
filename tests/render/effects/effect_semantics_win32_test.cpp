// The standard-semantic parameters of an effect record, set from the
// device's state: matrices with their inverses and inverse transposes, the
// eye in object space, the far plane, the ambient colour, the material and
// the lights, on an effect of ours that declares those semantics and is
// created by the device library.
#include "render/effects/effect_registry.h"

#include "effects/effect_writer.h"
#include "support/object_mesh_fixture.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Takes the parameter by value, so the copy gets the semantic and can go straight into an
// initialiser list. FxMatrix needs no such wrapping, as it takes the semantic as its second
// argument.
FxParameter With(FxParameter parameter, const char* semantic)
{
    parameter.semantic = semantic;
    return parameter;
}

// An effect with one technique and, when asked, the two material semantics.
ID3DXEffect* SemanticEffect(IDirect3DDevice9* device, bool material)
{
    FxEffect fx;
    // Lights 0, 1 and 2 each appear in at least one semantic. Light2Diffuse names the highest, and
    // the first test's expected light count of 3 rests on it.
    fx.parameters = {FxMatrix("projection", "Projection"),
                     FxMatrix("projectionInverse", "ProjectionInverse"),
                     FxMatrix("viewInverseTranspose", "ViewInverseTranspose"),
                     FxMatrix("viewProjection", "ViewProjection"),
                     FxMatrix("world", "World"),
                     FxMatrix("worldView", "WorldView"),
                     FxMatrix("worldViewProjectionInverse", "WorldViewProjectionInverse"),
                     With(FxVector("eye", 4), "Eye"),
                     With(FxFloat("farPlane"), "FarPlane"),
                     With(FxVector("ambient", 4), "Ambient"),
                     With(FxVector("light2Diffuse", 4), "Light2Diffuse"),
                     With(FxFloat("light0Range"), "Light0Range"),
                     With(FxVector("light1PositionView", 4), "Light1PositionView"),
                     With(FxVector("light1Direction", 4), "Light1Direction")};
    if (material) {
        fx.parameters.push_back(With(FxVector("materialDiffuse", 4), "MaterialDiffuse"));
        fx.parameters.push_back(With(FxFloat("materialPower"), "MaterialPower"));
    }
    FxPass pass;
    pass.states = {FxSetInt(FxOp::ZEnable, 1)};
    fx.techniques = {{"Plain", {}, {pass}}};
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed write is recorded but does not end the function. The result of the creation is not
    // tested either: the pointer starts as null, so callers must check it before use, and an
    // effect they get is theirs to release.
    EXPECT_TRUE(WriteEffectFile(fx, bytes, error)) << error;
    ID3DXEffect* effect = nullptr;
    D3DXCreateEffect(device, bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, D3DXFX_NOT_CLONEABLE,
                     nullptr, &effect, nullptr);
    return effect;
}

// No determinant is asked for and a failed inversion is not reported, so the argument must be
// invertible. The fixture's matrices are: a scale of 2 with a move, a rigid view and a perspective
// projection.
D3DXMATRIX Inverse(const D3DXMATRIX& m)
{
    D3DXMATRIX out;
    D3DXMatrixInverse(&out, nullptr, &m);
    return out;
}

D3DXMATRIX Transpose(const D3DXMATRIX& m)
{
    D3DXMATRIX out;
    D3DXMatrixTranspose(&out, &m);
    return out;
}

D3DLIGHT9 PointLight(float x, float y, float z, float range, float red)
{
    D3DLIGHT9 light = {};
    light.Type = D3DLIGHT_POINT;
    light.Position = D3DVECTOR{x, y, z};
    // Direct3D does not use the direction of a point light for lighting, but it is kept with the
    // light and can be read back, which Light1Direction needs.
    light.Direction = D3DVECTOR{0.0f, -2.0f, 0.0f};
    light.Range = range;
    light.Diffuse = D3DCOLORVALUE{red, 0.25f, 0.5f, 1.0f};
    return light;
}

struct EffectSemantics : ::testing::Test {
    void SetUp() override
    {
        // A null device is a fatal failure here, and GoogleTest then skips the test body. There is
        // no TearDown: the state set below stays on the device, and each test sets it afresh.
        device = MeshTestDevice();
        ASSERT_NE(device, nullptr);
        D3DXMATRIX scale, move;
        D3DXMatrixScaling(&scale, 2.0f, 2.0f, 2.0f);
        D3DXMatrixTranslation(&move, 3.0f, -1.0f, 7.0f);
        // With row vectors the left factor applies first, so points are doubled and then moved. In
        // the other order the move would be doubled too, to (6, -2, 14).
        world = scale * move;
        const D3DXVECTOR3 eye(10.0f, 5.0f, -20.0f), at(0.0f, 1.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 1.5f, 0.5f, 200.0f);
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_ARGB(0x80, 0x40, 0x20, 0x10));
        D3DMATERIAL9 material = {};
        material.Diffuse = D3DCOLORVALUE{0.9f, 0.8f, 0.7f, 1.0f};
        material.Power = 12.0f;
        device->SetMaterial(&material);
        // The light's number is worked into its values, so a parameter filled from the wrong light
        // shows up. Light 1 gets position (2, 2, 3), range 11 and red 0.2. No light is enabled;
        // the tests only need the stored properties.
        for (DWORD i = 0; i < 3; ++i) {
            const D3DLIGHT9 light = PointLight(1.0f + i, 2.0f, 3.0f * i, 10.0f + i, 0.1f * (i + 1));
            device->SetLight(i, &light);
        }
    }
    D3DXMATRIX Matrix(ID3DXEffect* fx, const char* name)
    {
        D3DXMATRIX m;
        fx->GetMatrix(fx->GetParameterByName(nullptr, name), &m);
        return m;
    }
    D3DXVECTOR4 Vector(ID3DXEffect* fx, const char* name)
    {
        D3DXVECTOR4 v;
        fx->GetVector(fx->GetParameterByName(nullptr, name), &v);
        return v;
    }

    IDirect3DDevice9* device = nullptr;
    D3DXMATRIX world, view, projection;
};

void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what)
{
    // The tolerance is relative for entries above 1 in size and absolute below: 200 may be off by
    // 0.2, while 0.01 may be off by 0.001. Without the floor, entries that should be zero would
    // have to match exactly.
    for (int i = 0; i < 16; ++i) {
        const float e = expected[i];
        EXPECT_NEAR(actual[i], e, 1e-3f * std::max(1.0f, std::fabs(e))) << what << " [" << i << "]";
    }
}

void ExpectVector(const D3DXVECTOR4& actual, const D3DXVECTOR4& expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f * std::max(1.0f, std::fabs(expected[i]))) << what << " [" << i << "]";
}

} // namespace

TEST_F(EffectSemantics, EverySemanticTakesItsValueFromTheDevice)
{
    ID3DXEffect* fx = SemanticEffect(device, true);
    ASSERT_NE(fx, nullptr);
    DXShaderEffect record;
    // ResolveHandles works on the effect held by the record, so the assignment has to come first.
    record.effect = fx;
    record.ResolveHandles();
    EXPECT_EQ(record.lightCount, 3u) << "1 + the highest light named";
    // This one call has to fill more than the matrices: the ambient, light and material values
    // checked below are set by nothing else in this test.
    record.SetMatrices(device);

    const struct {
        const char* name;
        D3DXMATRIX expected;
    } matrices[] = {
        {"projection", projection},
        {"projectionInverse", Inverse(projection)},
        {"viewInverseTranspose", Transpose(Inverse(view))},
        {"viewProjection", view * projection},
        {"world", world},
        {"worldView", world * view},
        {"worldViewProjectionInverse", Inverse(world * view * projection)},
    };
    for (const auto& m : matrices)
        ExpectMatrix(Matrix(fx, m.name), m.expected, m.name);

    D3DXVECTOR4 eye;
    const D3DXVECTOR4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    // The eye is the origin of view space, so the inverse of world times view carries it to object
    // space. By hand: (10, 5, -20) less the move (3, -1, 7) is (7, 6, -27), halved to (3.5, 3,
    // -13.5).
    const D3DXMATRIX objectFromView = Inverse(world * view);
    D3DXVec4Transform(&eye, &origin, &objectFromView);
    // Light 1 as the fixture set it. Its position is already in world space, so only the view
    // applies, and w = 1 lets the view's translation count.
    D3DXVECTOR4 lightPosition(2.0f, 2.0f, 3.0f, 1.0f), positionView;
    D3DXVec4Transform(&positionView, &lightPosition, &view);
    // With w = 0 the world's move drops out and only its scale acts: (0, -2, 0) becomes (0, -1, 0)
    // in object space.
    D3DXVECTOR4 direction(0.0f, -2.0f, 0.0f, 0.0f), directionLocal;
    const D3DXMATRIX objectFromWorld = Inverse(world);
    D3DXVec4Transform(&directionLocal, &direction, &objectFromWorld);
    D3DXVec4Normalize(&directionLocal, &directionLocal);
    const struct {
        const char* name;
        D3DXVECTOR4 expected;
    } vectors[] = {
        {"eye", eye},
        // Colour over 255, the alpha as it stands.
        {"ambient", D3DXVECTOR4(0x40 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 128.0f)},
        {"light2Diffuse", D3DXVECTOR4(0.3f, 0.25f, 0.5f, 1.0f)},
        {"light1PositionView", positionView},
        {"light1Direction", directionLocal},
        {"materialDiffuse", D3DXVECTOR4(0.9f, 0.8f, 0.7f, 1.0f)},
    };
    for (const auto& v : vectors)
        ExpectVector(Vector(fx, v.name), v.expected, v.name);

    float value = 0.0f;
    // The fixture gives the far distance to the device only inside the projection matrix. There
    // _33 is 200 / 199.5 and _43 is -0.5 times that, so _43 / (1 - _33) gives 200 back. The
    // divisor is only about -0.0025, which magnifies rounding, hence the wide tolerance.
    fx->GetFloat(fx->GetParameterByName(nullptr, "farPlane"), &value);
    EXPECT_NEAR(value, 200.0f, 0.05f);
    fx->GetFloat(fx->GetParameterByName(nullptr, "light0Range"), &value);
    EXPECT_FLOAT_EQ(value, 10.0f);
    fx->GetFloat(fx->GetParameterByName(nullptr, "materialPower"), &value);
    EXPECT_FLOAT_EQ(value, 12.0f);
    fx->Release();
}

// Without a material semantic the material part reads nothing from the
// device: it is handed none at all here.
TEST_F(EffectSemantics, AnEffectWithoutMaterialSemanticsSkipsTheMaterialRead)
{
    ID3DXEffect* fx = SemanticEffect(device, false);
    ASSERT_NE(fx, nullptr);
    DXShaderEffect record;
    record.effect = fx;
    record.ResolveHandles();
    // A device read in this call would go through a null pointer. The handles are resolved
    // beforehand, so the record can tell that the effect has no material parameters.
    record.SetMaterialParameters(nullptr);
    // The other parts still read the device.
    record.SetTransformParameters(device);
    ExpectMatrix(Matrix(fx, "world"), world, "world");
    fx->Release();
}
