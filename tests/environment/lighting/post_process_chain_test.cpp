// The post-process graph over a scripted effect table and stand-in targets:
// the world's graph shapes, sharing of equal passes, the target pool and
// its release order, "UniqueResult", the scale and texel annotations, the
// bypass of switched-off passes and the references given back.
#include "environment/lighting/post_process_chain.h"

#include "environment/lighting/post_process_stand_in.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

ScriptedEffect Pass(std::vector<std::string> parameters, float scale = 1.0f)
{
    ScriptedEffect e;
    e.parameters = std::move(parameters);
    if (scale != 1.0f) {
        e.floats["fScaleX"] = scale;
        e.floats["fScaleY"] = scale;
    }
    return e;
}

// The effects as our pass files declare them.
std::map<std::string, ScriptedEffect> WorldEffects()
{
    std::map<std::string, ScriptedEffect> s;
    s["PP_NightVision"] = Pass({"g_txArg0", "g_txArg1", "FocalPlane", "MaxDepth"});
    s["PP_ColorBrightPass"] = Pass({"g_txArg0", "Luminance"});
    s["PP_ColorDownFilter4"] = Pass({"g_txArg0"}, 0.25f);
    s["PP_ColorBloomH"] = Pass({"g_txArg0", "BloomScale"});
    s["PP_ColorBloomV"] = Pass({"g_txArg0", "BloomScale"});
    s["PP_ColorUpFilter4"] = Pass({"g_txArg0"}, 4.0f);
    s["PP_ColorCombine4"] = Pass({"g_txArg0", "g_txArg1"}, 4.0f);
    s["PP_ColorGBlurH"] = Pass({"g_txArg0"});
    s["PP_ColorGBlurV"] = Pass({"g_txArg0"});
    s["PP_DofCombine4"] = Pass({"g_txArg0", "g_txArg1", "g_txArg2", "FocalPlane"}, 4.0f);
    s["PP_ColorAccumulate"] = Pass({"g_txArg0", "g_fLerpFactor"});
    s["PP_ColorAccumulate"].bools["UniqueResult"] = true;
    s["PP_ColorTransform"] = Pass({"g_txArg0", "RTransform", "GTransform", "BTransform"});
    return s;
}

struct WorldGraph {
    explicit WorldGraph(bool depthOfField, bool bloom, bool nightVision = false, uint32_t w = 640, uint32_t h = 480)
    {
        auto owned = std::make_unique<StandInPostProcessDevice>(w, h, WorldEffects());
        device = owned.get();
        depth = device->CreateTarget(w, h);
        depth->content = "depth";
        settings.nightVision = nightVision ? 1 : 0;
        settings.bloomScale = 1.5f;
        chain = std::make_unique<PostProcessChain>(std::move(owned));
        chain->Build(WorldPostProcessGraph(settings, depthOfField, bloom, chain->SceneCopy(), depth));
    }
    std::vector<std::string> DrawnPasses() const
    {
        std::vector<std::string> names;
        for (const StandInDraw& d : device->draws)
            names.push_back(d.pass);
        return names;
    }
    const StandInDraw& Drawn(const std::string& pass, int nth = 0) const
    {
        for (const StandInDraw& d : device->draws)
            if (d.pass == pass && nth-- == 0)
                return d;
        static StandInDraw none;
        ADD_FAILURE() << pass << " not drawn";
        return none;
    }

    PostProcessSettings settings;
    StandInPostProcessDevice* device = nullptr;
    PostProcessTexture* depth = nullptr;
    std::unique_ptr<PostProcessChain> chain;
};

std::vector<const PostProcessNode*> Nodes(const PostProcessNode& root)
{
    std::vector<const PostProcessNode*> out;
    std::function<void(const PostProcessNode&)> walk = [&](const PostProcessNode& n) {
        for (auto& input : n.inputs)
            walk(*input);
        out.push_back(&n);
    };
    walk(root);
    return out;
}

} // namespace

