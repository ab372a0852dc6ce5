// A lock taken with a bound: had at once when free or already held by this
// thread, given up after the bound while another thread keeps it.
#include "core/critical_section.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(BoundedLock, HadWhenFreeOrHeldByThisThread)
{
    YCriticalSection section;
    {
        YBoundedLock first(section, 0);
        EXPECT_TRUE(first.IsHeld());
        YBoundedLock again(section, 0);
        EXPECT_TRUE(again.IsHeld()) << "re-entrant on the holding thread";
    }
    // Both left: another thread takes it at once.
    bool had = false;
    std::thread([&] { had = section.TryEnter(); if (had) section.Leave(); }).join();
    EXPECT_TRUE(had);
}

TEST(BoundedLock, GivesUpAfterTheBoundAndSucceedsOnceReleased)
{
    YCriticalSection section;
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        section.Enter();
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        section.Leave();
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto start = std::chrono::steady_clock::now();
    {
        YBoundedLock hold(section, 50);
        EXPECT_FALSE(hold.IsHeld());
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(50));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));

    // Released while a bounded wait runs: the wait ends with the lock.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    {
        YBoundedLock hold(section, 5000);
        EXPECT_TRUE(hold.IsHeld());
    }
    releaser.join();
    holder.join();
}
