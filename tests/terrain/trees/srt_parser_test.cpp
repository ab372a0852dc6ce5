/*
 * Checks how the bytes of a tree file become a loaded core. One test pins the layout with bytes
 * spelled out by hand and compares them with the helper writer; the other tests build models,
 * often with one field or option changed, write them with that writer and load the result. Loading
 * puts its reports into an error queue, and reading it through Errors() also empties it, so each
 * check of the queue sees only what came since the last one.
 */
#include "terrain/trees/tree_reader_support.h"

#include "core/byte_writer.h"
#include "support/tree_fixture.h"

#include <cstring>

namespace {

// Brackets around each text keep empty ones and the borders between them visible: {"a", ""}
// becomes "[a][]".
std::string Text(const std::vector<std::string>& texts)
{
    std::string all;
    for (const std::string& t : texts)
        all += "[" + t + "]";
    return all;
}

// The smallest useful file, spelled out section by section from the
// format's layout: little-endian, the runtime's system (3), texture
// orientation 1, no wind, no tangent frames; one material; one branch level
// of one triangle.
std::vector<uint8_t> HandWrittenFile()
{
    ByteWriter w;
    w.Text("SRT 05.0.1", 16);                           // 1: header
    // The 0 marks little-endian data; the big-endian test below finds a 1 in the same place. The
    // last two zeros switch off wind and tangent frames, and with them the wind section and those
    // arrays in the later sections.
    w.U32(0).I32(3).I32(1).I32(0).I32(0);               // 2: byte order, system, orientation, wind, tangents
    w.F32(-1).F32(0).F32(-1).F32(1).F32(2).F32(1);      // 3: extents
    w.F32(300).F32(1200).F32(1300).F32(1500);           // 4: level of detail
    w.I32(0);                                           // 5: no collision objects; 6 absent (no wind)
    w.I32(1);                                           // 7: one material of 1640 bytes
    w.Text("bark.dds", 256).Zeros(4 * 256);             //    +0 texture names 1 to 5
    w.U32(0).U32(0).U32(0).U32(0x3f800000u);            //    +1280 four values
    for (int c = 0; c < 3; ++c)                         //    +1296 colours 1 to 3
        w.F32(1).F32(1).F32(1).F32(1);
    w.F32(0).F32(0).F32(0).F32(1);                      //    +1344 colour 4
    w.F32(30).F32(1).F32(1.7f).F32(0).F32(0).F32(0);    //    +1360 values 1 to 6
    w.Zeros(256);                                       //    +1384 texture name 6
    w.I32(1).I32(3).I32(0).F32(1.0f).I32(1).I32(0).I32(3); // 8: branches: L 1, V 3, detail, wind scale, G, pair
    w.I32(0).I32(0);                                    //    fronds, leaf meshes: L 0
    w.I32(0);                                           // 9: leaf cards: L 0
    w.I32(0).F32(0).F32(0).F32(0).I32(0).I32(0).I32(0); // 10: billboard
    w.Zeros(8 * 4 + 12 * 4);                            //     horizontal coordinates and corners
    // These are counts of elements, not bytes, and must agree with what the levels need: A is 9 +
    // 9 + 6 = 24 floats for three vertices, B is one group of 3 integers, C is 9 normal bytes plus
    // 3 of ambient occlusion, and D is 3 indices.
    w.I32(24).I32(3).I32(12).I32(3).I32(0);             // 11: counts of A to E
    const float a[24] = {0, 0, 0, 1, 0, 0, 0, 1, 0,     //     A: positions
                         0, 0, 0, 1, 0, 0, 0, 1, 0,     //        level-of-detail positions
                         0, 0, 1, 0, 0, 1};             //        diffuse coordinates
    for (float v : a)
        w.F32(v);
    w.I32(0).I32(0).I32(3);                             //     B: one group
    for (int i = 0; i < 3; ++i)                         //     C: normals
        w.U8(127).U8(127).U8(255);
    w.U8(255).U8(255).U8(255);                          //        ambient occlusion
    w.U16(0).U16(1).U16(2);                             //     D: indices
    return w.Release();
}

} // namespace

