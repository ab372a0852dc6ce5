// The post-process chain the world builds from the settings (also once the
// device lock is had, when it was not in time), and the mip fade of surface
// textures on the real device.
#include "core/game_options.h"
#include "environment/lighting/post_process_chain.h"
#include "world/world.h"
#include "world/world_init.h"
#include "world/world_test_support.h"
#include "support/device_lock_holder.h"
#include "support/effect_fixture.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The passes that render, inputs first (shared copies and leaves left out).
void PassNames(const PostProcessNode& node, std::vector<std::string>& out)
{
    // Inputs are visited before the node adds its own name, so the list comes out in drawing
    // order. A shared node still has its inputs walked; just its own name is held back.
    for (const auto& input : node.inputs)
        PassNames(*input, out);
    if (!node.name.empty() && node.shared == nullptr)
        out.push_back(node.name);
}

std::vector<std::string> PassNames(const PostProcessChain& chain)
{
    // The root draws last, so its name ends the list.
    std::vector<std::string> names;
    PassNames(*chain.Root(), names);
    return names;
}

const PostProcessNode* FindPass(const PostProcessNode& node, const char* name)
{
    // The node itself is tried before its inputs, so the match met first on the way down from the
    // root wins. For a name that several passes carry, such as PP_ColorDownFilter4, the others are
    // not reported.
    if (node.name == name && node.shared == nullptr)
        return &node;
    for (const auto& input : node.inputs) {
        if (const PostProcessNode* found = FindPass(*input, name))
            return found;
    }
    return nullptr;
}

// The node whose result an input hands on.
const PostProcessNode& Rendered(const PostProcessNode& node) { return node.shared != nullptr ? *node.shared : node; }

const PostProcessParameter* FindParameter(const PostProcessNode& pass, const char* name)
{
    // The result points into the pass's own parameter list, so it must not be used after the chain
    // is rebuilt.
    for (const PostProcessParameter& parameter : pass.parameters) {
        if (parameter.name == name)
            return &parameter;
    }
    return nullptr;
}

size_t CountParameters(const PostProcessNode& node)
{
    // A shared node adds nothing for itself, because its parameters belong to the pass it hands on
    // and would otherwise be counted twice.
    size_t n = node.shared == nullptr ? node.parameters.size() : 0;
    for (const auto& input : node.inputs)
        n += CountParameters(*input);
    return n;
}

// Pass names are these file names without the extension. Twelve files serve up to fourteen passes,
// since PP_ColorDownFilter4 runs once in the blur branch and twice in the bloom branch.
const char* const PassFiles[] = {"PP_NightVision.fx",    "PP_ColorDownFilter4.fx", "PP_ColorUpFilter4.fx",
                                 "PP_ColorBrightPass.fx", "PP_ColorBloomH.fx",      "PP_ColorBloomV.fx",
                                 "PP_ColorGBlurH.fx",     "PP_ColorGBlurV.fx",      "PP_ColorCombine4.fx",
                                 "PP_DofCombine4.fx",     "PP_ColorAccumulate.fx",  "PP_ColorTransform.fx"};

class PostProcessBuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The compiled effects have to be on disk before a chain is built, as the passes open them
        // during the build.
        for (const char* file : PassFiles)
            ASSERT_TRUE(WriteCompiledEffect(file)) << file;
        // Both values are exact in binary floating point, so a test can compare them with
        // EXPECT_EQ after they have passed through the settings.
        settings.bloomScale = 2.25f;
        settings.bloomLuminance = 0.125f;
        world.options = &settings;
        world.device = SharedTestDevice();
    }
    // The test device is shared, so each test drops its chain here, before the fixture's world
    // goes away.
    void TearDown() override { world.postProcess.OnLostDevice(); }
    // Builds a fresh chain for the given switches. The options are written first because the reset
    // reads them while building, and the loss before it clears the previous chain. The returned
    // reference holds until the next loss or reset.
    const PostProcessChain& Rebuild(bool depthOfField, bool bloom)
    {
        settings.depthOfField = depthOfField;
        settings.bloom = bloom;
        world.postProcess.OnLostDevice();
        world.postProcess.OnResetDevice();
        return *world.postProcessChain;
    }

    // Declared before the world, so it is destroyed after it: world.options points here for the
    // world's whole life.
    GameOptions settings;
    YorvuWorld world;
};

} // namespace

TEST_F(PostProcessBuild, PassSequenceFollowsBloomAndDepthOfField)
{
    // Blur is the depth-of-field branch and bloom the one after it. With both on, the blur passes
    // come first, so bloom works on the image that depth of field has already combined.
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
        // PP_NightVision opens the sequence and the accumulate and transform passes close it,
        // whatever the switches say. With both off, the chain is just these three.
        std::vector<std::string> expected = {"PP_NightVision"};
        expected.insert(expected.end(), row.middle.begin(), row.middle.end());
        expected.push_back("PP_ColorAccumulate");
        expected.push_back("PP_ColorTransform");
        EXPECT_EQ(PassNames(chain), expected);
        EXPECT_EQ(chain.Root()->name, "PP_ColorTransform");
        EXPECT_EQ(chain.Root()->result, nullptr) << "the root draws into the frame";
        EXPECT_NE(chain.SceneCopy(), nullptr);
        // PassNames leaves shared nodes out, so this walk visits the whole tree again and checks
        // every named node, shared ones included. Unnamed leaves are not checked for an effect. It
        // is a std::function because the lambda has to call itself.
        std::function<void(const PostProcessNode&)> opened = [&](const PostProcessNode& n) {
            if (!n.name.empty()) {
                EXPECT_NE(n.effect, nullptr) << n.name;
            }
            for (const auto& input : n.inputs)
                opened(*input);
        };
        opened(*chain.Root());
    }
}

