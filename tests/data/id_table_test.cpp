/*
 * Checks a table that maps int32 ids to payloads through 256 buckets chosen by the id's low byte.
 * Put stores through FindOrInsert, and Walk goes through the table with First and Next, which
 * share a YIdTablePosition of bucket and index. The tests pin the walk order, buckets ascending
 * and insertion order inside each, and the end position of -1 and -1. A benchmark measures lookups
 * of present and absent ids.
 */
#include "data/id_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/database_records.h"
#include "support/bench.h"

namespace {

// The walk hands out payloads without their ids, so the payload carries its own copy for the tests
// to compare. The zero defaults are what a new entry shows.
struct Tagged {
    int32_t id = 0;
    int32_t value = 0;
};

// Ids of the walk, in walk order.
std::vector<int32_t> Walk(const YIdTable<Tagged>& table)
{
    std::vector<int32_t> ids;
    YIdTablePosition position;
    table.First(position);
    const Tagged* payload = nullptr;
    while (!position.AtEnd()) {
        // After the last payload the position still points one past it and is not yet the end; the
        // next call finds nothing and fails. Without the break the last id would be pushed a
        // second time.
        if (!table.Next(position, payload)) {
            break;
        }
        ids.push_back(payload->id);
    }
    EXPECT_EQ(position.bucket, -1);
    EXPECT_EQ(position.index, -1);
    return ids;
}

void Put(YIdTable<Tagged>& table, int32_t id, int32_t value = 0)
{
    // The table does not write the id into the payload, so it is stored here along with the value.
    Tagged& t = table.FindOrInsert(id);
    t.id = id;
    t.value = value;
}

TEST(YIdTable, IdsSharingALowByteShareABucketAndAreAllFound)
{
    YIdTable<Tagged> table;
    // These ids differ in the upper bytes and share the low byte 5: 261 is 256 + 5, and -251 is
    // 0xFFFFFF05 in two's complement. Negative ids therefore need no bucket of their own.
    const int32_t ids[] = {5, 261, -251, 0x7FFFFF05, INT32_MIN + 5};
    for (int32_t id : ids) {
        EXPECT_EQ(YIdTable<Tagged>::BucketOf(id), 5) << id;
        Put(table, id, id / 2);
    }
    EXPECT_EQ(table.Count(), 5u);
    for (int32_t id : ids) {
        const Tagged* found = table.Find(id);
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->value, id / 2) << id;
    }
    EXPECT_EQ(table.Find(517), nullptr);  // bucket 5 too
    EXPECT_EQ(table.Find(6), nullptr);
    // Insertion order inside the bucket.
    EXPECT_EQ(Walk(table), std::vector<int32_t>(std::begin(ids), std::end(ids)));
}

TEST(YIdTable, FindOrInsertOfAPresentIdKeepsItsPayloadAndTheCount)
{
    YIdTable<Tagged> table;
    Put(table, 42, 7);
    // 298 is 256 + 42, so it shares the bucket of 42 and the repeated lookup has to tell the two
    // apart.
    Put(table, 298, 8);
    Tagged& again = table.FindOrInsert(42);
    EXPECT_EQ(again.value, 7);
    EXPECT_EQ(table.Count(), 2u);

    // A new entry starts from a zero payload.
    const Tagged& fresh = table.FindOrInsert(-1);
    // Still 0 and not -1: filling in the payload's own id is the caller's work.
    EXPECT_EQ(fresh.id, 0);
    EXPECT_EQ(fresh.value, 0);
    EXPECT_EQ(table.Count(), 3u);
}

TEST(YIdTable, NewRecordsAreAllZeroWithEmptyTexts)
{
    YIdTable<ObjectClassRecord> classes;
    const ObjectClassRecord& record = classes.FindOrInsert(9);
    EXPECT_EQ(record.classID, 0);
    EXPECT_EQ(record.CatID, 0);
    EXPECT_EQ(record.ConMode, 0);
    EXPECT_EQ(record.RClassID, 0);
    EXPECT_STREQ(record.ClassName, "");
    EXPECT_STREQ(record.TrussName, "");

    YIdTable<std::unique_ptr<AttachmentList>> lists;
    // A new entry of a pointer table holds null, so a caller has to set the pointer before
    // following it.
    EXPECT_EQ(lists.FindOrInsert(9), nullptr);
}

