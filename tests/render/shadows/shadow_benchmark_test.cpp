// CPU time per frame of the shadow pass's set-up: the split distances, each
// slice's corners, its cropped and snapped light matrices and its texture
// matrix, for the four slices (the device's drawing is not timed). On
// demand:
//   render_tests --gtest_also_run_disabled_tests --gtest_filter='ShadowBenchmark.*'
#include "render/shadows/shadow_splits.h"

#include "core/math/view_matrices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

TEST(ShadowBenchmark, DISABLED_ShadowPassSetUpAFrame)
{
    const int32_t frames = 20000;
    YVector3 light(0.4f, -0.8f, 0.3f);
    light.SetLength(1.0f);
    float checksum = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t f = 0; f < frames; ++f) {
        const YVector3 eye(256.0f + 0.01f * static_cast<float>(f), 12.0f, 240.0f);
        const YMatrix4 projection = PerspectiveFovLH(1.1f, 1.6f, 0.1f, 724.0f);
        float nearPlane = 0.0f, farPlane = 0.0f;
        ProjectionPlanes(projection, nearPlane, farPlane);
        const ShadowSplits splits = ComputeShadowSplits(nearPlane, farPlane);
        for (uint32_t i = 0; i < ShadowSplitCount; ++i) {
            const ShadowSliceCorners corners =
                ComputeSliceCorners(eye, YVector3(0.0f, -0.3f, 1.0f), 1.1f, 1.6f, splits.distance[i], splits.distance[i + 1]);
            const ShadowSliceLight slice = ComputeSliceLight(corners, light, farPlane, 2048);
            checksum += SliceTextureMatrix(slice, i, 2048).m[12];
        }
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
    std::printf("shadow pass set-up: %.2f us a frame (checksum %.3f)\n", us, static_cast<double>(checksum));
    EXPECT_GT(us, 0.0);
}
