/*
 * Builds vertices, indices and draw tables from geometry levels and compares them value by value
 * with expected numbers. Three tests load the fixture tree into a core, under the runtime settings
 * of the base fixture, and hand its levels to the mesh or leaf-card builder; the last one feeds
 * hand-made levels and needs no file. MeshVertex and the loops in the tests work out the expected
 * floats through Dir and Factor, so the fixture's values, these helpers and the builder's layout
 * must change together.
 */
#include "terrain/trees/tree_reader_support.h"
#include "terrain/trees/tree_vertex_builder.h"

#include "support/tree_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Spreads a byte over -1 to 1 for directions: 0 gives -1, 255 gives 1, and 127 gives -1/255, so no
// byte comes out as exactly zero.
float Dir(int b) { return static_cast<float>(b) / 127.5f - 1.0f; }
// Divides by 127 instead, so 127 is exactly zero and 254 is 1; 255 goes slightly past it, to
// 128/127 or about 1.008.
float Factor(int b) { return static_cast<float>(b) / 127.0f - 1.0f; }

std::vector<float> Floats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    return floats;
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // The size check has to stop here, as the loop indexes both vectors by the expected size. A
    // failed assert leaves only this helper, so the calling test goes on to its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " float " << i;
}

// A fixture mesh vertex in the branch and leaf-mesh layout (fronds: with the
// second coordinates after the tangent), from the fixture's own values.
std::vector<float> MeshVertex(int i, float base, bool detail, bool fronds, bool tangents = true, bool wind = true)
{
    const float f = static_cast<float>(i);
    // Base moves x, and the level-of-detail x below, by 0, 100 or 200, so vertices taken from the
    // wrong kind of mesh show up at once. The whole vertex comes to 25 floats, or 27 with the
    // frond pair.
    std::vector<float> v = {f + base, 2 * f + 0.5f, -f, 0.125f * f};
    v.insert(v.end(), {Dir(255), Dir(127), Dir(7 * i)});                                   // normal
    const std::vector<float> binormal =
        tangents ? std::vector<float>{Dir(127), Dir(0), Dir(255)} : std::vector<float>{0.0f, 0.0f, 1.0f};
    v.insert(v.end(), binormal.begin(), binormal.end());
    v.push_back(0.25f);                                                                    // diffuse v
    const std::vector<float> tangent =
        tangents ? std::vector<float>{Dir(0), Dir(255), Dir(7 * i)} : std::vector<float>{1.0f, 0.0f, 0.0f};
    v.insert(v.end(), tangent.begin(), tangent.end());
    v.push_back(detail ? 0.5f : 0.0f);                                                     // detail u
    if (fronds)
        v.insert(v.end(), {wind ? 0.1f * f : 0.0f, wind ? 0.9f : 0.0f});                  // second pair
    v.push_back(Factor(254 - i));                                                          // occlusion
    // Vertex 0 has (200/127 - 1) x 10, about 5.75. Without wind the weight is 1, while the frond
    // pair above and the four wind values below become 0.
    v.push_back(wind ? Factor(200 - i) * 10.0f : 1.0f);                                    // wind weight
    v.insert(v.end(), {f + base, f, 0.0f, detail ? 0.75f - 0.125f * f : 0.0f});            // lod, detail v
    if (wind)
        v.insert(v.end(), {Factor(255) * 0.5f, Factor(0) * 0.5f, Factor(127) * 0.5f, Factor(64) * 3.1415927f});
    else
        v.insert(v.end(), {0, 0, 0, 0});
    return v;
}

} // namespace