// If the reader were checked only against the helper writer, a mistake shared by both would go
// unnoticed. So the writer must first reproduce the hand-written bytes exactly, and then the
// reader must get the expected values out of them.
TEST_F(TreeRuntimeTest, AFileSpelledOutByteByByteReadsAndMatchesOurWriter)
{
    const std::vector<uint8_t> bytes = HandWrittenFile();
    TreeFileModel model;
    // Both switches must be off to match the zeros in section 2. Fields not set here, such as the
    // extents and the level-of-detail distances, come from the model's defaults, which the
    // hand-written bytes repeat.
    model.wind = false;
    model.tangentFrames = false;
    TreeFileMaterial bark;
    bark.textures[0] = "bark.dds";
    model.materials = {bark};
    TreeFileMeshLevel level;
    level.vertexCount = 3;
    level.groups = {{0, 0, 3}};
    level.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    level.lodPositions = level.positions;
    level.diffuse = {0, 0, 1, 0, 0, 1};
    level.normals = {127, 127, 255, 127, 127, 255, 127, 127, 255};
    level.ambientOcclusion = {255, 255, 255};
    level.indices = {0, 1, 2};
    model.branches = {level};
    EXPECT_EQ(WriteTreeFile(model), bytes) << "our writer lays the file out the same way";

    Arbor::CCore core;
    // Stops on failure, because the checks below follow pointers that need a successful load. The
    // message is evaluated only when the check fails, so Errors() has not emptied the queue before
    // the next line looks at it.
    ASSERT_TRUE(Load(core, bytes)) << Text(Errors());
    EXPECT_TRUE(Errors().empty());
    const TreeGeometry& g = core.geometry;
    ASSERT_EQ(g.branchLevelCount, 1);
    const TreeMeshLevel& b = g.branchLevels[0];
    EXPECT_EQ(b.vertexCount, 3);
    EXPECT_FLOAT_EQ(b.positions[3], 1.0f);
    // Component 5 is the v of vertex 2. It stays 1 because the file's orientation 1 needs no flip;
    // a flip would turn it into 0.
    EXPECT_FLOAT_EQ(b.diffuseCoords[5], 1.0f);
    EXPECT_EQ(b.normals[2], 255);
    EXPECT_EQ(b.indices16[2], 2);
    EXPECT_EQ(b.tangents, nullptr);
    EXPECT_EQ(b.windData, nullptr);
    EXPECT_FLOAT_EQ(b.windScale, 1.0f);
    ASSERT_EQ(g.MaterialCount(), 1);
    EXPECT_STREQ(g.materials[0].textureNames[0].c_str(), "bark.dds");
    EXPECT_FLOAT_EQ(g.materials[0].values[2], 1.7f);
    EXPECT_EQ(g.frondLevels, nullptr);
    EXPECT_TRUE(core.Has(Arbor::CCore::HasBranches));
    EXPECT_FALSE(core.Has(Arbor::CCore::HasBillboard));
    EXPECT_FLOAT_EQ(core.extents[4], 2.0f);
    EXPECT_FLOAT_EQ(core.lodDistances[3], 1500.0f);
}