TEST(YIdTable, WalkOverAnEmptyTableYieldsNothing)
{
    YIdTable<Tagged> table;
    // Starts at a made-up place so that First is seen to overwrite it with the end.
    YIdTablePosition position{3, 3};
    table.First(position);
    EXPECT_EQ(position.bucket, -1);
    EXPECT_EQ(position.index, -1);
    const Tagged* payload = nullptr;
    EXPECT_FALSE(table.Next(position, payload));
    EXPECT_EQ(payload, nullptr);
    EXPECT_EQ(position.bucket, -1);
    EXPECT_EQ(position.index, -1);
}

TEST(YIdTable, WalkFollowsBucketsThenInsertionOrder)
{
    struct Case {
        const char* name;
        std::vector<int32_t> inserted;
        std::vector<int32_t> walked;
    };
    // The bucket is the id modulo 256. In the last case 300 and 44 both fall into bucket 44 and 7
    // and 263 into bucket 7, so the walk gives 1, then 7 and 263, then 300 before 44, which was
    // inserted later.
    const Case cases[] = {
        {"only bucket 255", {255, 511, -1}, {255, 511, -1}},
        {"only bucket 0", {0, 256}, {0, 256}},
        {"first and last bucket", {255, 0, 767, 512}, {0, 512, 255, 767}},
        {"gaps between buckets", {300, 7, 44, 263, 1}, {1, 7, 263, 300, 44}},
    };
    for (const Case& c : cases) {
        YIdTable<Tagged> table;
        for (int32_t id : c.inserted) {
            Put(table, id);
        }
        EXPECT_EQ(Walk(table), c.walked) << c.name;
    }
}

TEST(YIdTable, FirstAndNextPositions)
{
    YIdTable<Tagged> table;
    Put(table, 3);
    Put(table, 259);
    Put(table, 255);
    YIdTablePosition position;
    table.First(position);
    EXPECT_EQ(position.bucket, 3);
    EXPECT_EQ(position.index, 0);

    const Tagged* payload = nullptr;
    // Next yields the entry at the position and then steps the index by one without looking
    // further. After 259 the position is {3, 2}, past both entries of bucket 3, and it is the
    // following call that moves on to bucket 255.
    const std::pair<int32_t, int32_t> after[] = {{3, 1}, {3, 2}, {255, 1}};
    const int32_t yielded[] = {3, 259, 255};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(table.Next(position, payload));
        EXPECT_EQ(payload->id, yielded[i]);
        EXPECT_EQ(position.bucket, after[i].first);
        EXPECT_EQ(position.index, after[i].second);
    }
    EXPECT_FALSE(table.Next(position, payload));
    EXPECT_EQ(position.bucket, -1);
    // The end stays the end; the walk does not start over.
    EXPECT_FALSE(table.Next(position, payload));
    EXPECT_EQ(position.index, -1);
}

TEST(YIdTable, OutOfRangePositionsMoveOnOrEnd)
{
    YIdTable<Tagged> table;
    Put(table, 10);
    Put(table, 20);
    const Tagged* payload = nullptr;

    YIdTablePosition pastBucket{10, 5};  // index beyond bucket 10: on to bucket 20
    ASSERT_TRUE(table.Next(pastBucket, payload));
    EXPECT_EQ(payload->id, 20);

    YIdTablePosition negativeIndex{10, -4};  // not inside bucket 10 either
    ASSERT_TRUE(table.Next(negativeIndex, payload));
    EXPECT_EQ(payload->id, 20);

    // The buckets run from 0 to 255, so 256 is the first one outside.
    YIdTablePosition beyondLast{256, 0};
    EXPECT_FALSE(table.Next(beyondLast, payload));
    EXPECT_EQ(beyondLast.bucket, -1);

    // A negative bucket counts as the end and must not restart the walk at bucket 0.
    YIdTablePosition negativeBucket{-7, 0};
    EXPECT_FALSE(table.Next(negativeBucket, payload));
    EXPECT_EQ(negativeBucket.bucket, -1);
}

TEST(YIdTable, ClearEmptiesAndFreesOwnedPayloads)
{
    // The shared pointer's use count tells how many payloads are alive.
    auto marker = std::make_shared<int>(1);
    struct Holder {
        std::shared_ptr<int> held;
    };
    YIdTable<std::unique_ptr<Holder>> table;
    for (int32_t id = 0; id < 600; id += 7) {
        table.FindOrInsert(id).reset(new Holder{marker});
    }
    // Ids 0, 7 and so on up to 595 make 85 + 1 = 86 entries; the marker itself is the 87th holder
    // below.
    EXPECT_EQ(table.Count(), 86u);
    EXPECT_EQ(marker.use_count(), 87);
    table.Clear();
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(marker.use_count(), 1);
    EXPECT_EQ(table.Find(7), nullptr);
    YIdTablePosition position;
    table.First(position);
    EXPECT_TRUE(position.AtEnd());
}

