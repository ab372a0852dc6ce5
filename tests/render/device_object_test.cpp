// The device-object registry: registration order, removal, and changes from
// a second thread while the loss and reset calls run.
#include "render/device_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> g_calls;

class Recorder : public DXDeviceObject {
public:
    explicit Recorder(std::string name) : m_name(std::move(name)) {}
    void OnLostDevice() override { g_calls.push_back("lost " + m_name); }
    void OnResetDevice() override { g_calls.push_back("reset " + m_name); }

private:
    std::string m_name;
};

class Quiet : public DXDeviceObject {
public:
    void OnLostDevice() override { ++lost; }
    void OnResetDevice() override { ++reset; }
    std::atomic<int> lost{0};
    std::atomic<int> reset{0};
};

} // namespace

TEST(DeviceObjectRegistry, LossAndResetRunInConstructionOrderAndDropDestroyedObjects)
{
    const int32_t before = DXDeviceObject::RegisteredCount();
    g_calls.clear();
    {
        Recorder a("a");
        auto b = std::make_unique<Recorder>("b");
        Recorder c("c");
        EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 3);
        EXPECT_EQ(DXDeviceObject::RegisteredAt(before + 1), b.get());

        b.reset();
        EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 2);
        EXPECT_EQ(DXDeviceObject::RegisteredAt(before + 1), static_cast<DXDeviceObject*>(&c))
            << "later objects move down and keep their order";

        DXDeviceObject::LoseAll();
        DXDeviceObject::ResetAll();
        EXPECT_EQ(g_calls, (std::vector<std::string>{"lost a", "lost c", "reset a", "reset c"}));
    }
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before);
    EXPECT_EQ(DXDeviceObject::RegisteredAt(before), nullptr);
    EXPECT_EQ(DXDeviceObject::RegisteredAt(-1), nullptr);
}

TEST(DeviceObjectRegistry, MoreThanOneThousandAndTwentyFourObjectsAreAllReached)
{
    std::vector<std::unique_ptr<Quiet>> objects;
    for (int i = 0; i < 1100; ++i)
        objects.push_back(std::make_unique<Quiet>());
    DXDeviceObject::LoseAll();
    for (const auto& o : objects)
        ASSERT_EQ(o->lost.load(), 1);
}

TEST(DeviceObjectRegistry, ALoaderThreadMakesAndDropsObjectsWhileLossesRun)
{
    const int32_t before = DXDeviceObject::RegisteredCount();
    Quiet kept;
    std::atomic<bool> stop{false};
    std::thread loader([&] {
        while (!stop) {
            std::vector<std::unique_ptr<Quiet>> batch;
            for (int i = 0; i < 20; ++i)
                batch.push_back(std::make_unique<Quiet>());
        }
    });
    for (int i = 0; i < 200; ++i) {
        DXDeviceObject::LoseAll();
        DXDeviceObject::ResetAll();
    }
    stop = true;
    loader.join();
    EXPECT_EQ(kept.lost.load(), 200);
    EXPECT_EQ(kept.reset.load(), 200);
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 1);
}