// The kinds take their arrays one after another from shared sections, so a wrong length for one
// array shifts those behind it. Values that differ between kinds, such as 100 at the start of the
// fronds and 201 in the leaf meshes, make such a shift show up.
TEST_F(TreeRuntimeTest, TheFixtureModelReadsWithEveryArrayInPlace)
{
    Arbor::CCore core;
    ASSERT_TRUE(Load(core, TreeFixtureFile())) << Text(Errors());
    const TreeGeometry& g = core.geometry;
    ASSERT_EQ(g.branchLevelCount, 1);
    ASSERT_EQ(g.frondLevelCount, 1);
    ASSERT_EQ(g.leafMeshLevelCount, 1);
    ASSERT_EQ(g.LeafCardLevelCount(), 1);
    const TreeMeshLevel& branch = g.branchLevels[0];
    EXPECT_FLOAT_EQ(branch.positions[3 * 2 + 1], 4.5f);
    EXPECT_FLOAT_EQ(branch.detailCoords[2 * 3 + 1], 0.375f);
    EXPECT_FLOAT_EQ(branch.windScale, 0.5f);
    EXPECT_EQ(branch.windData[4], 200);
    EXPECT_EQ(branch.indexCount, 6);
    const TreeMeshLevel& frond = g.frondLevels[0];
    EXPECT_FLOAT_EQ(frond.positions[0], 100.0f);
    EXPECT_FLOAT_EQ(frond.secondCoords[2 * 2], 0.2f);
    EXPECT_EQ(frond.detailCoords, nullptr);
    EXPECT_FLOAT_EQ(g.leafMeshLevels[0].positions[3], 201.0f);
    EXPECT_EQ(g.leafMeshLevels[0].secondCoords, nullptr) << "only fronds have second coordinates";
    const TreeLeafCardLevel& cards = g.leafCardLevels[0];
    EXPECT_EQ(cards.cardCount, 2);
    EXPECT_FLOAT_EQ(cards.positions[3], 11.0f);
    EXPECT_FLOAT_EQ(cards.cornerValues[7], 103.0f);
    // A card has 4 corners of 3 bytes, so 12 skips card 0, and 3 * 2 + 2 picks the third component
    // of corner 2 on card 1.
    EXPECT_EQ(cards.cornerBinormals[12 + 3 * 2 + 2], 120);
    EXPECT_EQ(cards.ambientOcclusion[1], 101);
    EXPECT_FLOAT_EQ(cards.windScale, 0.25f);
    EXPECT_EQ(g.billboardImageCount, 2);
    EXPECT_FLOAT_EQ(g.billboardRects[5], 0.25f);
    EXPECT_TRUE(g.horizontalBillboard);
    EXPECT_EQ(g.billboardUnused, 77);
    EXPECT_FLOAT_EQ(g.horizontalCorners[11], 11.0f);
    ASSERT_EQ(core.collisionObjects.size(), 1u);
    EXPECT_STREQ(core.collisionObjects[0].name, "trunk");
    EXPECT_FLOAT_EQ(core.wind.parameters.responseTime, 4.0f);
    EXPECT_FLOAT_EQ(core.wind.parameters.leavesZ, 0.5f);
    for (int32_t p = 0; p < 6; ++p)
        EXPECT_EQ(core.presence[p], 1) << p;
}

// Loads one model written in both byte orders and compares the arrays byte for byte, so a number
// left unswapped, or a byte array swapped by mistake, shows up.
TEST_F(TreeRuntimeTest, ABigEndianFileReadsTheSameModelAsItsLittleEndianTwin)
{
    Arbor::CCore little, big;
    TreeFixtureOptions options;
    ASSERT_TRUE(Load(little, TreeFixtureFile(options)));
    options.bigEndian = true;
    const std::vector<uint8_t> bigBytes = TreeFixtureFile(options);
    // Makes sure that the option really produced a big-endian file: the order field sits right
    // behind the 16-byte header and holds 1 with its low byte last. Otherwise both loads could
    // read the same bytes and prove nothing.
    ASSERT_EQ(std::vector<uint8_t>(bigBytes.begin() + 16, bigBytes.begin() + 20), (std::vector<uint8_t>{0, 0, 0, 1}));
    ASSERT_TRUE(Load(big, bigBytes)) << Text(Errors());
    const TreeGeometry& l = little.geometry;
    const TreeGeometry& b = big.geometry;
    auto same = [](const void* x, const void* y, size_t n, const char* what) {
        ASSERT_TRUE(x != nullptr && y != nullptr) << what;
        EXPECT_EQ(std::memcmp(x, y, n), 0) << what;
    };
    for (int32_t kind : {TreeBranches, TreeFronds, TreeLeafMeshes}) {
        int32_t n = 0;
        const TreeMeshLevel& x = l.MeshLevels(static_cast<TreeGeometryKind>(kind), n)[0];
        const TreeMeshLevel& y = b.MeshLevels(static_cast<TreeGeometryKind>(kind), n)[0];
        const size_t v = static_cast<size_t>(x.vertexCount);
        // Sizes are in bytes: three floats a vertex make 12, and a wind entry takes 5. A group is
        // three 32-bit integers, 12 bytes again.
        same(x.positions, y.positions, 12 * v, "positions");
        same(x.lodPositions, y.lodPositions, 12 * v, "lod positions");
        same(x.normals, y.normals, 3 * v, "normals");
        same(x.windData, y.windData, 5 * v, "wind");
        same(x.groups, y.groups, 12, "groups");
        same(x.indices16, y.indices16, 2 * static_cast<size_t>(x.indexCount), "indices");
        EXPECT_EQ(x.windScale, y.windScale);
    }
    same(l.leafCardLevels[0].cornerCoords, b.leafCardLevels[0].cornerCoords, 64, "card coordinates");
    same(l.leafCardLevels[0].cornerValues, b.leafCardLevels[0].cornerValues, 32, "card values");
    same(l.billboardRects, b.billboardRects, 32, "billboard rectangles");
    same(&little.wind.parameters, &big.wind.parameters, 152, "wind parameters");
    same(little.extents, big.extents, 24, "extents");
    same(l.materials[1].colours, b.materials[1].colours, 64, "material colours");
    same(l.materials[1].values, b.materials[1].values, 24, "material values");
    // The big-endian file holds this value as the bytes 01 02 03 04. The reader leaves them
    // unswapped, so a little-endian machine sees 0x04030201.
    EXPECT_EQ(l.materials[0].storedValues[0], 0x01020304u);
    EXPECT_EQ(b.materials[0].storedValues[0], 0x04030201u) << "the four values keep their stored bytes";
}

