// The frame's animation work for N characters of a biped skeleton (67
// bones): each plays a looping idle on every bone and, on top, a walk that
// keeps fading in and out (so the bones carry two blended slots most of the
// time); every frame advances the slots by 1/60 s and poses every bone.
#include "entities/animation/animation_test_files.h"
#include "support/bench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<Character> BipedModel()
{
    std::unique_ptr<Character> model(new Character());
    const FixtureFile file = WriteSkeletonFile(BipedSkeleton());
    SkeletonFile skeleton;
    const char* step = nullptr;
    EXPECT_TRUE(ParseSkeleton(file.bytes.data(), file.bytes.size(), skeleton, step));
    EXPECT_TRUE(ApplySkeleton(*model, skeleton));
    return model;
}

} // namespace

TEST(AnimationBenchmark, UpdateAndPosePerFrame)
{
    const std::vector<std::string> names = BoneNamesOf(BipedSkeleton());
    CharacterAnimation idle;
    ParseFixtureAnimation(idle, TurningAnimation(names, 60, 0.002f), 1);
    CharacterAnimation walk;
    ParseFixtureAnimation(walk, TurningAnimation(names, 30, 0.01f), 11);

    const int frames = BenchSize(10, 600);
    ReportCapture capture;
    for (int count : BenchSize(std::vector<int>{2}, std::vector<int>{1, 20, 100, 200, 300})) {
        std::vector<std::unique_ptr<Character>> models;
        for (int i = 0; i < count; ++i) {
            models.push_back(BipedModel());
            AnimationPlayParams idleParams;
            idleParams.fadeIn = 0;
            idleParams.startWeight = 1.0f;
            idleParams.startFrame = i % 60;
            models.back()->StartAnimation(&idle, idleParams);
        }
        std::vector<AnimationEvent*> events;
        BenchTimer timer;
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < count; ++i) {
                Character& model = *models[i];
                // A walk of 0.5 s started every second, fading in and out.
                if ((f + i) % 60 == 0) {
                    AnimationPlayParams walkParams;
                    walkParams.loops = 0;
                    walkParams.fadeInTime = 0.1f;
                    walkParams.fadeOutTime = 0.1f;
                    model.StartAnimation(&walk, walkParams);
                }
                events.clear();
                bool a = false;
                bool b = false;
                model.UpdateAnimations(1.0f / 60.0f, &events, &a, &b, false, nullptr, nullptr, true, 0.0f);
                model.ComputePose();
            }
        }
        const double seconds = timer.Seconds();
        const double perFrame = seconds / frames * 1e6;
        std::printf("animation benchmark: %4d characters of %zu bones: %9.1f us a frame (%.2f us a character)\n",
                    count, names.size(), perFrame, perFrame / count);
        BenchFigure("animation and pose", std::to_string(count) + " characters of " + std::to_string(names.size()) +
                    " bones", perFrame / 1000.0, "ms a frame", count == 200 ? "<= 1.0" : "");
        EXPECT_GT(models[0]->bones[40].worldPosition.y, -1000.0f);
        EXPECT_TRUE(capture.Take().empty());
    }
}
