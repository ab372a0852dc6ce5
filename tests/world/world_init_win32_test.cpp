// The post-process chain the world builds from the settings, and the mip
// fade of surface textures on the real device.
#include "core/game_options.h"
#include "environment/lighting/post_process_chain.h"
#include "world/world.h"
#include "world/world_init.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> PassNames(const PostProcessChain& chain)
{
    std::vector<std::string> names;
    for (const PostProcessPass& pass : chain.Passes())
        names.push_back(pass.name);
    return names;
}

int32_t FindPass(const PostProcessChain& chain, const char* name)
{
    for (size_t i = 0; i < chain.Passes().size(); ++i) {
        if (chain.Passes()[i].name == name)
            return static_cast<int32_t>(i);
    }
    return PostProcessChain::NoPass;
}

const PostProcessParameter* FindParameter(const PostProcessPass& pass, const char* name)
{
    for (const PostProcessParameter& parameter : pass.parameters) {
        if (parameter.name == name)
            return &parameter;
    }
    return nullptr;
}

class PostProcessBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.bloomScale = 2.25f;
        settings.bloomLuminance = 0.125f;
        world.options = &settings;
        world.device = SharedTestDevice();
    }
    const PostProcessChain& Rebuild(bool depthOfField, bool bloom)
    {
        settings.depthOfField = depthOfField;
        settings.bloom = bloom;
        world.postProcess.OnLostDevice();
        world.postProcess.OnResetDevice();
        return *world.postProcessChain;
    }

    GameOptions settings;
    YorvuWorld world;
};

TEST_F(PostProcessBuild, PassSequenceFollowsBloomAndDepthOfField)
{
    const std::vector<std::string> blur = {"PP_ColorDownFilter4", "PP_ColorGBlurH", "PP_ColorGBlurV",
                                           "PP_DofCombine4"};
    const std::vector<std::string> bloom = {"PP_ColorBrightPass", "PP_ColorDownFilter4", "PP_ColorDownFilter4",
                                            "PP_ColorBloomH",     "PP_ColorBloomV",      "PP_ColorUpFilter4",
                                            "PP_ColorCombine4"};
    const struct {
        bool depthOfField;
        bool bloom;
        std::vector<std::string> middle;
    } rows[] = {
        {false, false, {}},
        {true, false, blur},
        {false, true, bloom},
        {true, true, [&] {
             std::vector<std::string> both = blur;
             both.insert(both.end(), bloom.begin(), bloom.end());
             return both;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "depth of field " << row.depthOfField << ", bloom " << row.bloom);
        const PostProcessChain& chain = Rebuild(row.depthOfField, row.bloom);
        std::vector<std::string> expected = {"PP_NightVision"};
        expected.insert(expected.end(), row.middle.begin(), row.middle.end());
        expected.push_back("PP_ColorAccumulate");
        expected.push_back("PP_ColorTransform");
        EXPECT_EQ(PassNames(chain), expected);
        EXPECT_EQ(chain.Output(), static_cast<int32_t>(chain.Passes().size()) - 1);
        EXPECT_EQ(chain.device, SharedTestDevice());
        // Each pass reads the one before it, except where two images meet.
        for (size_t i = 1; i < chain.Passes().size(); ++i) {
            const PostProcessPass& pass = chain.Passes()[i];
            ASSERT_FALSE(pass.inputs.empty()) << pass.name;
            if (pass.name != "PP_ColorCombine4" && pass.name != "PP_DofCombine4") {
                EXPECT_EQ(pass.inputs, std::vector<int32_t>{static_cast<int32_t>(i) - 1}) << pass.name;
            }
        }
    }
}

TEST_F(PostProcessBuild, CombinesTakeTheImageThatEnteredTheBranch)
{
    const PostProcessChain& chain = Rebuild(true, true);
    const int32_t night = FindPass(chain, "PP_NightVision");
    const int32_t dof = FindPass(chain, "PP_DofCombine4");
    const int32_t combine = FindPass(chain, "PP_ColorCombine4");
    ASSERT_EQ(night, 0);
    ASSERT_NE(dof, PostProcessChain::NoPass);
    ASSERT_NE(combine, PostProcessChain::NoPass);
    EXPECT_EQ(chain.Passes()[night].inputs,
              (std::vector<int32_t>{PostProcessChain::SceneColour, PostProcessChain::SceneDepth}));
    EXPECT_EQ(chain.Passes()[dof].inputs,
              (std::vector<int32_t>{dof - 1, night, PostProcessChain::SceneDepth}));
    EXPECT_EQ(chain.Passes()[combine].inputs, (std::vector<int32_t>{combine - 1, dof}));
    EXPECT_EQ(chain.Passes()[FindPass(chain, "PP_ColorBrightPass")].inputs, std::vector<int32_t>{dof});
}

TEST_F(PostProcessBuild, ParametersReadTheWorldsValues)
{
    world.bloomScale = 0.0f;
    world.luminance = 0.0f;
    const PostProcessChain& chain = Rebuild(true, true);
    EXPECT_EQ(world.bloomScale, 2.25f);
    EXPECT_EQ(world.luminance, 0.125f);

    const struct {
        const char* pass;
        const char* parameter;
        PostProcessParameter::Type type;
        const float* value;
    } rows[] = {
        {"PP_NightVision", "FocalPlane", PostProcessParameter::Vector, world.nightFocalPlane},
        {"PP_NightVision", "MaxDepth", PostProcessParameter::Float, &world.maxDepth},
        {"PP_DofCombine4", "FocalPlane", PostProcessParameter::Vector, world.blurFocalPlane},
        {"PP_ColorBrightPass", "Luminance", PostProcessParameter::Float, &world.luminance},
        {"PP_ColorBloomH", "BloomScale", PostProcessParameter::Float, &world.bloomScale},
        {"PP_ColorBloomV", "BloomScale", PostProcessParameter::Float, &world.bloomScale},
        {"PP_ColorAccumulate", "g_fLerpFactor", PostProcessParameter::Float, &world.lerpFactor},
        {"PP_ColorTransform", "RTransform", PostProcessParameter::Vector, world.redTransform},
        {"PP_ColorTransform", "GTransform", PostProcessParameter::Vector, world.greenTransform},
        {"PP_ColorTransform", "BTransform", PostProcessParameter::Vector, world.blueTransform},
    };
    size_t bound = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.pass) + " " + row.parameter);
        const int32_t pass = FindPass(chain, row.pass);
        ASSERT_NE(pass, PostProcessChain::NoPass);
        const PostProcessParameter* parameter = FindParameter(chain.Passes()[pass], row.parameter);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->type, row.type);
        EXPECT_EQ(parameter->value, row.value);
    }
    for (const PostProcessPass& pass : chain.Passes())
        bound += pass.parameters.size();
    EXPECT_EQ(bound, sizeof(rows) / sizeof(rows[0]));
    for (const PostProcessPass& pass : chain.Passes())
        EXPECT_EQ(pass.enable, pass.name == "PP_NightVision" ? &world.nightVision : nullptr) << pass.name;
}

