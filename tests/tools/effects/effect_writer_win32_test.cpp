// Our tooling against the device library: the assembler gives the same
// tokens as the library's assembler for every shader of our set, and every
// effect we write is created by the library with its techniques and
// parameters and passes that begin.
#include "effects/effect_set.h"
#include "effects/effect_writer.h"
#include "effects/shader_assembler.h"

#include "world/test_device_win32.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

namespace {

// The library's tokens without comments (it may add its own).
std::vector<uint32_t> LibraryTokens(const std::string& text, std::string& errors)
{
    ID3DXBuffer* shader = nullptr;
    ID3DXBuffer* messages = nullptr;
    // The result code is not needed: a failed assembly leaves shader null, while messages can be
    // filled in either case.
    D3DXAssembleShader(text.c_str(), static_cast<UINT>(text.size()), nullptr, nullptr, 0, &shader, &messages);
    if (messages != nullptr) {
        errors.assign(static_cast<const char*>(messages->GetBufferPointer()), messages->GetBufferSize());
        messages->Release();
    }
    std::vector<uint32_t> tokens;
    // An empty list cannot match real tokens, so the comparison in the test fails and prints the
    // messages.
    if (shader == nullptr)
        return tokens;
    const uint32_t* p = static_cast<const uint32_t*>(shader->GetBufferPointer());
    size_t count = shader->GetBufferSize() / 4;
    for (size_t i = 0; i < count; ++i) {
        // A comment token has 0xFFFE in its low half and its length in the 15 bits above. For
        // 0x0003FFFE the index moves on by 3 and the loop's own step completes the jump past token
        // and data. Token 0 is the version and is kept as it is.
        if ((p[i] & 0xFFFF) == 0xFFFE && i > 0) {
            i += (p[i] >> 16) & 0x7FFF;
            continue;
        }
        tokens.push_back(p[i]);
    }
    shader->Release();
    return tokens;
}

TEST(EffectTools, AssemblerMatchesTheLibraryForEveryShaderOfOurSet)
{
    int checked = 0;
    for (const FxEffectSource& source : EffectSet()) {
        // Built with no macros, so one variant of each effect is compared here; the next test goes
        // through the macro sets.
        FxEffect fx = source.build({});
        for (const FxTechnique& technique : fx.techniques) {
            for (const FxPass& pass : technique.passes) {
                for (const FxState& state : pass.states) {
                    if (state.kind != FxState::Kind::Shader)
                        continue;
                    AssembledShader ours;
                    std::string error;
                    ASSERT_TRUE(AssembleShader(state.assembly, ours, error)) << error;
                    std::string libraryErrors;
                    std::vector<uint32_t> library = LibraryTokens(state.assembly, libraryErrors);
                    EXPECT_EQ(ours.tokens, library)
                        << source.fileName << " " << technique.name << "\n" << state.assembly << libraryErrors;
                    ++checked;
                }
            }
        }
    }
    // Keeps the test from passing when the set is empty or hardly any shader states are found.
    EXPECT_GT(checked, 10);
}

TEST(EffectTools, EveryEffectOfOurSetIsCreatedAndItsPassesBegin)
{
    WorldTestDevice device;
    ASSERT_NE(device.Device(), nullptr);
    for (const FxEffectSource& source : EffectSet()) {
        // Macros can change what build returns, so every effect is written and created anew for
        // each set.
        for (const DXMacroList& macros : ClientGlobalMacroSets(16)) {
            FxEffect definition = source.build(macros);
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(WriteEffectFile(definition, bytes, error)) << source.fileName << ": " << error;
            ID3DXEffect* fx = nullptr;
            ID3DXBuffer* errors = nullptr;
            HRESULT hr = D3DXCreateEffect(device.Device(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr,
                                          nullptr, D3DXFX_NOT_CLONEABLE, nullptr, &fx, &errors);
            // Released ahead of the asserts, which leave the test at once when they fail.
            if (errors != nullptr)
                errors->Release();
            ASSERT_EQ(hr, D3D_OK) << source.fileName;
            ASSERT_NE(fx, nullptr);
            D3DXEFFECT_DESC desc;
            fx->GetDesc(&desc);
            // Equal counts together with the lookups by name below rule out extra entries as well
            // as missing ones.
            EXPECT_EQ(desc.Parameters, definition.parameters.size()) << source.fileName;
            EXPECT_EQ(desc.Techniques, definition.techniques.size()) << source.fileName;
            for (const FxParameter& p : definition.parameters) {
                D3DXHANDLE h = fx->GetParameterByName(nullptr, p.name.c_str());
                ASSERT_NE(h, nullptr) << source.fileName << " " << p.name;
                D3DXPARAMETER_DESC pd;
                fx->GetParameterDesc(h, &pd);
                // The writer's enums are compared as plain numbers, so their values must stay
                // equal to the library's.
                EXPECT_EQ(static_cast<uint32_t>(pd.Type), static_cast<uint32_t>(p.type)) << p.name;
                EXPECT_EQ(static_cast<uint32_t>(pd.Class), static_cast<uint32_t>(p.cls)) << p.name;
                EXPECT_EQ(pd.Elements, p.elements) << p.name;
                if (!p.semantic.empty()) {
                    // Both lookups must reach the same handle, so no two parameters of an effect
                    // may share a semantic.
                    EXPECT_EQ(fx->GetParameterBySemantic(nullptr, p.semantic.c_str()), h) << p.name;
                }
            }
            for (const FxTechnique& t : definition.techniques) {
                D3DXHANDLE h = fx->GetTechniqueByName(t.name.c_str());
                ASSERT_NE(h, nullptr) << source.fileName << " " << t.name;
                // Begin works on the current technique, so it has to be set first.
                ASSERT_EQ(fx->SetTechnique(h), D3D_OK);
                UINT passes = 0;
                ASSERT_EQ(fx->Begin(&passes, 0), D3D_OK) << t.name;
                EXPECT_EQ(passes, t.passes.size());
                for (UINT p = 0; p < passes; ++p) {
                    // Expected rather than asserted, so one failing pass does not keep the
                    // remaining passes and effects from being tried.
                    EXPECT_EQ(fx->BeginPass(p), D3D_OK) << source.fileName << " " << t.name;
                    fx->EndPass();
                }
                fx->End();
            }
            fx->Release();
        }
    }
}

TEST(EffectTools, AnnotationsAndSharedParameters)
{
    WorldTestDevice device;
    ASSERT_NE(device.Device(), nullptr);
    FxEffect fx;
    FxParameter colour = FxVector("tint", 4, {0.25f, 0.5f, 0.75f, 1.0f});
    colour.shared = true;
    FxAnnotation label;
    label.name = "UIName";
    label.type = FxType::String;
    label.text = "Tint";
    FxAnnotation weight;
    weight.name = "Weight";
    weight.floatValue = 2.5f;
    colour.annotations = {label, weight};
    fx.parameters = {colour};
    FxPass pass;
    // Binds tint to constant register 0, the c0 the shader reads. The shader must stay second in
    // the list, as the last check changes states[1].
    pass.states = {FxSetInt(FxOp::CullMode, 1), FxShader(false, "ps_2_0\nmov oC0, c0", {{"tint", 0}})};
    fx.techniques = {{"Tinted", {weight}, {pass}}};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteEffectFile(fx, bytes, error)) << error;
    ID3DXEffectPool* pool = nullptr;
    ASSERT_EQ(D3DXCreateEffectPool(&pool), D3D_OK);
    ID3DXEffect* effects[2] = {};
    // Both effects come from the same bytes and the same pool; without the pool each would keep
    // its own tint.
    for (ID3DXEffect*& e : effects)
        ASSERT_EQ(D3DXCreateEffect(device.Device(), bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr,
                                   D3DXFX_NOT_CLONEABLE, pool, &e, nullptr),
                  D3D_OK);
    D3DXHANDLE tint = effects[0]->GetParameterByName(nullptr, "tint");
    D3DXVECTOR4 value;
    effects[0]->GetVector(tint, &value);
    EXPECT_FLOAT_EQ(value.y, 0.5f) << "the default value";
    // GetString hands out a pointer to text the effect owns, so it is not freed here and must be
    // read before the effect is released.
    const char* text = nullptr;
    EXPECT_EQ(effects[0]->GetString(effects[0]->GetAnnotationByName(tint, "UIName"), &text), D3D_OK);
    EXPECT_STREQ(text, "Tint");
    float w = 0;
    effects[0]->GetFloat(effects[0]->GetAnnotationByName(tint, "Weight"), &w);
    EXPECT_FLOAT_EQ(w, 2.5f);
    D3DXVECTOR4 set(1, 0, 0, 1);
    // Written through one effect and read through the other: x goes from its default 0.25 to 1.
    effects[0]->SetVector(tint, &set);
    effects[1]->GetVector(effects[1]->GetParameterByName(nullptr, "tint"), &value);
    EXPECT_FLOAT_EQ(value.x, 1.0f) << "shared through the pool";
    for (ID3DXEffect* e : effects)
        e->Release();
    pool->Release();

    // Only the binding's name changes, to one that no parameter has. The writer must refuse it and
    // give the name in the error.
    FxEffect wrong = fx;
    wrong.techniques[0].passes[0].states[1].bindings = {{"nothing", 0}};
    EXPECT_FALSE(WriteEffectFile(wrong, bytes, error));
    EXPECT_NE(error.find("nothing"), std::string::npos);
}

} // namespace
