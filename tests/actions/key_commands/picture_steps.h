// Pictures of the running client's world: the camera waited on until it
// rests, and the world's points found in the picture.
#pragma once

#include "actions/key_commands/key_commands_fixture.h"
#include "core/time/game_clock.h"

// Frames until the camera's eye stops moving.
inline bool CameraAtRest(const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    YVector3 last = e.camera->eye;
    int32_t still = 0;
    return StepsUntil([&] { return still >= 3; },
                      [&] {
                          frame();
                          const YVector3 eye = e.camera->eye;
                          const float moved = std::fabs(eye.x - last.x) + std::fabs(eye.y - last.y) + std::fabs(eye.z - last.z);
                          still = moved < 0.0005f ? still + 1 : 0;
                          last = eye;
                      });
}

// The picture's rectangle around the points of the world, in pixels, grown
// by the margin; empty when one of them is off the picture.
inline DXRect Enclosing(const std::vector<YPosition>& points, int32_t width, int32_t height, float margin)
{
    DXRect r;
    r.left = r.top = 1e9f;
    r.right = r.bottom = -1e9f;
    for (const YPosition& p : points) {
        float sx = 0.0f, sy = 0.0f;
        if (!Engine().WorldToScreen(p, sx, sy) || sx < 0.0f || sx > 1.0f || sy < 0.0f || sy > 1.0f)
            return DXRect{};
        r.left = std::min(r.left, sx * static_cast<float>(width) - margin);
        r.right = std::max(r.right, sx * static_cast<float>(width) + margin);
        r.top = std::min(r.top, sy * static_cast<float>(height) - margin);
        r.bottom = std::max(r.bottom, sy * static_cast<float>(height) + margin);
    }
    return r;
}

// The real time of noon on the game day of the real time: a picture whose
// contrast a dusk or a night would wash out is taken at noon.
inline int64_t GameNoonOf(int64_t realTime)
{
    constexpr int64_t RealDay = 86400 / YGameClock::Multiplier;
    int64_t intoDay = (realTime - YGameClock::Epoch) % RealDay;
    if (intoDay < 0)
        intoDay += RealDay;
    return realTime - intoDay + RealDay / 2;
}