TEST(YIdTable, ManyIdsAreFoundAndWalkedOnceEach)
{
    YIdTable<Tagged> table;
    std::mt19937 random(77);
    std::vector<int32_t> ids;
    for (int i = 0; i < 5000; ++i) {
        const int32_t id = static_cast<int32_t>(random());
        // Repeated random ids are skipped, so the table's count can be compared with the list. The
        // cast gives negative ids as well.
        if (table.Find(id) == nullptr) {
            Put(table, id, i);
            ids.push_back(id);
        }
    }
    EXPECT_EQ(table.Count(), ids.size());
    for (int32_t id : ids) {
        ASSERT_NE(table.Find(id), nullptr);
        EXPECT_EQ(table.Find(id)->id, id);
    }
    std::vector<int32_t> walked = Walk(table);
    ASSERT_EQ(walked.size(), ids.size());
    // Bucket numbers may repeat but must not fall along the walk.
    for (size_t i = 1; i < walked.size(); ++i) {
        EXPECT_LE(YIdTable<Tagged>::BucketOf(walked[i - 1]), YIdTable<Tagged>::BucketOf(walked[i]));
    }
    // Sorting both lists removes the walk order from the comparison, so an id that is missing or
    // visited twice shows up.
    std::sort(walked.begin(), walked.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(walked, ids);
}

TEST(YIdTableBenchmark, Lookups)
{
    const int Lookups = BenchSize(1000, 2000000);
    for (int size : BenchSize(std::vector<int>{1000}, std::vector<int>{1000, 10000, 50000})) {
        // Class ids spread over four times the table's size, as the object
        // class file's ids are.
        std::mt19937 random(static_cast<uint32_t>(size));
        std::uniform_int_distribution<int32_t> spread(1, size * 4);
        YIdTable<ObjectClassRecord> table;
        std::vector<int32_t> present;
        while (static_cast<int>(present.size()) < size) {
            const int32_t id = spread(random);
            if (table.Find(id) == nullptr) {
                table.FindOrInsert(id).classID = id;
                present.push_back(id);
            }
        }
        std::vector<int32_t> hits(Lookups);
        std::vector<int32_t> misses(Lookups);
        for (int i = 0; i < Lookups; ++i) {
            hits[i] = present[random() % present.size()];
            // Stored ids start at 1, so a negative id is sure to be absent.
            misses[i] = -1 - static_cast<int32_t>(random() % (size * 4));
        }
        for (const auto* probe : {&hits, &misses}) {
            // Adding up the ids uses each lookup's result, so the compiler cannot drop the loop.
            // With 2,000,000 lookups of ids up to 200,000 the sum can reach 400,000,000,000, too
            // much for 32 bits.
            int64_t found = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int32_t id : *probe) {
                const ObjectClassRecord* record = table.Find(id);
                found += record != nullptr ? record->classID : 0;
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const bool isHits = probe == &hits;
            // Present ids are at least 1, so their sum is above zero, while absent ones add
            // nothing.
            EXPECT_EQ(found != 0, isHits);
            std::printf("YIdTable %6d ids, %s: %8.2f million lookups/s (%.1f ids a bucket)\n", size,
                        isHits ? "present" : "absent ", Lookups / took.count() / 1e6,
                        size / 256.0);
            BenchFigure(std::string("id table lookups, ") + (isHits ? "present" : "absent"),
                        std::to_string(size) + " ids", Lookups / took.count() / 1e6, "million/s");
        }
    }
}

} // namespace

// 5, 261 and 517 share bucket 5, so the id is taken from its middle. The two entries left must
// keep their order and their own payloads.
TEST(YIdTable, RemoveTakesTheIdOutAndKeepsTheBucketsOrder)
{
    YIdTable<Tagged> table;
    for (int32_t id : {5, 261, 517, 6})
        Put(table, id, id);
    EXPECT_TRUE(table.Remove(261));
    EXPECT_FALSE(table.Remove(261)) << "already gone";
    EXPECT_FALSE(table.Remove(773)) << "same bucket, never there";
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(table.Find(261), nullptr);
    ASSERT_NE(table.Find(517), nullptr);
    EXPECT_EQ(table.Find(517)->value, 517);
    EXPECT_EQ(Walk(table), (std::vector<int32_t>{5, 517, 6}));
}