// The run-time system is 3. In this table only system 1 leads to a conversion, which negates z; 4
// and 7 load with warnings and unchanged data. The warnings go into the error queue although the
// load succeeds.
TEST_F(TreeRuntimeTest, CoordinateSystemsOfTheFileAreWarnedAboutAndConverted)
{
    const std::string mismatch =
        "Warning: SRT & run-time coordinate systems do not match, will suffer an at-load conversion penalty";
    const std::string custom = "Warning: SRT file uses a custom coordinate system, can't guarantee match to run-time";
    struct Case {
        int32_t id;
        std::vector<std::string> warnings;
        bool converted;
    };
    const Case cases[] = {{3, {}, false}, {1, {mismatch}, true}, {4, {mismatch, custom}, false}, {7, {mismatch}, false}};
    for (const Case& c : cases) {
        TreeFixtureOptions options;
        options.coordinateSystem = c.id;
        TreeFileModel model = TreeFixtureModel(options);
        model.branches[0].normals[0] = 255; // vertex 0's normal (255, 0, 0)
        model.branches[0].normals[1] = 0;
        model.branches[0].normals[2] = 0;
        model.branches[0].wind[0] = 255; // its wind direction (255, 0, 0), weight bytes untouched
        model.branches[0].wind[1] = 0;
        model.branches[0].wind[2] = 0;
        // Uneven bounds tell a swap from a plain negation: -3 and 5 become 3 and -5, which must
        // then trade places to keep the minimum first.
        model.extents[2] = -3.0f;
        model.extents[5] = 5.0f;
        Arbor::CCore core;
        ASSERT_TRUE(Load(core, WriteTreeFile(model))) << c.id;
        EXPECT_EQ(Errors(), c.warnings) << "system " << c.id;
        const TreeMeshLevel& level = core.geometry.branchLevels[0];
        const float z = c.converted ? 1.0f : -1.0f; // vertex 1 is (1, 2.5, -1)
        EXPECT_FLOAT_EQ(level.positions[3], 1.0f) << c.id;
        EXPECT_FLOAT_EQ(level.positions[4], 2.5f) << c.id;
        EXPECT_FLOAT_EQ(level.positions[5], z) << c.id;
        // Direction bytes are mirrored within the byte range: a z byte of 0 becomes 255, while x
        // and y stay as they are. The first three wind bytes follow the same rule.
        const uint8_t normal[3] = {255, 0, static_cast<uint8_t>(c.converted ? 255 : 0)};
        EXPECT_EQ(std::memcmp(level.normals, normal, 3), 0) << c.id;
        EXPECT_EQ(std::memcmp(level.windData, normal, 3), 0) << c.id;
        EXPECT_EQ(level.windData[3], 64) << "the wind's last two bytes are not directions";
        EXPECT_FLOAT_EQ(core.extents[2], c.converted ? -5.0f : -3.0f) << "z bounds swapped into order";
        EXPECT_FLOAT_EQ(core.extents[5], c.converted ? 3.0f : 5.0f);
        EXPECT_FLOAT_EQ(core.geometry.leafCardLevels[0].positions[2], c.converted ? -30.0f : 30.0f);
        EXPECT_FLOAT_EQ(core.collisionObjects[0].second[1], 5.0f);
    }
}