// The world's start of the chain while another thread keeps the device lock
// past the bound builds nothing and leaves it waiting; the world's device
// work once the lock is free builds it.
TEST_F(PostProcessBuild, AChainThatFindsTheDeviceLockTakenIsBuiltOnceItIsHad)
{
    settings.depthOfField = true;
    settings.bloom = true;
    {
        // The holder's scope sets the time the lock is taken: it ends at the closing brace, and
        // the next FinishWaitingDeviceWork finds the lock free.
        DeviceLockHolder holder;
        world.StartPostProcessChain();
        EXPECT_EQ(world.postProcessChain, nullptr);
        EXPECT_TRUE(world.postProcessWaiting);
        // A failed retry must keep the waiting flag set, or the later call would have no sign that
        // a chain is still owed.
        world.FinishWaitingDeviceWork();
        EXPECT_TRUE(world.postProcessWaiting) << "the lock is still taken";
    }
    world.FinishWaitingDeviceWork();
    EXPECT_FALSE(world.postProcessWaiting);
    ASSERT_NE(world.postProcessChain, nullptr);
    // Three fixed passes, four for depth of field and seven for bloom make 14, so the late build
    // gives the full chain and not a reduced one.
    EXPECT_EQ(PassNames(*world.postProcessChain).size(), 14u);
    EXPECT_NE(world.postProcessChain->SceneCopy(), nullptr);
}

TEST_F(PostProcessBuild, CombinesTakeTheImageThatEnteredTheBranch)
{
    const PostProcessChain& chain = Rebuild(true, true);
    const PostProcessNode* night = FindPass(*chain.Root(), "PP_NightVision");
    const PostProcessNode* dof = FindPass(*chain.Root(), "PP_DofCombine4");
    const PostProcessNode* combine = FindPass(*chain.Root(), "PP_ColorCombine4");
    const PostProcessNode* brightPass = FindPass(*chain.Root(), "PP_ColorBrightPass");
    ASSERT_TRUE(night != nullptr && dof != nullptr && combine != nullptr && brightPass != nullptr);
    ASSERT_EQ(night->inputs.size(), 2u);
    // The first input of the night pass is the scene itself, recognised by its result being the
    // very object that SceneCopy returns.
    EXPECT_EQ(night->inputs[0]->result, chain.SceneCopy());
    ASSERT_EQ(dof->inputs.size(), 3u);
    EXPECT_EQ(dof->inputs[0]->name, "PP_ColorGBlurV");
    // Addresses are compared, not names: the combine must take the same night pass that fed the
    // blur, through a shared node, and not a second pass of that name that would draw again.
    EXPECT_EQ(&Rendered(*dof->inputs[1]), night);
    EXPECT_TRUE(dof->inputs[2]->name.empty()) << "the depth leaf";
    ASSERT_EQ(combine->inputs.size(), 2u);
    EXPECT_EQ(combine->inputs[0]->name, "PP_ColorUpFilter4");
    EXPECT_EQ(&Rendered(*combine->inputs[1]), dof);
    // The bright pass and the bloom combine both start from the depth-of-field result. Were one of
    // them to take the night pass instead, bloom would lose or bypass the blur.
    EXPECT_EQ(&Rendered(*brightPass->inputs[0]), dof);
}