TEST_F(PostProcessBuild, LostDeviceDropsTheChainAndResetRebuildsIt)
{
    Rebuild(false, false);
    world.postProcess.OnLostDevice();
    EXPECT_EQ(world.postProcessChain, nullptr);
    // A second reset without a loss in between replaces the chain.
    world.postProcess.OnResetDevice();
    world.postProcess.OnResetDevice();
    ASSERT_NE(world.postProcessChain, nullptr);
    EXPECT_EQ(world.postProcessChain->Passes().size(), 3u);
}

TEST(PostProcessChainRecords, RejectsNodesThatDoNotExist)
{
    PostProcessChain chain(nullptr);
    const float value = 1.0f;
    EXPECT_EQ(chain.AddPass("A", {0}), PostProcessChain::NoPass);
    const int32_t a = chain.AddPass("A", {PostProcessChain::SceneColour});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(chain.AddPass("B", {a, 1}), PostProcessChain::NoPass);
    EXPECT_EQ(chain.AddPass("B", {PostProcessChain::NoPass}), PostProcessChain::NoPass);
    EXPECT_FALSE(chain.BindFloat(1, "X", &value));
    EXPECT_FALSE(chain.BindVector(-1, "X", &value));
    EXPECT_FALSE(chain.BindEnable(5, nullptr));
    EXPECT_FALSE(chain.SetOutput(1));
    EXPECT_EQ(chain.Passes().size(), 1u);
    EXPECT_TRUE(chain.Passes()[0].parameters.empty());
    EXPECT_TRUE(chain.SetOutput(a));
    chain.Release();
    EXPECT_TRUE(chain.Passes().empty());
    EXPECT_EQ(chain.Output(), PostProcessChain::NoPass);
}