// Each case changes one option of the fixture. Leaving out an optional array moves what comes
// after it, so later values are checked as well as the null pointers.
TEST_F(TreeRuntimeTest, WindTangentFramesMaterialsAndIndexWidthsFollowTheFile)
{
    struct Case {
        const char* what;
        TreeFixtureOptions options;
    };
    auto options = [](auto change) {
        TreeFixtureOptions o;
        change(o);
        return o;
    };
    const Case cases[] = {
        {"wind off", options([](TreeFixtureOptions& o) { o.wind = false; })},
        {"tangents off", options([](TreeFixtureOptions& o) { o.tangentFrames = false; })},
        {"8 materials", options([](TreeFixtureOptions& o) { o.materials = 8; })},
        {"9 materials", options([](TreeFixtureOptions& o) { o.materials = 9; })},
        {"65535 vertices", options([](TreeFixtureOptions& o) { o.branchVertices = 65535; })},
        {"65536 vertices", options([](TreeFixtureOptions& o) { o.branchVertices = 65536; })},
    };
    for (const Case& c : cases) {
        const TreeFixtureOptions& o = c.options;
        const std::vector<uint8_t> bytes = TreeFixtureFile(o);
        Arbor::CCore core;
        ::testing::internal::CaptureStdout();
        // The result is kept and checked only after the capture has ended, since a failing ASSERT
        // here would leave the test with the standard output still captured.
        const bool loaded = Load(core, bytes);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << c.what << Text(Errors());
        // Eight materials load without a print and nine cause one, so the two cases sit on both
        // sides of the limit.
        EXPECT_EQ(printed, o.materials > 8 ? "warning, avoidable heap allocation in CParser::ParseMaterials\n" : "")
            << c.what;
        const TreeGeometry& g = core.geometry;
        EXPECT_EQ(g.MaterialCount(), o.materials) << c.what;
        EXPECT_STREQ(g.materials.back().textureNames[1].c_str(), ("normal_" + std::to_string(o.materials - 1)).c_str());
        const TreeMeshLevel* kinds[3] = {g.branchLevels, g.frondLevels, g.leafMeshLevels};
        for (const TreeMeshLevel* level : kinds) {
            EXPECT_EQ(level->windData != nullptr, o.wind) << c.what;
            EXPECT_FLOAT_EQ(level->windScale, o.wind ? 0.5f : 1.0f) << c.what;
            EXPECT_EQ(level->tangents != nullptr, o.tangentFrames) << c.what;
            EXPECT_EQ(level->binormals != nullptr, o.tangentFrames) << c.what;
        }
        // The fronds' second coordinates come and go with the wind switch; they have no switch of
        // their own here.
        EXPECT_EQ(g.frondLevels[0].secondCoords != nullptr, o.wind) << c.what;
        const TreeLeafCardLevel& cards = g.leafCardLevels[0];
        EXPECT_EQ(cards.cornerTangents != nullptr, o.tangentFrames) << c.what;
        EXPECT_EQ(cards.windData != nullptr, o.wind) << c.what;
        EXPECT_FLOAT_EQ(cards.windScale, o.wind ? 0.25f : 1.0f) << c.what;
        EXPECT_FLOAT_EQ(core.wind.parameters.responseTime, o.wind ? 4.0f : 5.0f) << "defaults stay without wind";
        EXPECT_FLOAT_EQ(cards.cornerValues[4], 100.0f) << c.what << ": what follows is in place";

        const TreeMeshLevel& branch = g.branchLevels[0];
        // The width depends on the vertex count and not on the largest index: with 65536 vertices
        // the last index is 65535, which 16 bits could still hold.
        const bool wide = o.branchVertices >= 65536;
        EXPECT_EQ(branch.indices16 != nullptr, !wide) << c.what;
        EXPECT_EQ(branch.indices32 != nullptr, wide) << c.what;
        const int32_t last = branch.indexCount - 1;
        const uint32_t lastIndex = wide ? branch.indices32[last] : branch.indices16[last];
        EXPECT_EQ(lastIndex, static_cast<uint32_t>(o.branchVertices - 1)) << c.what;
        // The byte arrays stored before the indices change in length with the options, so the
        // indices cannot be expected to land on a multiple of their size by chance.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(wide ? static_cast<void*>(branch.indices32)
                                                    : static_cast<void*>(branch.indices16)) %
                      (wide ? 4 : 2),
                  0u)
            << "indices on their alignment";
        EXPECT_FLOAT_EQ(g.frondLevels[0].positions[0], 100.0f) << c.what;
    }
}

