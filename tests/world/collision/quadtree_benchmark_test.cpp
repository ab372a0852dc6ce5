// Queries of a sector's object tree against a brute-force scan of the same boxes.
#include "world/collision/quadtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/bench.h"
#include "world/collision/mesh_fixtures.h"

namespace {

constexpr int Rounds = 3;

// Queries per run: about forty million box tests for the brute-force scan.
int QueryCount(int objects)
{
    // Dividing by the object count keeps queries times objects constant, so brute force costs
    // about the same at both sizes: 40000000 / 2000 gives 20000 queries and 40000000 / 20000 gives
    // 2000.
    return BenchSize(200000, 40000000) / objects;
}

struct Lcg {
    uint32_t state;
    // The top 24 bits of the state fit a float exactly, and dividing them by 2^24 gives a fraction
    // from 0 up to but not including 1: 8388608 becomes 0.5, so Next(0, 504) gives 252.
    float Next(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Objects of 1 to 8 units standing on ground between y 0 and 40, spread
// over a 512-unit sector.
std::vector<YBoundingVolume> SectorObjects(int count, Lcg& random)
{
    std::vector<YBoundingVolume> boxes;
    boxes.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Stopping at 504 leaves room for the largest side of 8, so no box passes 512 and the tree
        // and the scan see the same objects.
        const float x = random.Next(0, 504);
        const float z = random.Next(0, 504);
        const float y = random.Next(0, 40);
        boxes.push_back(FixtureBox(YVector3(x, y, z),
                                   YVector3(x + random.Next(1, 8), y + random.Next(1, 8), z + random.Next(1, 8))));
    }
    return boxes;
}

// Square query regions of the given side, full height.
std::vector<YBoundingVolume> QueryRegions(int queries, float side, Lcg& random)
{
    std::vector<YBoundingVolume> regions;
    regions.reserve(queries);
    for (int i = 0; i < queries; ++i) {
        // A region may hang over the sector's low edge by up to half its side: with side 64, x is
        // drawn from -32 to 512.
        const float x = random.Next(-side * 0.5f, 512);
        const float z = random.Next(-side * 0.5f, 512);
        regions.push_back(FixtureBox(YVector3(x, -10, z), YVector3(x + side, 100, z + side)));
    }
    return regions;
}

// Runs the whole query set once per round and keeps the fastest, which drops rounds slowed by
// other work on the machine. The caller compares the hits of the last round, so the compiler
// cannot discard the query loops.
template <typename Run>
double BestQueriesPerSecond(int queries, Run run, size_t& hits)
{
    double best = 0.0;
    for (int round = 0; round < Rounds; ++round) {
        BenchTimer timer;
        hits = run();
        best = std::max(best, queries / timer.Seconds());
    }
    return best;
}

// Bytes the leaves hold for their copies of the boxes (capacity, as allocated).
size_t BoxCopyBytes(const QuadtreeNode& node)
{
    size_t bytes = node.boxes.capacity() * sizeof(QuadtreeBox);
    for (const auto& child : node.children)
        if (child)
            bytes += BoxCopyBytes(*child);
    return bytes;
}

} // namespace

TEST(QuadtreeBenchmark, QueriesVersusBruteForce)
{
    Lcg random{20240611u};
    std::printf("%8s %6s %16s %16s %8s %12s\n", "objects", "side", "quadtree q/s", "brute q/s", "ratio",
                "hits/query");
    for (int count : BenchSize(std::vector<int>{2000}, std::vector<int>{2000, 20000})) {
        const std::vector<YBoundingVolume> boxes = SectorObjects(count, random);
        Quadtree tree;
        ASSERT_TRUE(tree.Create(256, 256, 256, SectorObjectTreeLeafHalfSize(512)));
        // The id is the index into boxes, which lets the check below build its expected ids by
        // counting.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(tree.root->Insert(static_cast<uint32_t>(i), boxes[i]));
        const double boxKilobytes = static_cast<double>(BoxCopyBytes(*tree.root)) / 1024.0;
        std::printf("%8d objects: the leaves' box copies take %.0f KB\n", count, boxKilobytes);
        BenchFigure("quadtree leaf box copies", std::to_string(count) + " objects", boxKilobytes, "KB");

        for (float side : {16.0f, 64.0f, 256.0f}) {
            const int queries = QueryCount(count);
            const std::vector<YBoundingVolume> regions = QueryRegions(queries, side, random);

            // The tree tests the boxes its leaves keep and gives each hit once.
            std::vector<uint32_t> found;
            size_t treeHits = 0;
            const double treeRate = BestQueriesPerSecond(
                queries,
                [&] {
                    size_t hits = 0;
                    for (const YBoundingVolume& region : regions) {
                        // clear() keeps the capacity, so the buffer's allocations fade out after
                        // the first few queries instead of weighing on the timing.
                        found.clear();
                        tree.root->QueryOverlapping(region, found);
                        hits += found.size();
                    }
                    return hits;
                },
                treeHits);

            size_t bruteHits = 0;
            const double bruteRate = BestQueriesPerSecond(
                queries,
                [&] {
                    size_t hits = 0;
                    for (const YBoundingVolume& region : regions)
                        for (const YBoundingVolume& box : boxes)
                            if (box.Overlaps(region))
                                ++hits;
                    return hits;
                },
                bruteHits);

            // Equal totals could still hide a wrong id balanced by a missing one, so the first 50
            // regions are also compared id by id.
            EXPECT_EQ(bruteHits, treeHits);
            for (size_t q = 0; q < regions.size() && q < 50; ++q) {
                found.clear();
                tree.root->QueryOverlapping(regions[q], found);
                // Expected ids ascend by construction while the tree's need not, so only found is
                // sorted; an id reported twice stays twice and fails the comparison.
                std::sort(found.begin(), found.end());
                std::vector<uint32_t> expected;
                for (int i = 0; i < count; ++i)
                    if (boxes[i].Overlaps(regions[q]))
                        expected.push_back(static_cast<uint32_t>(i));
                ASSERT_EQ(expected, found) << "query " << q;
            }
            std::printf("%8d %6.0f %16.0f %16.0f %8.1f %12.1f\n", count, side, treeRate, bruteRate,
                        treeRate / bruteRate, static_cast<double>(treeHits) / queries);
            const std::string size = std::to_string(count) + " objects, " + std::to_string(static_cast<int>(side)) +
                                     "-unit boxes";
            // The figure of 20 is attached only from 20000 objects up and for sides of at most 64;
            // a 256-unit region covers up to a quarter of the sector and hits far more boxes.
            BenchFigure("quadtree query / brute force speed", size, treeRate / bruteRate, "x",
                        count >= 20000 && side <= 64.0f ? ">= 20" : "");
        }
    }
}
