// The device-object registry: registration order, removal, membership only
// while an object is whole, and changes from a second thread while the loss
// and reset calls run.
#include "render/device_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exercises the registry of device objects through its static calls, with small object types that
// record what reaches them. One type logs names in call order to a shared list, one counts calls
// atomically, and one stops inside its constructor and destructor so that the main thread can look
// at a half-made object. Counts are compared with a baseline taken at the start of a test, so
// objects registered elsewhere do not disturb them.
std::vector<std::string> g_calls;

// Appends to the shared list without a lock, so it suits tests that use a single thread.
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

// Lets one thread through once another has seen it arrive.
struct Gate {
    std::promise<void> entered;
    std::promise<void> leave;
    std::shared_future<void> left = leave.get_future().share();
    // Arrival is announced before waiting, or both threads would wait for each other. A promise
    // can be set once, so a gate serves one pass.
    void Pass()
    {
        entered.set_value();
        left.wait();
    }
};

// Holds its constructor and its destructor open at a gate each.
class Gated : public DXDeviceObject {
public:
    // The tearing gate is kept by reference and must outlive the object.
    Gated(Gate& building, Gate& tearing) : m_tearing(tearing) { building.Pass(); }
    // The derived DXRegistered part is already destroyed when this body runs, which is the state
    // the test wants to hold open.
    ~Gated() override { m_tearing.Pass(); }
    void OnLostDevice() override { ++lost; }
    std::atomic<int> lost{0};

private:
    Gate& m_tearing;
};

} // namespace

TEST(DeviceObjectRegistry, AnObjectIsListedOnlyWhileItIsWhole)
{
    const int32_t before = DXDeviceObject::RegisteredCount();
    Gate building, tearing;
    std::unique_ptr<DXRegistered<Gated>> object;
    std::thread loader([&] { object = std::make_unique<DXRegistered<Gated>>(building, tearing); });
    building.entered.get_future().wait();
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before) << "not while its constructor runs";
    // Must return while the constructor is still held; the zero count checked below shows that the
    // half-made object was not called.
    DXDeviceObject::LoseAll();
    building.leave.set_value();
    // The loader assigns the pointer, so it is joined before the pointer is read.
    loader.join();
    ASSERT_TRUE(DXDeviceObject::IsRegistered(object.get()));
    EXPECT_EQ(object->lost.load(), 0);
    DXDeviceObject::LoseAll();
    EXPECT_EQ(object->lost.load(), 1);

    std::thread dropper([&] { object.reset(); });
    tearing.entered.get_future().wait();
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before) << "not once its destructor has begun";
    DXDeviceObject::LoseAll();
    tearing.leave.set_value();
    dropper.join();
}

TEST(DeviceObjectRegistry, LossAndResetRunInConstructionOrderAndDropDestroyedObjects)
{
    const int32_t before = DXDeviceObject::RegisteredCount();
    g_calls.clear();
    {
        DXRegistered<Recorder> a("a");
        auto b = std::make_unique<DXRegistered<Recorder>>("b");
        DXRegistered<Recorder> c("c");
        EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 3);
        // With a baseline of 0, a, b and c sit at 0, 1 and 2; after b goes, c moves from 2 to 1.
        EXPECT_EQ(DXDeviceObject::RegisteredAt(before + 1), b.get());

        b.reset();
        EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 2);
        EXPECT_EQ(DXDeviceObject::RegisteredAt(before + 1), static_cast<DXDeviceObject*>(&c))
            << "later objects move down and keep their order";

        DXDeviceObject::LoseAll();
        DXDeviceObject::ResetAll();
        // The loss calls finish for the remaining objects before the first reset call.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"lost a", "lost c", "reset a", "reset c"}));
    }
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before);
    // An index equal to the count is one past the end and gives null, as a negative one does.
    EXPECT_EQ(DXDeviceObject::RegisteredAt(before), nullptr);
    EXPECT_EQ(DXDeviceObject::RegisteredAt(-1), nullptr);
}

TEST(DeviceObjectRegistry, MoreThanOneThousandAndTwentyFourObjectsAreAllReached)
{
    std::vector<std::unique_ptr<Quiet>> objects;
    // 1100 is 76 more than the 1024 in the test's name, so a fixed table of that size would miss
    // objects.
    for (int i = 0; i < 1100; ++i)
        objects.push_back(std::make_unique<DXRegistered<Quiet>>());
    DXDeviceObject::LoseAll();
    for (const auto& o : objects)
        ASSERT_EQ(o->lost.load(), 1);
}

TEST(DeviceObjectRegistry, ALoaderThreadMakesAndDropsObjectsWhileLossesRun)
{
    const int32_t before = DXDeviceObject::RegisteredCount();
    // Registered before the loader starts, so it should see all 200 rounds.
    DXRegistered<Quiet> kept;
    std::atomic<bool> stop{false};
    std::thread loader([&] {
        while (!stop) {
            // The batch dies at the end of each turn, so 20 objects are registered and 20 removed
            // per turn.
            std::vector<std::unique_ptr<Quiet>> batch;
            for (int i = 0; i < 20; ++i)
                batch.push_back(std::make_unique<DXRegistered<Quiet>>());
        }
    });
    for (int i = 0; i < 200; ++i) {
        DXDeviceObject::LoseAll();
        DXDeviceObject::ResetAll();
    }
    stop = true;
    loader.join();
    // An exact count matters: a removal that shifted the list during a walk could skip this object
    // or call it twice.
    EXPECT_EQ(kept.lost.load(), 200);
    EXPECT_EQ(kept.reset.load(), 200);
    EXPECT_EQ(DXDeviceObject::RegisteredCount(), before + 1);
}