// Each option's graph draws its passes once each, inputs first, at the sizes
// the scale annotations give (truncated), and every pass reads what its
// input drew; the root draws into the back buffer.
TEST(PostProcessGraph, WorldGraphsDrawTheirPassesInOrderAtTheirSizes)
{
    struct Row {
        bool dof, bloom, nightVision;
        std::vector<std::string> passes;
    };
    const std::vector<Row> rows = {
        {false, false, false, {"PP_ColorAccumulate", "PP_ColorTransform"}},
        {false, false, true, {"PP_NightVision", "PP_ColorAccumulate", "PP_ColorTransform"}},
        {false, true, false,
         {"PP_ColorBrightPass", "PP_ColorDownFilter4", "PP_ColorDownFilter4", "PP_ColorBloomH", "PP_ColorBloomV",
          "PP_ColorUpFilter4", "PP_ColorCombine4", "PP_ColorAccumulate", "PP_ColorTransform"}},
        {true, false, false,
         {"PP_ColorDownFilter4", "PP_ColorGBlurH", "PP_ColorGBlurV", "PP_DofCombine4", "PP_ColorAccumulate",
          "PP_ColorTransform"}},
        {true, true, true,
         {"PP_NightVision", "PP_ColorDownFilter4", "PP_ColorGBlurH", "PP_ColorGBlurV", "PP_DofCombine4",
          "PP_ColorBrightPass", "PP_ColorDownFilter4", "PP_ColorDownFilter4", "PP_ColorBloomH", "PP_ColorBloomV",
          "PP_ColorUpFilter4", "PP_ColorCombine4", "PP_ColorAccumulate", "PP_ColorTransform"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dof) + std::to_string(row.bloom) + std::to_string(row.nightVision));
        WorldGraph g(row.dof, row.bloom, row.nightVision, 641, 481);
        g.chain->Run();
        EXPECT_EQ(g.DrawnPasses(), row.passes);
        for (const StandInDraw& d : g.device->draws) {
            if (d.pass == "PP_ColorTransform")
                EXPECT_EQ(d.target, 0) << "the root draws into the back buffer";
            else
                EXPECT_NE(d.target, 0) << d.pass;
            EXPECT_FALSE(d.read.empty()) << d.pass;
            for (const auto& input : d.read) {
                EXPECT_NE(input.second, "cleared") << d.pass << " read an undrawn target";
                EXPECT_NE(d.readIds.at(input.first), d.target) << d.pass << " reads its own target";
            }
        }
    }

    // Bloom: the quarter and sixteenth sizes, back up, and the sharp input.
    WorldGraph bloom(false, true, false, 641, 481);
    bloom.chain->Run();
    EXPECT_EQ(bloom.Drawn("PP_ColorBrightPass").read.at("g_txArg0"), "frame") << "night vision off hands on the copy";
    EXPECT_EQ(bloom.Drawn("PP_ColorDownFilter4", 0).targetWidth, 160u);
    EXPECT_EQ(bloom.Drawn("PP_ColorDownFilter4", 0).targetHeight, 120u);
    EXPECT_EQ(bloom.Drawn("PP_ColorDownFilter4", 1).targetWidth, 40u);
    EXPECT_EQ(bloom.Drawn("PP_ColorBloomV").read.at("g_txArg0"), "PP_ColorBloomH");
    EXPECT_EQ(bloom.Drawn("PP_ColorBloomV").floats.at("BloomScale"), 1.5f);
    EXPECT_EQ(bloom.Drawn("PP_ColorUpFilter4").targetWidth, 160u);
    const StandInDraw& combine = bloom.Drawn("PP_ColorCombine4");
    EXPECT_EQ(combine.targetWidth, 640u);
    EXPECT_EQ(combine.read.at("g_txArg0"), "PP_ColorUpFilter4");
    EXPECT_EQ(combine.read.at("g_txArg1"), "frame");
    EXPECT_EQ(bloom.Drawn("PP_ColorTransform").vectors.at("GTransform"), (std::vector<float>{0, 1, 0, 0}));

    // Depth of field with night vision: the blur and the sharp image are
    // both the one night-vision pass, and the depth leaf is the same.
    WorldGraph dof(true, false, true);
    dof.chain->Run();
    const StandInDraw& mix = dof.Drawn("PP_DofCombine4");
    EXPECT_EQ(mix.read.at("g_txArg0"), "PP_ColorGBlurV");
    EXPECT_EQ(mix.read.at("g_txArg1"), "PP_NightVision");
    EXPECT_EQ(mix.read.at("g_txArg2"), "depth");
    EXPECT_EQ(mix.targetWidth, 640u);
    EXPECT_EQ(mix.vectors.at("FocalPlane")[2], 0.001f);
}