TEST_F(TreeRuntimeTest, BranchFrondAndLeafMeshVerticesAreLaidOutByteByByte)
{
    Arbor::CCore core;
    ASSERT_TRUE(Load(core, TreeFixtureFile()));
    // Branch vertex 1 spelled out: 25 floats, 100 bytes.
    TreeKindData branches;
    BuildTreeMeshData(core.geometry.branchLevels, 1, TreeBranches, branches);
    ASSERT_EQ(branches.vertices.size(), 4u * TreeBranchStride);
    const std::vector<float> all = Floats(branches.vertices);
    const std::vector<float> second(all.begin() + 25, all.begin() + 50);
    // Written out by hand rather than with MeshVertex, so a mistake in that helper cannot go
    // unnoticed on both sides. In vertex 0 the terms that are multiples of the index would all be
    // zero.
    const float spelled[25] = {1, 2.5f, -1, 0.125f,                       // +0 position, diffuse u
                               1, -1.0f / 255.0f, 7 / 127.5f - 1,         // +16 normal
                               -1.0f / 255.0f, -1, 1, 0.25f,              // +28 binormal, diffuse v
                               -1, 1, 7 / 127.5f - 1, 0.5f,               // +44 tangent, detail u
                               253 / 127.0f - 1, (199 / 127.0f - 1) * 10, // +60 occlusion, wind weight
                               1, 1, 0, 0.625f,                           // +68 lod position, detail v
                               (255 / 127.0f - 1) * 0.5f, -0.5f, 0, (64 / 127.0f - 1) * 3.1415927f}; // +84 wind
    ExpectFloats(second, std::vector<float>(spelled, spelled + 25), "branch vertex 1");
    std::vector<float> expected;
    for (int i = 0; i < 4; ++i) {
        const std::vector<float> v = MeshVertex(i, 0.0f, true, false);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    ExpectFloats(all, expected, "branches");
    EXPECT_EQ(branches.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(branches.vertexCount, 4);

    TreeKindData fronds;
    BuildTreeMeshData(core.geometry.frondLevels, 1, TreeFronds, fronds);
    ASSERT_EQ(fronds.vertices.size(), 3u * TreeFrondStride);
    expected.clear();
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> v = MeshVertex(i, 100.0f, false, true);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    ExpectFloats(Floats(fronds.vertices), expected, "fronds");

    TreeKindData leafMeshes;
    BuildTreeMeshData(core.geometry.leafMeshLevels, 1, TreeLeafMeshes, leafMeshes);
    ASSERT_EQ(leafMeshes.vertices.size(), 3u * TreeBranchStride);
    expected.clear();
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> v = MeshVertex(i, 200.0f, false, false);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    ExpectFloats(Floats(leafMeshes.vertices), expected, "leaf meshes");

    // Draw tables: one level; the frond's material 1 sits in slot 1.
    EXPECT_EQ(branches.table.materialSlots, 1);
    EXPECT_EQ(branches.table.At(0, 0).count, 6);
    EXPECT_EQ(branches.table.materialsUsed, std::vector<int32_t>{0});
    EXPECT_EQ(fronds.table.materialSlots, 2);
    // Material 0 has no frond group, yet its slot exists because slots run up to the highest
    // material; -1 marks the empty entry.
    EXPECT_EQ(fronds.table.At(0, 0).material, -1);
    const TreeDrawEntry frond = fronds.table.At(0, 1);
    EXPECT_EQ(frond.material, 1);
    EXPECT_EQ(frond.start, 0);
    EXPECT_EQ(frond.count, 3);
    EXPECT_EQ(TreeKindFvf(TreeBranches), 0x28A4512u);
    EXPECT_EQ(TreeKindFvf(TreeLeafMeshes), 0x28A4512u);
    EXPECT_EQ(TreeKindFvf(TreeFronds), 0x2AA4512u);
    EXPECT_EQ(TreeKindFvf(TreeLeafCards), 0x2AA0512u);
}

TEST_F(TreeRuntimeTest, LeafCardsGiveSixVerticesEachWithTheirCornerOffsets)
{
    Arbor::CCore core;
    ASSERT_TRUE(Load(core, TreeFixtureFile()));
    TreeKindData cards;
    BuildTreeLeafCardData(core.geometry.leafCardLevels, true, cards);
    // Cards carry no index list: each quad's corners 0, 1, 2, 0, 2, 3 are written out as two
    // triangles, so 2 cards make 2 x 6 = 12 vertices.
    ASSERT_EQ(cards.vertexCount, 12);
    ASSERT_EQ(cards.vertices.size(), 12u * TreeLeafCardStride);
    const float corners[4][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    const float coords[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 0.25f}};
    std::vector<float> expected;
    for (int card = 0; card < 2; ++card) {
        const float c = static_cast<float>(card);
        const float w = 2.0f, h = 1.0f + c, px = 0.5f, py = 0.25f * c;
        float radius = 0.0f;
        // The radius is the distance from the pivot to the farthest corner and is the same in all
        // six vertices. For card 1 that is corner 2, at (-2, -1.5), so 2.5.
        for (const auto& k : corners)
            radius = std::max(radius, std::hypot((k[0] - px) * w, (k[1] - py) * h));
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const float ox = (corners[k][0] - px) * w, oy = (corners[k][1] - py) * h;
            expected.insert(expected.end(), {10 + c, 20, 30 - c});                          // +0 position
            expected.insert(expected.end(), {Dir(60 * k), Dir(255), Dir(0)});               // +12 normal
            expected.insert(expected.end(), {coords[k][0], coords[k][1], 0.5f * 3.28084f, 0.25f * 3.28084f});
            expected.insert(expected.end(), {oy, ox, radius, (100 * c + k) * 0.01f});       // +40 Y-up: swapped
            expected.insert(expected.end(), {Dir(0), Dir(127), Dir(60 * k), Factor(100 + card)}); // +56
            expected.insert(expected.end(), {Dir(255), Dir(60 * k), Dir(127), Factor(160) * 10}); // +72
            expected.insert(expected.end(), {Factor(0) * 0.25f, Factor(255) * 0.25f, Factor(127) * 0.25f,
                                             Factor(32) * 3.1415927f});                     // +88 wind
        }
    }
    ExpectFloats(Floats(cards.vertices), expected, "leaf cards");
    EXPECT_TRUE(cards.indices.empty());
    const TreeDrawEntry entry = cards.table.At(0, 1);
    EXPECT_EQ(entry.material, 1);
    EXPECT_EQ(entry.start, 0);
    EXPECT_EQ(entry.count, 12);

    TreeKindData zUp;
    BuildTreeLeafCardData(core.geometry.leafCardLevels, false, zUp);
    // Floats 10 and 11 are the offsets at byte 40 of the first vertex, which is corner 0 of card 0
    // with x offset 0 and y offset 0.5.
    const std::vector<float> first = Floats(zUp.vertices);
    EXPECT_FLOAT_EQ(first[10], 0.0f) << "Z-up: x offset first ((0.5 - 0.5) x 2)";
    EXPECT_FLOAT_EQ(first[11], 0.5f);
}

TEST_F(TreeRuntimeTest, AFileWithoutTangentFramesOrWindBuildsWithNeutralValues)
{
    TreeFixtureOptions options;
    options.tangentFrames = false;
    options.wind = false;
    Arbor::CCore core;
    ASSERT_TRUE(Load(core, TreeFixtureFile(options)));
    TreeKindData fronds, cards;
    BuildTreeMeshData(core.geometry.frondLevels, 1, TreeFronds, fronds);
    std::vector<float> expected;
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> v = MeshVertex(i, 100.0f, false, true, false, false);
        expected.insert(expected.end(), v.begin(), v.end());
    }
    ExpectFloats(Floats(fronds.vertices), expected, "fronds without tangents or wind");
    BuildTreeLeafCardData(core.geometry.leafCardLevels, true, cards);
    const std::vector<float> card = Floats(cards.vertices);
    ASSERT_EQ(card.size(), 12u * 26u);
    // Floats 14 to 21 of the first vertex. Occlusion still comes from the file, as it belongs to
    // neither option; only the frame and the weight fall back to fixed values.
    const float neutral[8] = {0, 0, 1, Factor(100), 1, 0, 0, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(card[14 + i], neutral[i]) << "binormal, occlusion, tangent, weight " << i;
    // Unlike mesh vertices, whose four wind values become 0, leaf cards get 1 here.
    for (int i = 22; i < 26; ++i)
        EXPECT_FLOAT_EQ(card[i], 1.0f) << "no wind: 1.0";
}

TEST(TreeVertexBuilder, LevelsFillTheTableAfterTheLevelsBeforeThem)
{
    // Two levels, the second with two groups: starts count the indices and
    // vertices of the levels before.
    uint16_t indices0[6] = {0, 1, 2, 0, 2, 3};
    uint16_t indices1[6] = {0, 1, 2, 2, 1, 0};
    float positions[12] = {};
    // Groups hold material, first index and index count. In the second set material 2 comes before
    // material 0, so entries must be placed by material and not by group order.
    TreeIndexGroup groups0[1] = {{0, 0, 6}};
    TreeIndexGroup groups1[2] = {{2, 0, 3}, {0, 3, 3}};
    TreeMeshLevel levels[3];
    levels[0].vertexCount = 4;
    levels[0].positions = positions;
    levels[0].groupCount = 1;
    levels[0].groups = groups0;
    levels[0].indices16 = indices0;
    levels[0].indexCount = 6;
    levels[1].vertexCount = 0; // not drawable: skipped
    levels[2] = levels[0];
    levels[2].vertexCount = 3;
    levels[2].groupCount = 2;
    levels[2].groups = groups1;
    levels[2].indices16 = indices1;
    TreeKindData data;
    BuildTreeMeshData(levels, 3, TreeBranches, data);
    EXPECT_EQ(data.vertexCount, 7);
    // Highest material plus one, though no group uses material 1.
    EXPECT_EQ(data.table.materialSlots, 3);
    EXPECT_EQ(data.table.materialsUsed, (std::vector<int32_t>{0, 2}));
    // Level 0 supplies 6 indices and level 1 none, so the group starts 0 and 3 become 6 and 9.
    const TreeDrawEntry a = data.table.At(2, 2), b = data.table.At(2, 0);
    EXPECT_EQ(a.start, 6);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(b.start, 9);
    // The skipped level keeps its own row, so later levels stay at their own numbers.
    EXPECT_EQ(data.table.At(1, 0).material, -1);
    // Level 2 begins after 4 vertices, so its 0, 1, 2, 2, 1, 0 turns into 4, 5, 6, 6, 5, 4.
    EXPECT_EQ(data.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 6, 5, 4})) << "plus the vertex base";
}
