// CPU set-up per frame of the post-process graph (the world's graph with
// depth of field and bloom, night vision on: every pass, its inputs and
// parameters handed to a device that does nothing) and of the HDR stage's
// pass list with its kernels and tone values. On demand:
//   environment_tests --gtest_also_run_disabled_tests --gtest_filter='PostProcessBenchmark.*'
#include "environment/lighting/hdr_plan.h"
#include "environment/lighting/post_process_chain.h"
#include "environment/lighting/post_process_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

class IdleEffect : public PostProcessEffect {
public:
    explicit IdleEffect(std::string name) : m_name(std::move(name)) {}
    // Names that do not start with g_txArg are accepted. Of the texture arguments, the string
    // comparison lets 0, 1 and 2 through and turns higher digits away, so a pass shows at most
    // three inputs.
    bool HasParameter(const char* name) const override
    {
        const std::string n = name;
        return n != "g_txArg3" && (n.rfind("g_txArg", 0) != 0 || n <= "g_txArg2");
    }
    // The scale comes from the effect's name, whichever annotation is asked for: a down filter
    // quarters the size and an up filter or combine multiplies it by four, so 1920 goes to 480,
    // then 120, and back. Other names return false and leave the value untouched.
    bool TechniqueFloat(const char* annotation, float& value) const override
    {
        if (m_name.find("Down") != std::string::npos) {
            value = 0.25f;
            return true;
        }
        if (m_name.find("Up") != std::string::npos || m_name.find("Combine") != std::string::npos) {
            value = 4.0f;
            return true;
        }
        return false;
    }
    bool TechniqueBool(const char*, bool&) const override { return false; }
    std::vector<std::pair<std::string, std::string>> PixelKernels() const override { return {}; }
    uint32_t ParameterBytes(const char*) const override { return 0; }
    bool GetVectors(const char*, float (*)[4], uint32_t) override { return false; }
    bool SetVectors(const char*, const float (*)[4], uint32_t) override { return true; }
    // The setters add what they receive to a running sum, so the arguments are really read. A null
    // texture counts as 0.
    void SetTexture(const char*, PostProcessTexture* t) override { sum += t != nullptr ? t->id : 0; }
    void SetFloat(const char*, float v) override { sum += static_cast<int64_t>(v); }
    void SetVector(const char*, const float v[4]) override { sum += static_cast<int64_t>(v[0]); }
    uint32_t Begin() override { return 1; }
    void BeginPass(uint32_t) override { ++sum; }
    void EndPass() override {}
    void End() override {}
    int64_t sum = 0;

private:
    std::string m_name;
};

class IdleDevice : public PostProcessDevice {
public:
    PostProcessEffect* OpenEffect(const char* name) override
    {
        // Holding each effect through its own pointer keeps the returned address valid when the
        // vector grows. Textures and quads below are kept the same way.
        effects.push_back(std::make_unique<IdleEffect>(name));
        return effects.back().get();
    }
    // Releasing does nothing here and in the overloads below. The objects live until the device is
    // destroyed.
    void ReleaseEffect(PostProcessEffect*) override {}
    bool TargetSize(uint32_t& w, uint32_t& h) override
    {
        w = 1920;
        h = 1080;
        return true;
    }
    PostProcessTexture* CreateTarget(uint32_t, uint32_t) override
    {
        textures.push_back(std::make_unique<PostProcessTexture>());
        // The number is taken after the insertion, so ids start at 1.
        textures.back()->id = static_cast<int32_t>(textures.size());
        return textures.back().get();
    }
    void AddReference(PostProcessTexture*) override {}
    void Release(PostProcessTexture*) override {}
    PostProcessQuad* CreateQuad(uint32_t, uint32_t) override
    {
        quads.push_back(std::make_unique<PostProcessQuad>());
        return quads.back().get();
    }
    void AddReference(PostProcessQuad*) override {}
    void Release(PostProcessQuad*) override {}
    void CopyFrame(PostProcessTexture*) override {}
    void PushTarget(PostProcessTexture*) override {}
    void PopTarget() override {}
    void ClearTarget() override {}
    void BeginRun() override {}
    void EndRun() override {}
    void NodeStates() override {}
    void SetQuad(PostProcessQuad*) override {}
    void DrawQuad() override {}

    std::vector<std::unique_ptr<IdleEffect>> effects;
    std::vector<std::unique_ptr<PostProcessTexture>> textures;
    std::vector<std::unique_ptr<PostProcessQuad>> quads;
};

double MicrosecondsSince(std::chrono::steady_clock::time_point start, int32_t frames)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}

} // namespace

TEST(PostProcessBenchmark, DISABLED_GraphAndHdrSetUpPerFrame)
{
    // The settings are declared before the chain and so outlive the graph built from them.
    PostProcessSettings settings;
    settings.nightVision = 1;
    auto owned = std::make_unique<IdleDevice>();
    PostProcessChain chain(std::move(owned));
    // The build happens before the clock starts, so opening effects and creating targets is not
    // part of the per-frame figure. No depth texture is given.
    chain.Build(WorldPostProcessGraph(settings, true, true, chain.SceneCopy(), nullptr));
    const float rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    constexpr int32_t Frames = 20000;
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < Frames; ++i) {
        SetFramePostProcessValues(settings, 1.0f, -0.1f, 1.0f / 2400.0f, rows);
        chain.Run();
    }
    const double graph = MicrosecondsSince(start, Frames);

    start = std::chrono::steady_clock::now();
    float checksum = 0.0f;
    // The role mapping is kept across frames, so the swap in each frame's list carries on from the
    // one before.
    HdrTargetRoles roles;
    for (int32_t i = 0; i < Frames; ++i) {
        // The hour steps through 0 to 23 and starts again, so the loop covers night, day and the
        // blends between.
        const HdrToneSet tones = HdrToneSetAt(HdrNightFactor(static_cast<float>(i % 24)));
        // Sizes, passes and kernels are computed again for each frame, which makes building them
        // part of the measured cost.
        for (const HdrPass& pass : HdrPasses(HdrTargetSizes(1920, 1080))) {
            if (pass.swapAdaptedBefore)
                roles.SwapAdapted();
            // Adding a weight, a coordinate and a role from each pass makes the printed checksum
            // depend on the tables just built.
            checksum += pass.kernel.weights[0][0] + pass.coordinates[0] + static_cast<float>(roles[pass.target]);
        }
        checksum += tones.threshold;
    }
    const double hdr = MicrosecondsSince(start, Frames);
    std::printf("post-process graph set-up: %.2f us a frame (14 passes); HDR pass list: %.2f us a frame (%g)\n", graph,
                hdr, static_cast<double>(checksum));
    EXPECT_GT(graph, 0.0);
}