// Equal sub-trees after the deep copies are built once: the lower-numbered
// node renders, its last use grows to the other's, and its target lives
// until every consumer has read it.
TEST(PostProcessGraph, EqualPassesAreSharedAndKeptUntilTheirLastReader)
{
    WorldGraph g(true, true, true);
    const std::vector<const PostProcessNode*> nodes = Nodes(*g.chain->Root());
    int32_t night = 0, nightShared = 0, dofShared = 0;
    const PostProcessNode* keeper = nullptr;
    for (const PostProcessNode* n : nodes) {
        if (n->name == "PP_NightVision") {
            ++night;
            if (n->shared != nullptr)
                ++nightShared;
            else
                keeper = n;
        }
        if (n->name == "PP_DofCombine4" && n->shared != nullptr)
            ++dofShared;
        if (n->shared != nullptr) {
            EXPECT_LT(n->shared->order, n->order);
            EXPECT_GE(n->shared->lastUse, n->lastUse);
            if (n->effect != nullptr) {
                EXPECT_EQ(n->result, nullptr) << "a shared pass takes no target";
            }
        }
    }
    // Night vision appears four times (twice under each depth-of-field
    // copy), the depth-of-field mix twice.
    EXPECT_EQ(night, 4);
    EXPECT_EQ(nightShared, 3);
    EXPECT_EQ(dofShared, 1);
    ASSERT_NE(keeper, nullptr);
    EXPECT_GT(keeper->lastUse, keeper->order);
    EXPECT_GE(keeper->readUntil, keeper->lastUse);

    // Every pass drawn once; none overwrote a target before it was read.
    g.chain->Run();
    EXPECT_EQ(g.device->draws.size(), 14u);
    EXPECT_EQ(g.Drawn("PP_ColorCombine4").read.at("g_txArg1"), "PP_DofCombine4");
    EXPECT_EQ(g.Drawn("PP_ColorBrightPass").read.at("g_txArg0"), "PP_DofCombine4");
    EXPECT_EQ(g.Drawn("PP_DofCombine4").read.at("g_txArg1"), "PP_NightVision");
}

