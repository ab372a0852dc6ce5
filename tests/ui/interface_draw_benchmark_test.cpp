// Processor time of the interface draw pass per frame without a device: 40
// open windows, each with a button, a gauge and a list of 50 rows (2,000
// rows in all), through a device that draws nothing. On demand:
//   ui_tests --gtest_also_run_disabled_tests --gtest_filter='InterfaceDrawBenchmark.*'
#include "ui/interface_draw.h"
#include "ui/interface_test_support.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace {

// Times DrawInterfacePass on the processor alone, with a device and a text sink that only count
// what reaches them. The test builds its forty panels once, runs the pass 2,000 times over the
// unchanged interface and prints the mean time per frame. Texts() hands out the same sink whatever
// the font, so the quads counter and texts.lines hold the totals of the whole run.
class NullTextSink : public TextSink {
public:
    void DrawLine(float, float, uint32_t, const char*, uint32_t, uint32_t, int32_t, int32_t) override { ++lines; }
    void DrawColumnLine(float, float, uint32_t, const char*, uint32_t, uint32_t, int32_t, int32_t,
                        const std::vector<float>*, const std::vector<uint8_t>*) override
    {
        ++lines;
    }
    uint64_t lines = 0;
};

class NullDrawDevice : public InterfaceDrawDevice {
public:
    void SetRenderState(uint32_t, uint32_t) override {}
    void DrawQuad(IDirect3DVertexBuffer9*, int32_t, const float*) override { ++quads; }
    void DrawRotatedQuad(IDirect3DVertexBuffer9*, int32_t, float, const YVector3&, const float*) override { ++quads; }
    void PushMaterial(const float (&)[4]) override {}
    void PopMaterial() override {}
    TextSink& Texts(DXFont&) override { return texts; }
    void SetShift(float, float) override {}
    uint64_t quads = 0;
    NullTextSink texts;
};

} // namespace

TEST(InterfaceDrawBenchmark, DISABLED_FortyWindowsAndTwoThousandRows)
{
    TestInterface t;
    for (int32_t i = 0; i < 40; ++i) {
        // Eight columns by five rows: window 39 starts at 546, 360 and ends at 622, 448, inside
        // the 640 x 480 test screen and 2 pixels clear of its neighbours.
        const float x = static_cast<float>(i % 8) * 78.0f;
        const float y = static_cast<float>(i / 8) * 90.0f;
        const DXRect rect = MakeRect(y, x, y + 88.0f, x + 76.0f);
        const int32_t w = t.ui.AddPanel("Bench", "panel", rect, rect, rect, 200 + i, true, 0, nullptr, false, true);
        const DXRect b = MakeRect(y + 2, x + 2, y + 12, x + 40);
        t.ui.AddButton(w, nullptr, nullptr, "ok", b, b, false);
        t.ui.AddSlider(w, "gauge", b, b, true, false);
        // AddPanel returns the index into ui.panels, not the id. With a maximum of 100 the value
        // reads as a percentage, so window 25 has its gauge a quarter full.
        t.ui.panels[static_cast<size_t>(w)]->sliders[0]->maximum = 100.0f;
        t.ui.panels[static_cast<size_t>(w)]->sliders[0]->value = i;
        t.ui.AddTextList(w, 50, 6, 1, x, y + 14.0f, 76.0f, 12.0f, 0xFFFFFFFFu, true, false, true, false);
        for (int32_t r = 0; r < 50; ++r)
            t.ui.panels[static_cast<size_t>(w)]->textLists[0]->AddLine("a row of the list", 0, r, 0, 0);
    }
    NullDrawDevice device;
    constexpr int32_t Frames = 2000;
    // The clock starts after the windows are built, so only the passes are timed.
    const auto start = std::chrono::steady_clock::now();
    for (int32_t f = 0; f < Frames; ++f)
        DrawInterfacePass(t.ui, device, static_cast<uint32_t>(f));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The counts are whole-number divisions of the run's totals.
    std::printf("interface draw pass, 40 windows, 2000 rows, no device: %.4f ms per frame (%llu quads, %llu texts)\n",
                ms / Frames, static_cast<unsigned long long>(device.quads / Frames),
                static_cast<unsigned long long>(device.texts.lines / Frames));
    // No time limit is set; this only catches a pass that drew nothing and so looked fast.
    EXPECT_GT(device.quads, 0u);
}