// Orientation 0 differs from the reader's and turns v into 1 - v; orientation 1 loads as stored.
// Both passes start from the same model values, so 0.25 becomes 0.75 in one and stays in the
// other.
TEST_F(TreeRuntimeTest, TextureCoordinatesFlipWhereTheFileAndTheReaderDiffer)
{
    for (int32_t orientation : {0, 1}) {
        TreeFixtureOptions options;
        options.textureOrientation = orientation;
        Arbor::CCore core;
        ASSERT_TRUE(Load(core, TreeFixtureFile(options)));
        const TreeGeometry& g = core.geometry;
        const bool flipped = orientation == 0;
        EXPECT_FLOAT_EQ(g.branchLevels[0].diffuseCoords[1], flipped ? 0.75f : 0.25f);
        EXPECT_FLOAT_EQ(g.branchLevels[0].detailCoords[1], flipped ? 0.25f : 0.75f);
        // A rectangle is flipped in two parts: its start moves and its height changes sign. The
        // strip from 0.25 up to 0.5 becomes one from 0.75 down to 0.5.
        const float rect[4] = {0.5f, flipped ? 0.75f : 0.25f, 0.125f, flipped ? -0.25f : 0.25f};
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(g.billboardRects[4 + i], rect[i]) << orientation;
        EXPECT_FLOAT_EQ(g.horizontalCoords[1], flipped ? 0.75f : 0.25f);
        // These values fit the coordinates of each pass: 0.25 + 0.5 gives 0.75 as stored, and 0.75
        // - 0.5 gives 0.25 after the flip.
        const float derived[4] = {0.5f, flipped ? 0.25f : 0.75f, 0.5f, flipped ? -0.5f : 0.5f};
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(g.horizontalDerived[i], derived[i]) << "derived after the flip, " << orientation;
        EXPECT_FLOAT_EQ(g.leafCardLevels[0].cornerCoords[7], flipped ? 0.75f : 0.25f);
        EXPECT_FLOAT_EQ(g.leafCardLevels[0].cornerValues[1], 1.0f) << "corner values never change";
    }
}

TEST_F(TreeRuntimeTest, ExtentsCollisionObjectsAndLevelTableRules)
{
    TreeFileModel model = TreeFixtureModel();
    const float extents[6] = {1, 5, 2, 3, 4, 6};
    std::memcpy(model.extents, extents, sizeof(extents));
    model.collisions[0].name = std::string(255, 'n');
    Arbor::CCore core;
    ASSERT_TRUE(Load(core, WriteTreeFile(model)));
    // Bounds are put in order axis by axis: only y came in reversed, with 5 above 4, so only those
    // two trade places.
    const float ordered[6] = {1, 4, 2, 3, 5, 6};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(core.extents[i], ordered[i]);
    EXPECT_EQ(std::string(core.collisionObjects[0].name), std::string(255, 'n'));

    model.collisions.clear();
    Arbor::CCore none;
    ASSERT_TRUE(Load(none, WriteTreeFile(model)));
    EXPECT_TRUE(none.collisionObjects.empty());

    // A kind whose levels have no index groups must be written with no
    // levels at all.
    TreeFileModel empty = TreeFixtureModel();
    empty.leafMeshes.assign(2, TreeFileMeshLevel());
    Arbor::CCore refused;
    EXPECT_FALSE(Load(refused, WriteTreeFile(empty)));
    empty.leafMeshes.clear();
    Arbor::CCore accepted;
    EXPECT_TRUE(Load(accepted, WriteTreeFile(empty)));
    EXPECT_EQ(accepted.geometry.leafMeshLevels, nullptr);
    EXPECT_FALSE(accepted.Has(Arbor::CCore::HasLeafMeshes));
}