// A line of same-sized passes needs two targets: each is free again once
// its reader has run (release order = the reader's last use). A
// "UniqueResult" pass gets its own target that nothing else takes.
TEST(PostProcessGraph, TargetPoolRecyclesBySizeAndReleaseOrder)
{
    std::map<std::string, ScriptedEffect> script = {{"A", Pass({"g_txArg0"})},
                                                    {"Half", Pass({"g_txArg0"}, 0.5f)},
                                                    {"Keep", Pass({"g_txArg0"})}};
    script["Keep"].bools["UniqueResult"] = true;
    auto owned = std::make_unique<StandInPostProcessDevice>(64, 32, script);
    StandInPostProcessDevice* device = owned.get();
    PostProcessChain chain(std::move(owned));
    // Root A(A(Half(A(A(Keep(A(A(copy)))))))) in input-first order 0..8.
    PostProcessDesc d = PostProcessLeaf(chain.SceneCopy());
    for (const char* name : {"A", "A", "Keep", "A", "A", "Half", "A", "A"})
        d = PostProcessPass(name, d);
    chain.Build(d);

    const std::vector<PostProcessChain::PooledTarget>& pool = chain.Targets();
    // 64 x 32: two that alternate and the unique one; 32 x 16: two.
    ASSERT_EQ(pool.size(), 5u);
    std::vector<uint32_t> fullOrders, halfOrders;
    uint32_t unique = 0;
    for (const auto& t : pool) {
        if (t.releaseOrder == UINT32_MAX)
            ++unique;
        else if (t.width == 64)
            fullOrders.push_back(t.releaseOrder);
        else
            halfOrders.push_back(t.releaseOrder);
    }
    EXPECT_EQ(unique, 1u);
    // The full-size pair last written by the passes at 4 and 5 (read by 5
    // and 6); the half-size ones read by 7 and 8.
    EXPECT_EQ(fullOrders, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(halfOrders, (std::vector<uint32_t>{7, 8}));

    chain.Run();
    std::vector<std::string> reads;
    for (const StandInDraw& draw : device->draws) {
        reads.push_back(draw.read.at("g_txArg0"));
        EXPECT_NE(draw.readIds.at("g_txArg0"), draw.target);
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"frame", "A", "A", "Keep", "A", "A", "Half", "A"}));
}

// The kernel named by "ConvertPixelsToTexels" is read in pixels and written
// to the annotated parameter in texels of the pass's output size.
TEST(PostProcessGraph, PixelKernelsAreConvertedToTexelsOfTheOutputSize)
{
    ScriptedEffect blur = Pass({"g_txArg0", "PixelKernel", "TexelKernel"}, 0.5f);
    blur.texels["TexelKernel"] = "PixelKernel";
    blur.vectors["PixelKernel"] = {-2, 1, 0, 0, 4, -3, 0, 0};
    auto owned = std::make_unique<StandInPostProcessDevice>(200, 100,
                                                            std::map<std::string, ScriptedEffect>{{"Blur", blur}});
    StandInPostProcessDevice* device = owned.get();
    PostProcessChain chain(std::move(owned));
    chain.Build(PostProcessPass("Blur", PostProcessLeaf(chain.SceneCopy())));
    EXPECT_EQ(device->Effect("Blur")->Vectors("TexelKernel"),
              (std::vector<float>{-2.0f / 100, 1.0f / 50, 0, 0, 4.0f / 100, -3.0f / 50, 0, 0}));
}

// A switched-off pass draws nothing: over an input pass, that input draws
// straight into the switched-off pass's target, which its consumer reads;
// a switched-off root lets its input draw into the back buffer.
TEST(PostProcessGraph, BypassedPassesHandTheirTargetToTheirInput)
{
    std::map<std::string, ScriptedEffect> script = {
        {"Src", Pass({"g_txArg0"})}, {"Off", Pass({"g_txArg0"})}, {"Out", Pass({"g_txArg0", "Level"})}};
    uint8_t off = 0;
    float level = 0.5f;
    auto owned = std::make_unique<StandInPostProcessDevice>(32, 32, script);
    StandInPostProcessDevice* device = owned.get();
    PostProcessChain chain(std::move(owned));
    chain.Build(WithFloat(
        PostProcessPass("Out", WithEnable(PostProcessPass("Off", PostProcessPass("Src", PostProcessLeaf(chain.SceneCopy()))),
                                          &off)),
        "Level", &level));
    const PostProcessNode& offNode = *chain.Root()->inputs[0];
    chain.Run();
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].pass, "Src");
    EXPECT_EQ(device->draws[0].target, offNode.result->id);
    EXPECT_EQ(device->draws[1].read.at("g_txArg0"), "Src");
    EXPECT_EQ(device->draws[1].floats.at("Level"), 0.5f);

    // Switched on again without a rebuild.
    off = 1;
    device->draws.clear();
    chain.Run();
    ASSERT_EQ(device->draws.size(), 3u);
    EXPECT_EQ(device->draws[2].read.at("g_txArg0"), "Off");

    // The root switched off.
    off = 0;
    auto second = std::make_unique<StandInPostProcessDevice>(32, 32, script);
    StandInPostProcessDevice* d2 = second.get();
    PostProcessChain bypassedRoot(std::move(second));
    bypassedRoot.Build(WithEnable(PostProcessPass("Off", PostProcessPass("Src", PostProcessLeaf(bypassedRoot.SceneCopy()))), &off));
    bypassedRoot.Run();
    ASSERT_EQ(d2->draws.size(), 1u);
    EXPECT_EQ(d2->draws[0].pass, "Src");
    EXPECT_EQ(d2->draws[0].target, 0);
}