TEST_F(PostProcessBuild, ParametersReadTheWorldsValues)
{
    PostProcessSettings& values = world.postProcessSettings;
    // Zeroed first, so that 2.25 and 0.125 after the rebuild can have come from nowhere but the
    // options. Note that bloomLuminance in the options arrives as luminance here.
    values.bloomScale = 0.0f;
    values.luminance = 0.0f;
    const PostProcessChain& chain = Rebuild(true, true);
    EXPECT_EQ(values.bloomScale, 2.25f);
    EXPECT_EQ(values.luminance, 0.125f);

    // The value column holds addresses inside the world's settings. Each parameter must point at
    // the live field and not at a copy, so a value changed between frames reaches the pass without
    // a rebuild.
    const struct {
        const char* pass;
        const char* parameter;
        PostProcessParameter::Type type;
        const float* value;
    } rows[] = {
        {"PP_NightVision", "FocalPlane", PostProcessParameter::Vector, values.nightFocalPlane},
        {"PP_NightVision", "MaxDepth", PostProcessParameter::Float, &values.maxDepth},
        {"PP_DofCombine4", "FocalPlane", PostProcessParameter::Vector, values.focalPlane},
        {"PP_ColorBrightPass", "Luminance", PostProcessParameter::Float, &values.luminance},
        {"PP_ColorBloomH", "BloomScale", PostProcessParameter::Float, &values.bloomScale},
        {"PP_ColorBloomV", "BloomScale", PostProcessParameter::Float, &values.bloomScale},
        {"PP_ColorAccumulate", "g_fLerpFactor", PostProcessParameter::Float, &values.lerpFactor},
        {"PP_ColorTransform", "RTransform", PostProcessParameter::Vector, values.redTransform},
        {"PP_ColorTransform", "GTransform", PostProcessParameter::Vector, values.greenTransform},
        {"PP_ColorTransform", "BTransform", PostProcessParameter::Vector, values.blueTransform},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.pass) + " " + row.parameter);
        const PostProcessNode* pass = FindPass(*chain.Root(), row.pass);
        ASSERT_NE(pass, nullptr);
        const PostProcessParameter* parameter = FindParameter(*pass, row.parameter);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->type, row.type);
        EXPECT_EQ(parameter->value, row.value);
    }
    // The chain must have exactly as many parameters as the table has rows, ten here. A parameter
    // added to a pass needs its own row, or this count fails.
    EXPECT_EQ(CountParameters(*chain.Root()), sizeof(rows) / sizeof(rows[0]));
    const PostProcessNode* night = FindPass(*chain.Root(), "PP_NightVision");
    ASSERT_NE(night, nullptr);
    // The enable field is also an address: the night pass follows the world's nightVision switch,
    // while the final transform has no switch at all.
    EXPECT_EQ(night->enable, &values.nightVision);
    EXPECT_EQ(FindPass(*chain.Root(), "PP_ColorTransform")->enable, nullptr);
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
    EXPECT_EQ(PassNames(*world.postProcessChain),
              (std::vector<std::string>{"PP_NightVision", "PP_ColorAccumulate", "PP_ColorTransform"}));
}

namespace {

// A texture of 16 x 16 texels with its full mip chain (5 levels), every texel
// of every level set to colour (given as A8R8G8B8) in the texture's format.
IDirect3DTexture9* MakeTexture(D3DFORMAT format, uint32_t colour)
{
    IDirect3DDevice9* device = SharedTestDevice();
    if (device == nullptr)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    // Zero levels asks Direct3D for the full chain: 16, 8, 4, 2 and 1 texels a side, five levels
    // in all.
    if (FAILED(device->CreateTexture(16, 16, 0, 0, format, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    for (DWORD m = 0; m < texture->GetLevelCount(); ++m) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(m, &desc);
        IDirect3DSurface9* source = nullptr;
        // The colour is written to a plain 32-bit surface of the level's size and converted
        // afterwards. That one path serves every format, including DXT1, whose texels are packed
        // in blocks and can't be written singly.
        device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &source,
                                            nullptr);
        D3DLOCKED_RECT locked;
        source->LockRect(&locked, nullptr, 0);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Rows lie Pitch bytes apart, which may be more than Width * 4, so the row start is
            // worked out in bytes before the cast.
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < desc.Width; ++x)
                row[x] = colour;
        }
        source->UnlockRect();
        IDirect3DSurface9* level = nullptr;
        texture->GetSurfaceLevel(m, &level);
        const HRESULT loaded =
            D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, source, nullptr, nullptr, D3DX_FILTER_NONE, 0);
        // GetSurfaceLevel adds a reference. Both surfaces are released before the result is looked
        // at, so the failure path has just the texture left to free.
        level->Release();
        source->Release();
        if (FAILED(loaded)) {
            texture->Release();
            return nullptr;
        }
    }
    // The caller owns the reference and has to release it.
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
    // The reverse of the conversion in MakeTexture: D3DX unpacks the level into 32-bit texels, so
    // every format is read back in the same way.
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
    // In four bits 152 rounds to 9 of 15, read back as 9 * 17 = 153, and 50 rounds to 3, read back
    // as 51. DXT1 has one alpha bit, so 152 becomes 255 and 50 becomes 0. The colour's channels
    // are all either full or zero, so rounding leaves them unchanged in each format.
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
        // A start value unlike any expected result, so a colour that was never written shows up.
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
    // Two levels, 16 x 16 and 8 x 8, end the chain before the one-texel level from which the
    // colour is taken. The call then reports false and must leave the caller's value as it was.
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
    // Reset and loss go through the device object list here and not straight to the manager, which
    // proves that registration alone is enough for the chain to follow the device.
    DXDeviceObject::ResetAll();
    ASSERT_NE(world.postProcessChain, nullptr) << "a device reset builds the chain";
    DXDeviceObject::LoseAll();
    EXPECT_EQ(world.postProcessChain, nullptr) << "a device loss drops it";

    // Kept outside the block so that the address can still be looked up after its world is
    // destroyed. The object must have left the list by then, or a later reset would call into
    // freed memory.
    const DXDeviceObject* gone = nullptr;
    {
        YorvuWorld other;
        gone = &other.postProcess;
        EXPECT_TRUE(DXDeviceObject::IsRegistered(gone));
    }
    EXPECT_FALSE(DXDeviceObject::IsRegistered(gone));
}