// A texture of 16 x 16 texels with its full mip chain (5 levels), every texel
// of every level set to colour (given as A8R8G8B8) in the texture's format.
IDirect3DTexture9* MakeTexture(D3DFORMAT format, uint32_t colour)
{
    IDirect3DDevice9* device = SharedTestDevice();
    if (device == nullptr)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(16, 16, 0, 0, format, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    for (DWORD m = 0; m < texture->GetLevelCount(); ++m) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(m, &desc);
        IDirect3DSurface9* source = nullptr;
        device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &source,
                                            nullptr);
        D3DLOCKED_RECT locked;
        source->LockRect(&locked, nullptr, 0);
        for (UINT y = 0; y < desc.Height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x)
                row[x] = colour;
        }
        source->UnlockRect();
        IDirect3DSurface9* level = nullptr;
        texture->GetSurfaceLevel(m, &level);
        const HRESULT loaded =
            D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, source, nullptr, nullptr, D3DX_FILTER_NONE, 0);
        level->Release();
        source->Release();
        if (FAILED(loaded)) {
            texture->Release();
            return nullptr;
        }
    }
    return texture;
}

// The first texel of a level, as A8R8G8B8.
uint32_t FirstTexel(IDirect3DTexture9* texture, DWORD m)
{
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(m, &desc);
    IDirect3DSurface9* copy = nullptr;
    SharedTestDevice()->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH,
                                                    &copy, nullptr);
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(m, &level);
    D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, level, nullptr, nullptr, D3DX_FILTER_NONE, 0);
    level->Release();
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    const uint32_t texel = *static_cast<uint32_t*>(locked.pBits);
    copy->UnlockRect();
    copy->Release();
    return texel;
}

TEST(SurfaceMipFade, LevelsOfEveryFormatFadeAndGiveTheColour)
{
    ASSERT_NE(SharedTestDevice(), nullptr);
    // Alpha of levels 1 to 4 of a 5-level texture: 152, 50, 0, 0 (four bits
    // keep them as 153 and 51; one bit as opaque and transparent).
    const uint32_t colour = 0xffffff00u;
    const struct {
        D3DFORMAT format;
        const char* name;
        // Each level's alpha as it reads back, -1 where the format keeps none.
        int32_t alpha[5];
        // RGB that survives the format.
        uint32_t rgb;
    } rows[] = {
        {D3DFMT_A8R8G8B8, "A8R8G8B8", {255, 152, 50, 0, 0}, 0xffff00u},
        {D3DFMT_X8R8G8B8, "X8R8G8B8", {-1, -1, -1, -1, -1}, 0xffff00u},
        {D3DFMT_A4R4G4B4, "A4R4G4B4", {255, 153, 51, 0, 0}, 0xffff00u},
        {D3DFMT_DXT1, "DXT1", {255, 255, 0, 0, 0}, 0xffff00u},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IDirect3DTexture9* texture = MakeTexture(row.format, colour);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->GetLevelCount(), 5u);
        uint32_t average = 0x12345678u;
        EXPECT_TRUE(FadeSurfaceTextureMips(texture, average));
        // The one-texel level's first texel as it was faded: RGB kept, alpha 0.
        EXPECT_EQ(average, row.rgb) << std::hex << average;
        for (DWORD m = 0; m < 5; ++m) {
            const uint32_t texel = FirstTexel(texture, m);
            if (row.alpha[m] >= 0) {
                EXPECT_EQ(static_cast<int32_t>(texel >> 24), row.alpha[m]) << "level " << m;
            }
            // A transparent DXT1 texel keeps no colour.
            if (row.format != D3DFMT_DXT1 || row.alpha[m] != 0) {
                EXPECT_EQ(texel & 0x00ffffffu, row.rgb) << "level " << m << std::hex << " texel " << texel;
            }
        }
        texture->Release();
    }
}

TEST(SurfaceMipFade, TextureWithoutOneTexelLevelLeavesTheColour)
{
    ASSERT_NE(SharedTestDevice(), nullptr);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_TRUE(SUCCEEDED(SharedTestDevice()->CreateTexture(16, 16, 2, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                                             &texture, nullptr)));
    uint32_t average = 0x12345678u;
    EXPECT_FALSE(FadeSurfaceTextureMips(texture, average));
    EXPECT_EQ(average, 0x12345678u);
    texture->Release();
}

} // namespace

TEST_F(PostProcessBuild, TheManagerIsADeviceObjectWhileTheWorldLives)
{
    EXPECT_TRUE(DXDeviceObject::IsRegistered(&world.postProcess));
    DXDeviceObject::ResetAll();
    ASSERT_NE(world.postProcessChain, nullptr) << "a device reset builds the chain";
    DXDeviceObject::LoseAll();
    EXPECT_EQ(world.postProcessChain, nullptr) << "a device loss drops it";

    const DXDeviceObject* gone = nullptr;
    {
        YorvuWorld other;
        gone = &other.postProcess;
        EXPECT_TRUE(DXDeviceObject::IsRegistered(gone));
    }
    EXPECT_FALSE(DXDeviceObject::IsRegistered(gone));
}