// A pass whose effect is missing draws nothing and drops its parameters;
// the first run clears every pooled target once; releasing the chain gives
// every reference back.
TEST(PostProcessGraph, MissingEffectsFirstClearAndRelease)
{
    auto script = WorldEffects();
    script.erase("PP_ColorBloomH");
    auto owned = std::make_unique<StandInPostProcessDevice>(64, 64, script);
    StandInPostProcessDevice* device = owned.get();
    PostProcessSettings settings;
    PostProcessChain chain(std::move(owned));
    chain.Build(WorldPostProcessGraph(settings, true, true, chain.SceneCopy(), nullptr));
    chain.Run();
    size_t clears = 0;
    for (const std::string& line : device->log)
        clears += line.rfind("Clear", 0) == 0 ? 1 : 0;
    EXPECT_EQ(clears, chain.Targets().size());
    EXPECT_EQ(device->log.front(), "CopyFrame");
    bool drewBloomH = false;
    for (const StandInDraw& d : device->draws)
        drewBloomH |= d.pass == "PP_ColorBloomH";
    EXPECT_FALSE(drewBloomH);
    device->log.clear();
    chain.Run();
    EXPECT_EQ(device->log, (std::vector<std::string>{"CopyFrame", "BeginRun", "EndRun"}));

    chain.Release();
    for (const auto& t : device->textures)
        EXPECT_EQ(t->references, 0) << "texture " << t->id;
    for (const auto& q : device->quads)
        EXPECT_EQ(q->references, 0);
    for (const auto& e : device->effects)
        EXPECT_EQ(e.second->references, 0) << e.first;
}

// What the scene render writes each frame: the night-vision plane takes the
// whole focal plane before its z becomes the new focus.
TEST(PostProcessGraph, FrameValuesFollowTheProjectionFocusAndGreyOut)
{
    PostProcessSettings s;
    s.lerpFactor = 0.25f;
    s.nightVision = 1;
    const float grey[3][3] = {{0.27f, 0.67f, 0.06f}, {0.27f, 0.67f, 0.06f}, {0.27f, 0.67f, 0.06f}};
    SetFramePostProcessValues(s, 1.5f, -0.2f, 0.01f, grey);
    EXPECT_EQ(s.lerpFactor, 1.0f);
    EXPECT_EQ(std::vector<float>(s.focalPlane, s.focalPlane + 4), (std::vector<float>{1.5f, -0.2f, 0.01f, 0.0f}));
    EXPECT_EQ(std::vector<float>(s.nightFocalPlane, s.nightFocalPlane + 4),
              (std::vector<float>{1.5f, -0.2f, 0.001f, 0.0f}));
    EXPECT_EQ(std::vector<float>(s.blueTransform, s.blueTransform + 4), (std::vector<float>{0.27f, 0.67f, 0.06f, 0}));
    s.nightVision = 0;
    SetFramePostProcessValues(s, 2.0f, -0.3f, 0.02f, grey);
    EXPECT_EQ(s.nightFocalPlane[0], 1.5f) << "kept while night vision is off";
}
