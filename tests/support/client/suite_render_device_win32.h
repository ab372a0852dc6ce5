// A test fixture whose suite shares one test device of Width x Height:
// making one takes seconds under Wine.
#pragma once

#include "render/render_device_win32.h"

#include <gtest/gtest.h>

#include <cstdint>

template <int32_t Width, int32_t Height>
class SuiteRenderDeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen = new RenderTestDevice(Width, Height); }
    static void TearDownTestSuite()
    {
        delete screen;
        screen = nullptr;
    }

    static inline RenderTestDevice* screen = nullptr;
};
