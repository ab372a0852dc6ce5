// Device loss and reset on the real device. Wine cannot be made to lose a
// windowed device, so the device's answers to the cooperative-level test
// and to the reset are scripted; an answered reset runs the real one.
#include "render/device/test_renderer_win32.h"

#include "core/engine.h"
#include "render/device_object.h"

#include <deque>
#include <thread>

namespace {

class ScriptedLossRenderer : public DXRenderer {
public:
    std::deque<HRESULT> levels;  // answers of the cooperative-level test
    std::deque<HRESULT> resets;  // S_OK runs the real reset
    int realResets = 0;

protected:
    HRESULT DeviceCooperativeLevel() override
    {
        if (levels.empty())
            return DXRenderer::DeviceCooperativeLevel();
        const HRESULT answer = levels.front();
        levels.pop_front();
        return answer;
    }
    HRESULT DeviceReset() override
    {
        const HRESULT answer = resets.empty() ? S_OK : resets.front();
        if (!resets.empty())
            resets.pop_front();
        if (answer != S_OK)
            return answer;
        ++realResets;
        return DXRenderer::DeviceReset();
    }
};

std::vector<std::string> g_order;

class OrderedObject : public DXDeviceObject {
public:
    explicit OrderedObject(const char* name) : m_name(name) {}
    void OnLostDevice() override { g_order.push_back(std::string("lost ") + m_name); }
    void OnResetDevice() override { g_order.push_back(std::string("reset ") + m_name); }

private:
    const char* m_name;
};

// Whether another thread gets the device lock within the bound.
bool OtherThreadGetsDeviceLock(uint32_t boundMs)
{
    bool had = false;
    std::thread([&] {
        YBoundedLock hold(DeviceLock(), boundMs);
        had = hold.IsHeld();
    }).join();
    return had;
}

class DeviceLossTest : public RendererTest {
protected:
    DXRenderer& Make(DXRenderer*& slot) override
    {
        scripted = new ScriptedLossRenderer();
        slot = scripted;
        return *slot;
    }
    ScriptedLossRenderer* scripted = nullptr;
};

} // namespace

TEST_F(DeviceLossTest, LostThenNotResetThenResetWithTheLockHeldInBetween)
{
    DXRegistered<OrderedObject> first("first");
    DXRegistered<OrderedObject> second("second");
    g_order.clear();

    // Normal: the frame draws.
    ASSERT_TRUE(renderer->BeginFrame(true));
    renderer->EndFrame();
    EXPECT_EQ(renderer->deviceLost, 0);

    // Marked after a failed present, but the device answers OK: frames go
    // on and the test repeats.
    renderer->deviceLost = 1;
    scripted->levels = {D3D_OK};
    ASSERT_TRUE(renderer->BeginFrame(true));
    renderer->EndFrame();
    EXPECT_EQ(renderer->deviceLost, 1);

    // Lost: frames are skipped, nothing is released yet.
    scripted->levels = {D3DERR_DEVICELOST};
    EXPECT_FALSE(renderer->BeginFrame(true));
    EXPECT_TRUE(g_order.empty());
    EXPECT_FALSE(renderer->HoldsLossLock());

    // Not reset, and the reset fails: resources released in registration
    // order, the device lock held; other threads give up after their bound.
    renderer->device->SetRenderState(D3DRS_AMBIENT, 0xFF445566);
    scripted->levels = {D3DERR_DEVICENOTRESET};
    scripted->resets = {D3DERR_DEVICELOST};
    EXPECT_FALSE(renderer->BeginFrame(true));
    EXPECT_EQ(g_order, (std::vector<std::string>{"lost first", "lost second"}));
    EXPECT_EQ(renderer->cubeTarget, nullptr);
    EXPECT_TRUE(renderer->HoldsLossLock());
    EXPECT_FALSE(OtherThreadGetsDeviceLock(50));

    // Again not reset: the first reset passes, the renderer's own fails with
    // a warning. The lock is not entered a second time.
    g_order.clear();
    reports.Take();
    scripted->levels = {D3DERR_DEVICENOTRESET};
    scripted->resets = {S_OK, D3DERR_OUTOFVIDEOMEMORY};
    EXPECT_FALSE(renderer->BeginFrame(true));
    EXPECT_EQ(g_order, (std::vector<std::string>{"lost first", "lost second"}));
    EXPECT_EQ(reports.Take(),
              std::vector<std::string>{"On Device Reset Failed: D3DERR_OUTOFVIDEOMEMORY"});
    EXPECT_EQ(renderer->deviceLost, 1);

    // Not reset, and both resets pass (the real device is reset): objects
    // re-created in order, the lock left once, the default states and the
    // shader reports again.
    g_order.clear();
    scripted->levels = {D3DERR_DEVICENOTRESET};
    scripted->resets = {S_OK, S_OK};
    const int realBefore = scripted->realResets;
    EXPECT_FALSE(renderer->BeginFrame(true));
    EXPECT_EQ(scripted->realResets, realBefore + 2);
    EXPECT_EQ(g_order, (std::vector<std::string>{"lost first", "lost second", "reset first",
                                                 "reset second"}));
    EXPECT_EQ(renderer->deviceLost, 0);
    EXPECT_FALSE(renderer->HoldsLossLock());
    EXPECT_TRUE(OtherThreadGetsDeviceLock(0)) << "one leave balanced the one enter";
    EXPECT_NE(renderer->cubeTarget, nullptr);
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF101010u);
    const std::vector<std::string> again = reports.Take();
    EXPECT_TRUE(Has(again, "Vertex Shader 2.0 Loaded") || Has(again, "Vertex Shader 1.1 Loaded") ||
                Has(again, "No Vertex Shader Available"));

    // And frames draw again.
    ASSERT_TRUE(renderer->BeginFrame(true));
    renderer->EndFrame();
}

TEST_F(DeviceLossTest, ShutdownDuringALossLeavesTheDeviceLock)
{
    renderer->deviceLost = 1;
    scripted->levels = {D3DERR_DEVICENOTRESET};
    scripted->resets = {D3DERR_DEVICELOST};
    EXPECT_FALSE(renderer->BeginFrame(false));
    ASSERT_TRUE(renderer->HoldsLossLock());
    renderer->Shutdown();
    EXPECT_TRUE(OtherThreadGetsDeviceLock(0));
}