// Each entry damages a valid model, and the load must return false. Silence is part of the rule: a
// wrong header gets a report, while the other entries must leave the queue empty.
TEST_F(TreeRuntimeTest, DamagedFilesAreRefusedWithoutReadingOutsideTheBlock)
{
    using Change = void (*)(TreeFileModel&);
    struct Case {
        const char* what;
        Change change;
        const char* report; // the text queued; null: none
    };
    // Several entries sit right at a border. The fronds have 3 vertices, so index 3 is the first
    // invalid one, and with two materials 2 is the first invalid material. The huge element count
    // means 2^28 floats, or 2^30 bytes, which fits a 32-bit size but not the file.
    const Case cases[] = {
        {"header's last character", [](TreeFileModel& m) { m.header = "SRT 05.0.2"; },
         "CParser::ParseHeader, expected header [SRT 05.0.1] but got [SRT 05.0.2]\n"},
        {"21 levels", [](TreeFileModel& m) { m.fronds.assign(21, m.fronds[0]); }, nullptr},
        {"21 leaf-card levels", [](TreeFileModel& m) { m.cards.assign(21, m.cards[0]); }, nullptr},
        {"21 index groups",
         [](TreeFileModel& m) { m.branches[0].groups.assign(21, TreeFileGroup{0, 0, 0}); }, nullptr},
        {"21 leaf-card groups", [](TreeFileModel& m) { m.cards[0].groups.assign(21, TreeFileGroup{1, 0, 0}); },
         nullptr},
        {"positions short", [](TreeFileModel& m) { m.billboardRects.resize(4); }, nullptr},
        {"no ambient occlusion",
         [](TreeFileModel& m) {
             m.cards[0].ambientOcclusion.clear();
             m.cards[0].wind.clear();
         },
         nullptr},
        {"indices short", [](TreeFileModel& m) { m.leafMeshes[0].indices.pop_back(); }, nullptr},
        {"index at the vertex count", [](TreeFileModel& m) { m.fronds[0].indices[2] = 3; }, nullptr},
        {"group past its indices", [](TreeFileModel& m) { m.branches[0].groups[0].first = 1; }, nullptr},
        {"negative group count", [](TreeFileModel& m) { m.branches[0].groups[0].count = -3; }, nullptr},
        {"card group past its cards",
         [](TreeFileModel& m) { m.cards[0].groups.push_back(TreeFileGroup{1, 3, 0}); }, nullptr},
        {"material past the materials", [](TreeFileModel& m) { m.fronds[0].groups[0].material = 2; }, nullptr},
        {"negative vertex count", [](TreeFileModel& m) { m.leafMeshes[0].vertexCount = -1; }, nullptr},
        {"negative element count", [](TreeFileModel& m) { m.dataCounts = {10, 10, 10, -2, 0}; }, nullptr},
        {"negative image count", [](TreeFileModel& m) { m.billboardImages = -1; }, nullptr},
        {"element counts past the file", [](TreeFileModel& m) { m.dataCounts = {1 << 28, 0, 0, 0, 0}; }, nullptr},
        {"collision count -1", [](TreeFileModel& m) { m.collisions.clear(); }, nullptr},
    };
    for (const Case& c : cases) {
        TreeFileModel model = TreeFixtureModel();
        c.change(model);
        std::vector<uint8_t> bytes = WriteTreeFile(model);
        if (std::string(c.what) == "collision count -1") {
            // The collision count follows the header (16), five 4-byte fields (20), the extents
            // (24) and the distances (16), so it starts at byte 76. It is patched in the written
            // bytes because a list in the model cannot have a negative length; four bytes of 0xff
            // read as -1 in either byte order.
            const size_t at = 16 + 20 + 24 + 16;
            bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xff;
        }
        Arbor::CCore core;
        EXPECT_FALSE(Load(core, bytes)) << c.what;
        const std::vector<std::string> errors = Errors();
        if (c.report == nullptr) {
            EXPECT_TRUE(errors.empty()) << c.what << Text(errors);
        } else {
            EXPECT_EQ(errors, std::vector<std::string>{c.report}) << c.what;
        }
    }
    // Every cut of the file fails on a section that does not fit, without
    // a report.
    const std::vector<uint8_t> whole = TreeFixtureFile();
    // 1 and 15 end inside the header, 16 right behind it, and 60 = 16 + 20 + 24 right after the
    // extents. The last size is a single byte short.
    for (size_t size : {size_t(1), size_t(15), size_t(16), size_t(60), whole.size() / 2, whole.size() - 1}) {
        Arbor::CCore core;
        EXPECT_FALSE(core.LoadFromMemory(whole.data(), size, 1.0f)) << size;
        EXPECT_TRUE(Errors().empty()) << size;
    }
    Arbor::CCore nothing;
    // Null takes precedence over the size: both are wrong here, yet only the null report appears.
    // The call after it has a valid pointer with 0 bytes, which is reported, unlike the 1-byte cut
    // above.
    EXPECT_FALSE(nothing.LoadFromMemory(nullptr, 0, 1.0f));
    EXPECT_EQ(Errors(), std::vector<std::string>{"CParser::Parse, pMemBlock parameter was NULL"});
    EXPECT_FALSE(nothing.LoadFromMemory(whole.data(), 0, 1.0f));
    EXPECT_EQ(Errors(), std::vector<std::string>{"CParser::Parse, buffer passed in is too short (0 bytes)"});
}
