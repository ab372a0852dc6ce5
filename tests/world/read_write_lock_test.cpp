// The world's reader/writer lock, on real threads.
#include "world/read_write_lock.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Sets holds taken on helper threads against holds the test thread takes itself, and checks who
// gets in and who has to wait. Reader and Writer each give HoldingThread one lambda that takes the
// hold and one that gives it back. Eventually polls Holding() where a hold must arrive, and
// WaitForOtherThreads gives a thread time to get in wrongly before a check that it did not. The
// lambdas keep a reference to the lock, so each test declares the lock before its helpers. The
// last test checks YCountingSemaphore by itself.
struct Reader : HoldingThread {
    explicit Reader(YReadWriteLock& lock)
        : HoldingThread([&lock] { lock.ReadLock(); }, [&lock] { lock.ReadUnlock(); })
    {
    }
};

struct Writer : HoldingThread {
    explicit Writer(YReadWriteLock& lock)
        : HoldingThread([&lock] { lock.WriteLock(); }, [&lock] { lock.WriteUnlock(); })
    {
    }
};

} // namespace

TEST(ReadWriteLock, NestedReadsOfOneThreadTakeOneUnit)
{
    YReadWriteLock lock("test", 32);
    lock.ReadLock();
    lock.ReadLock();

    // 31 units are left for other threads, and no more.
    std::vector<std::unique_ptr<Reader>> others;
    for (int i = 0; i < 31; ++i)
        others.push_back(std::make_unique<Reader>(lock));
    // All 31 must hold before the next reader is tried, otherwise a blocked extra would not show
    // that the units have run out.
    ASSERT_TRUE(Eventually([&] {
        for (auto& r : others)
            if (!r->Holding())
                return false;
        return true;
    }));
    Reader extra(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(extra.Holding());

    lock.ReadUnlock();
    WaitForOtherThreads();
    EXPECT_FALSE(extra.Holding()) << "one of two nested holds returned the unit";
    lock.ReadUnlock();
    EXPECT_TRUE(Eventually([&] { return extra.Holding(); }));

    // extra lives to the end of the test, so it must give its unit back here or the writer could
    // never collect all 32.
    extra.Release();
    others.clear();
    // Every unit is back: a writer gets all 32.
    Writer writer(lock);
    EXPECT_TRUE(Eventually([&] { return writer.Holding(); }));
}

TEST(ReadWriteLock, ReaderLimitHoldsTheNextReaderBack)
{
    YReadWriteLock lock("test", 4);
    std::vector<std::unique_ptr<Reader>> readers;
    for (int i = 0; i < 4; ++i)
        readers.push_back(std::make_unique<Reader>(lock));
    ASSERT_TRUE(Eventually([&] {
        for (auto& r : readers)
            if (!r->Holding())
                return false;
        return true;
    }));
    Reader fifth(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(fifth.Holding());
    // Any reader's unit will do for the waiting thread, not just the first or last one taken.
    readers[2]->Release();
    EXPECT_TRUE(Eventually([&] { return fifth.Holding(); }));
}

TEST(ReadWriteLock, WriterExcludesReadersUntilItUnlocks)
{
    YReadWriteLock lock("test", 32);
    lock.WriteLock();
    Reader reader(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(reader.Holding());
    lock.WriteUnlock();
    EXPECT_TRUE(Eventually([&] { return reader.Holding(); }));
}

TEST(ReadWriteLock, WriterWaitsForEveryReaderAndQueuesNewOnesBehindIt)
{
    YReadWriteLock lock("test", 32);
    Reader first(lock);
    // The writer may start only once this read is held, or it could get the lock first.
    ASSERT_TRUE(Eventually([&] { return first.Holding(); }));
    Writer writer(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(writer.Holding());

    // Units are free, but the writer holds the turnstile.
    Reader late(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(late.Holding());

    first.Release();
    ASSERT_TRUE(Eventually([&] { return writer.Holding(); }));
    EXPECT_FALSE(late.Holding());
    writer.Release();
    EXPECT_TRUE(Eventually([&] { return late.Holding(); }));
}

TEST(ReadWriteLock, NestedReadDoesNotQueueBehindAWaitingWriter)
{
    YReadWriteLock lock("test", 32);
    lock.ReadLock();
    Writer writer(lock);
    WaitForOtherThreads();
    // The nested read below proves something only if the writer is already waiting at this point.
    ASSERT_FALSE(writer.Holding());

    // Re-entrant: returns at once (a hang here fails the run by its time
    // limit).
    lock.ReadLock();
    EXPECT_FALSE(writer.Holding());
    lock.ReadUnlock();
    lock.ReadUnlock();
    EXPECT_TRUE(Eventually([&] { return writer.Holding(); }));
}

TEST(ReadWriteLock, ReadUnlockWithoutAHoldChangesNothing)
{
    YReadWriteLock lock("test", 32);
    Reader holder(lock);
    ASSERT_TRUE(Eventually([&] { return holder.Holding(); }));
    // Returning a unit here would make 31 + 1 = 32 free while holder still reads, enough to let
    // the writer in.
    lock.ReadUnlock();  // this thread holds nothing
    Writer writer(lock);
    WaitForOtherThreads();
    EXPECT_FALSE(writer.Holding()) << "the other thread's hold was released";
    holder.Release();
    EXPECT_TRUE(Eventually([&] { return writer.Holding(); }));
}

TEST(ReadWriteLock, ReadersNeverSeeAWriteHalfDone)
{
    YReadWriteLock lock("test", 32);
    int32_t first = 0, second = 0;
    std::atomic<bool> torn{false};
    std::atomic<int32_t> reads{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                YWriteHold hold(lock);
                ++first;
                // Widens the gap in which first is one ahead of second, so a reader let in too
                // early would see it.
                std::this_thread::yield();
                ++second;
            }
        });
    }
    for (int r = 0; r < 6; ++r) {
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                YReadHold hold(lock);
                // Takes the re-entrant path while writers are queueing; a nested read that waited
                // behind them would deadlock.
                YReadHold nested(lock);
                if (first != second)
                    torn = true;
                // Readers run side by side under the lock, so this counter has to be atomic,
                // unlike first and second.
                ++reads;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(first, 600);
    EXPECT_EQ(second, 600);
    EXPECT_EQ(reads, 1800);
}

TEST(CountingSemaphore, ReleaseBeyondTheMaximumIsRefused)
{
    YCountingSemaphore units(2, 3);
    const struct {
        int32_t count;
        bool accepted;
    } cases[] = {{2, false}, {0, false}, {-1, false}, {1, true}, {1, false}};
    // The rows share one semaphore, so order matters: 2 + 2 exceeds 3 and adds nothing, 1 fills it
    // to 3, and another 1 is refused.
    for (const auto& c : cases)
        EXPECT_EQ(units.Release(c.count), c.accepted) << c.count;
    // Three units to take, then a fourth waits.
    units.Acquire();
    units.Acquire();
    units.Acquire();
    std::atomic<bool> fourth{false};
    std::thread waiter([&] {
        units.Acquire();
        fourth = true;
    });
    WaitForOtherThreads();
    EXPECT_FALSE(fourth);
    EXPECT_TRUE(units.Release(1));
    // Returns only after the fourth Acquire, so the flag needs no polling.
    waiter.join();
    EXPECT_TRUE(fourth);
}
