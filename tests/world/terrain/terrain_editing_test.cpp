// Terrain edits: server messages built as bytes, brushes, change maps and
// the water fill, over a 3x3 grid of small sectors.
#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/client_state.h"
#include "core/critical_section.h"
#include "data/tree_species.h"
#include "support/writers/message_builder.h"
#include "world/position.h"
#include "world/terrain/terrain_change_map.h"
#include "world/terrain/terrain_editing.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_constants.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t kSide = 16;      // cells per sector side
constexpr int32_t kCentre = 3281;  // row 41, column 1
// Sectors are numbered row by row, so adding or subtracting kW moves one row in z and 1 moves one
// column in x: 41 x 80 + 1 = 3281.
constexpr int32_t kW = 80;

// A rectangle of cells handed to a queue hook: its first cell within the sector, then its extent
// along x and along z. Equality covers all five numbers, so whole queues can be compared in order.
struct Queued {
    int32_t sector, x, z, width, depth;
    bool operator==(const Queued& o) const
    {
        return std::tie(sector, x, z, width, depth) ==
               std::tie(o.sector, o.x, o.z, o.width, o.depth);
    }
};

// Lets gtest print a mismatching rectangle as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Queued& q)
{
    return out << "{" << q.sector << ", " << q.x << ", " << q.z << ", " << q.width << ", "
               << q.depth << "}";
}

struct Triple {
    uint32_t x, z;
    float level;
};

// Payload of message 43: sector, triple count, layer (0 ground, 1 water) and a zero byte, then 12
// bytes per triple. The level travels as a float in units, not in tenths.
MessageBytes HeightsMessage(uint32_t sector, uint8_t layer, const std::vector<Triple>& triples)
{
    ByteWriter w;
    w.U32(sector).U16(static_cast<uint16_t>(triples.size())).U8(layer).U8(0);
    for (const Triple& t : triples)
        w.U32(t.x).U32(t.z).F32(t.level);
    return BuildMessage(43, w);
}

// Message 42 has the same 8-byte head as the heights, with the layer byte left 0, and an integer
// surface id as the third value of each triple.
MessageBytes SurfacesMessage(uint32_t sector, const std::vector<std::array<uint32_t, 3>>& triples)
{
    ByteWriter w;
    w.U32(sector).U16(static_cast<uint16_t>(triples.size())).U8(0).U8(0);
    for (const auto& t : triples)
        w.U32(t[0]).U32(t[1]).U32(t[2]);
    return BuildMessage(42, w);
}

// A tree record is 24 bytes; the three zeros after the species byte bring the two floats to offset
// 16. A batch message repeats this record after its own head.
MessageBytes TreeAddedMessage(uint32_t id, uint32_t sector, uint16_t x, uint16_t z,
                              uint8_t species, float rotation, float scale)
{
    ByteWriter w;
    w.U32(id).U32(sector).U16(x).U16(z).U8(species).Zeros(3).F32(rotation).F32(scale);
    return BuildMessage(39, w);
}

// Nine 16-cell sectors around kCentre with ground 0 and water 0; the
// renderer, forest and sending hooks record what they are given.
class TerrainEditing : public ::testing::Test {
protected:
    // The cell count and world width exist both as globals and as members of the world, and both
    // must agree before a sector is built or a cell carried. The globals outlive the test, so
    // their old values are kept for TearDown.
    void SetUp() override
    {
        savedSize = SectorSize;
        savedUnits = SectorUnits;
        savedWidth = WorldWidth;
        SectorSize = static_cast<float>(kSide);
        SectorUnits = kSide;
        WorldWidth = kW;
        world.cellsPerSector = kSide;
        world.worldWidth = kW;
        // Slots run along x first: k % 3 - 1 is the column offset and k / 3 - 1 the row offset
        // from the centre. Slot 4 is the centre sector and slot 0 is sector kCentre - kW - 1.
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            world.sectors[k] =
                new YorvuSector(kSide, (k % 3 - 1) * kSide, (k / 3 - 1) * kSide, kCentre);
            world.sectors[k]->gridSlot = k;
        }
        // The hooks capture the fixture and only record, so a test can check what was asked for,
        // in which order, without a renderer or a connection.
        TerrainEditServices& s = world.terrainEdit;
        s.queueHeightChange = [this](int32_t sector, int32_t x, int32_t z, int32_t w, int32_t d) {
            heightQueue.push_back({sector, x, z, w, d});
        };
        s.queueSurfaceChange = [this](int32_t sector, int32_t x, int32_t z, int32_t w,
                                      int32_t d) { surfaceQueue.push_back({sector, x, z, w, d}); };
        s.invalidateGrass = [this](int32_t sector, int32_t x, int32_t z, int32_t w, int32_t d) {
            grass.push_back({sector, x, z, w, d});
        };
        s.send = [this](const std::vector<uint8_t>& m) { sent.push_back(m); };
        s.clientState = &clientState;
        s.forestLock = &forestLock;
    }
    void TearDown() override
    {
        SectorSize = savedSize;
        SectorUnits = savedUnits;
        WorldWidth = savedWidth;
    }

    // Cell (x, z) relative to the centre sector, carried into its sector.
    int16_t& Ground(int32_t x, int32_t z) { return Level(x, z, false); }
    int16_t& Water(int32_t x, int32_t z) { return Level(x, z, true); }
    // NormalizeCell changes s, x and z in place: (17, 3) becomes cell (1, 3) of sector kCentre +
    // 1, entry 1 x 16 + 3 = 19. The slot is used as an index unchecked, so x and z must stay
    // within the loaded grid, -16 to 31. The reference returned reads and writes the stored
    // tenths.
    int16_t& Level(int32_t x, int32_t z, bool water)
    {
        int32_t s = kCentre;
        NormalizeCell(s, x, z);
        YorvuSector* sector = world.sectors[world.FindGridSlot(s)];
        return (water ? sector->waterLevels : sector->groundLevels)[x * kSide + z];
    }
    // Takes tenths and covers all nine sectors: 1500 means ground at 150.0 everywhere.
    void FillGround(int16_t tenths)
    {
        for (YorvuSector* s : world.sectors)
            std::fill(s->groundLevels.begin(), s->groundLevels.end(), tenths);
    }
    bool Handle(const MessageBytes& m) { return world.HandleTerrainEditMessage(m.data(), m.size()); }

    YorvuWorld world;
    YClientState clientState;
    YCriticalSection forestLock;
    std::vector<Queued> heightQueue, surfaceQueue, grass;
    std::vector<std::vector<uint8_t>> sent;

private:
    float savedSize;
    int32_t savedUnits, savedWidth;
};

} // namespace

TEST(BrushMask, CellsInsideTheCircle)
{
    // The expected rows match a circle of radius (n - 1) / 2 around the brush centre. For n = 4
    // the radius is 1.5: cell (1, 1) lies 0.71 from the centre and is in, cell (0, 1) lies 1.58
    // away and is out. For n = 2 every cell is 0.71 away against a radius of 0.5, giving a mask of
    // zeros, which differs from having no mask.
    const struct {
        int32_t n;
        bool circular;
        std::string cells;  // rows of the mask; empty for no mask
    } cases[] = {
        {1, true, ""},
        {4, false, ""},
        {2, true, "0000"},
        {3, true, "010111010"},
        {4, true, "0000011001100000"},
        {5, true, "0010001110111110111000100"},
    };
    for (const auto& c : cases) {
        const std::vector<float> mask = MakeBrushMask(c.n, c.circular);
        std::string cells;
        // Weights must be exactly 0 or 1; anything else shows up as a question mark and fails the
        // comparison.
        for (float v : mask)
            cells += v == 1.0f ? '1' : (v == 0.0f ? '0' : '?');
        EXPECT_EQ(cells, c.cells) << c.n << (c.circular ? " circular" : " square");
    }
}

TEST_F(TerrainEditing, HeightTriplesAreStoredInTenthsAndOutsideOnesSkipped)
{
    // Halves round away from zero: 1.25 is 12.5 tenths and becomes 13, -1.25 becomes -13. 2.04
    // goes down to 20 and 0.96 up to 10. Coordinate 16 is one past the last cell.
    const std::vector<Triple> triples = {
        {3, 4, 1.25f}, {5, 6, -1.25f}, {7, 8, 2.04f}, {16, 2, 9.0f}, {2, 16, 9.0f}, {9, 9, 0.96f},
    };
    ASSERT_TRUE(Handle(HeightsMessage(kCentre, 0, triples)));
    const struct {
        int32_t x, z;
        int16_t tenths;
    } expected[] = {{3, 4, 13}, {5, 6, -13}, {7, 8, 20}, {9, 9, 10}, {15, 2, 0}, {2, 15, 0}};
    for (const auto& e : expected)
        EXPECT_EQ(Ground(e.x, e.z), e.tenths) << e.x << ", " << e.z;
    EXPECT_EQ(Ground(16, 2), 0) << "x = a is the next sector's column 0, untouched";
    EXPECT_EQ(Water(3, 4), 0);
    ASSERT_EQ(heightQueue.size(), 1u);
    // One rectangle bounds all stored cells: x 3 to 9 is 7 wide, z 4 to 9 is 6 deep. The two
    // skipped triples do not widen it.
    EXPECT_EQ(heightQueue[0], (Queued{kCentre, 3, 4, 7, 6}));
}

TEST_F(TerrainEditing, WaterLayerWritesWaterLevelsAndRebuildsTouchedMeshes)
{
    // Meshes in sector units: one here around the change, one of the left
    // neighbour reaching its far x edge, one of the left neighbour short of
    // it, one of the lower neighbour reaching its far z edge, one far away.
    world.terrainEdit.waterMeshes = [] {
        return std::vector<WaterMeshArea>{
            {kCentre, 2.0f, 2.0f, 6.0f, 6.0f},
            {kCentre - 1, 8.0f, 0.0f, 16.0f, 16.0f},
            {kCentre - 1, 0.0f, 0.0f, 14.0f, 16.0f},
            {kCentre - kW, 0.0f, 8.0f, 16.0f, 16.0f},
            {kCentre, 10.0f, 10.0f, 14.0f, 14.0f},
        };
    };
    std::vector<size_t> rebuilt;
    // A mesh is named by its index in the list that waterMeshes returned.
    world.terrainEdit.rebuildWaterMesh = [&](size_t mesh) { rebuilt.push_back(mesh); };
    ASSERT_TRUE(Handle(HeightsMessage(kCentre, 1, {{0, 0, 3.5f}, {4, 4, 2.0f}})));
    EXPECT_EQ(Water(0, 0), 35);
    EXPECT_EQ(Water(4, 4), 20);
    EXPECT_EQ(Ground(0, 0), 0);
    // The change spans cells 0 to 4 in x and z. That overlaps mesh 0 and touches the edges that
    // meshes 1 and 3 reach at 16; mesh 2 ends at 14 and mesh 4 begins at 10.
    EXPECT_EQ(rebuilt, (std::vector<size_t>{0, 1, 3}));
    EXPECT_TRUE(heightQueue.empty()) << "water changes queue no height change and no seam";

    rebuilt.clear();
    // Cell (4, 4) lies inside mesh 0, so an empty list shows that the layer decides and not the
    // position.
    ASSERT_TRUE(Handle(HeightsMessage(kCentre, 0, {{4, 4, 2.0f}})));
    EXPECT_TRUE(rebuilt.empty()) << "ground changes rebuild no water mesh";
}

TEST_F(TerrainEditing, HeightChangesRefreshTheSeamsOfTheNeighbours)
{
    const int32_t a = kSide, s = kCentre;
    // A seam is the full border column or row of a neighbour, 1 x 16 or 16 x 1 cells, however
    // small the change was. The sector 0 is a placeholder that at() replaces.
    const Queued lastColumn = {0, a - 1, 0, 1, a}, lastRow = {0, 0, a - 1, a, 1};
    const Queued firstColumn = {0, 0, 0, 1, a}, firstRow = {0, 0, 0, a, 1};
    auto at = [](int32_t sector, Queued q) {
        q.sector = sector;
        return q;
    };
    // A change in a corner cell touches three neighbours: the two beside it get one strip each and
    // the diagonal one gets both its column and its row. The order within each list is part of the
    // expectation. The far seam follows the column where the changed rectangle starts: column 15
    // alone queues it, columns 10 to 15 do not.
    const struct {
        std::vector<Triple> triples;
        std::vector<Queued> seams;
    } cases[] = {
        {{{5, 5, 1.0f}}, {}},
        {{{0, 5, 1.0f}}, {at(s - 1, lastColumn)}},
        {{{5, 0, 1.0f}}, {at(s - kW, lastRow)}},
        {{{a - 1, 5, 1.0f}}, {at(s + 1, firstColumn)}},
        {{{10, 5, 1.0f}, {a - 1, 5, 1.0f}}, {}},
        {{{5, a - 1, 1.0f}}, {at(s + kW, firstRow)}},
        {{{0, 0, 1.0f}},
         {at(s - 1, lastColumn), at(s - kW, lastRow), at(s - kW - 1, lastColumn),
          at(s - kW - 1, lastRow)}},
        {{{0, a - 1, 1.0f}},
         {at(s - 1, lastColumn), at(s + kW, firstRow), at(s + kW - 1, lastColumn),
          at(s + kW - 1, firstRow)}},
        {{{a - 1, 0, 1.0f}},
         {at(s - kW, lastRow), at(s + 1, firstColumn), at(s - kW + 1, lastRow),
          at(s - kW + 1, firstColumn)}},
        {{{a - 1, a - 1, 1.0f}},
         {at(s + 1, firstColumn), at(s + kW, firstRow), at(s + kW + 1, firstRow),
          at(s + kW + 1, firstColumn)}},
    };
    for (const auto& c : cases) {
        heightQueue.clear();
        ASSERT_TRUE(Handle(HeightsMessage(kCentre, 0, c.triples)));
        // The change itself is queued first and the seams after it. The check must be fatal, since
        // begin() + 1 on an empty queue would be undefined.
        ASSERT_FALSE(heightQueue.empty());
        EXPECT_EQ(heightQueue[0].sector, kCentre);
        const std::vector<Queued> seams(heightQueue.begin() + 1, heightQueue.end());
        EXPECT_EQ(seams, c.seams) << c.triples[0].x << ", " << c.triples[0].z;
    }
}

TEST_F(TerrainEditing, SeamsOfASectorAtTheGridEdgeSkipMissingNeighbours)
{
    // The top-left grid sector: its left and lower neighbours are not loaded.
    ASSERT_TRUE(Handle(HeightsMessage(kCentre - kW - 1, 0, {{0, 0, 1.0f}})));
    // Cell (0, 0) would otherwise queue four seams, but its left, lower and diagonal neighbours
    // all lie outside the grid, so only the change itself remains.
    EXPECT_EQ(heightQueue, (std::vector<Queued>{{kCentre - kW - 1, 0, 0, 1, 1}}));
    EXPECT_EQ(world.sectors[0]->groundLevels[0], 10);
}

TEST_F(TerrainEditing, MalformedOrForeignMessagesChangeNothing)
{
    MessageBytes shortByOne = HeightsMessage(kCentre, 0, {{1, 1, 1.0f}, {2, 2, 2.0f}});
    shortByOne.pop_back();
    // Byte 4 is the low byte of the message length. Patching it to the new size, 43, makes header
    // and buffer agree again, so the refusal has to come from the triples being a byte short.
    shortByOne[4] = static_cast<uint8_t>(shortByOne.size());
    MessageBytes lengthPastBuffer = HeightsMessage(kCentre, 0, {{1, 1, 1.0f}});
    lengthPastBuffer[4] = static_cast<uint8_t>(lengthPastBuffer.size() + 1);
    MessageBytes countTooLarge = HeightsMessage(kCentre, 0, {{1, 1, 1.0f}});
    // The header takes 12 bytes and the sector 4, so byte 16 is the low byte of the triple count:
    // it now claims two triples where one follows.
    countTooLarge[16] = 2;
    const struct {
        const char* what;
        MessageBytes message;
        // Accepted means that the message was well formed and dealt with, not that it changed
        // anything: an unloaded sector and an empty list return true and still leave the arrays
        // alone.
        bool accepted;
    } cases[] = {
        {"triples cut short", shortByOne, false},
        {"length past the buffer", lengthPastBuffer, false},
        {"count above the triples", countTooLarge, false},
        {"header only", BuildMessage(43), false},
        {"other id", BuildMessage(44, MessageBytes(20, 0)), false},
        {"sector not loaded", HeightsMessage(kCentre + 5, 0, {{1, 1, 1.0f}}), true},
        {"no triples", HeightsMessage(kCentre, 0, {}), true},
        {"surfaces cut short", [] {
             MessageBytes m = SurfacesMessage(kCentre, {{1, 1, 7}});
             m.resize(m.size() - 4);
             m[4] = static_cast<uint8_t>(m.size());
             return m;
         }(), false},
        {"batch cut short", BuildMessage(40, ByteWriter().U16(2).U16(0).U32(kCentre).Zeros(24)),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Handle(c.message), c.accepted) << c.what;
        EXPECT_EQ(Ground(1, 1), 0) << c.what;
        // Slot 4 is the centre sector. Cell (1, 1) is the one that the damaged messages aim at, so
        // a partly applied message would show here.
        EXPECT_EQ(world.sectors[4]->surfaces[1 * kSide + 1], 0) << c.what;
    }
    EXPECT_TRUE(heightQueue.empty());
    EXPECT_TRUE(surfaceQueue.empty());
}

TEST_F(TerrainEditing, SurfaceTriplesSetSurfacesAndRegrowGrass)
{
    // Three cases in one message: an id wider than a byte, the last valid column, and z = 16,
    // which is skipped. The stored cells span x 2 to 15, 14 columns, and z 3 to 5, 3 rows.
    ASSERT_TRUE(Handle(SurfacesMessage(kCentre, {{2, 3, 0x107}, {kSide - 1, 5, 9}, {4, kSide, 9}})));
    EXPECT_EQ(world.sectors[4]->surfaces[2 * kSide + 3], 7) << "the low byte";
    EXPECT_EQ(world.sectors[4]->surfaces[(kSide - 1) * kSide + 5], 9);
    EXPECT_EQ(surfaceQueue, (std::vector<Queued>{{kCentre, 2, 3, kSide - 2, 3}}));
    // The grass is invalidated over the same rectangle that the renderer gets.
    EXPECT_EQ(grass, (std::vector<Queued>{{kCentre, 2, 3, kSide - 2, 3}}));
    EXPECT_TRUE(heightQueue.empty());
}

TEST_F(TerrainEditing, SurfaceChangeAtTheFirstColumnRefreshesTheLeftSeam)
{
    ASSERT_TRUE(Handle(SurfacesMessage(kCentre, {{0, 5, 3}})));
    // As with heights, the left neighbour's whole last column follows the change, but through the
    // surface queue.
    EXPECT_EQ(surfaceQueue, (std::vector<Queued>{{kCentre, 0, 5, 1, 1},
                                                 {kCentre - 1, kSide - 1, 0, 1, kSide}}));
}

// Adds the forest side: one known species with id 3, and hooks that record each added tree and
// each rebuild of a sector's forest. The base SetUp has to run first, because it builds the grid
// and sets the lock and the other hooks.
class TreeMessages : public TerrainEditing {
protected:
    void SetUp() override
    {
        TerrainEditing::SetUp();
        species = {3, YTextShort(), 0.0f, 1.0f, 2.0f};
        // A null result is how an unknown species is signalled.
        world.terrainEdit.treeSpecies = [this](int32_t id) {
            return id == 3 ? &species : nullptr;
        };
        world.terrainEdit.forestHasTreeModels = [](int32_t) { return true; };
        world.terrainEdit.addTreeInstance = [this](int32_t sector, uint32_t id,
                                                   const TreeSpecies& kind, const YVector3& p,
                                                   float rotation, float scale) {
            // The species is kept by its id, so a recorded tree does not depend on the reference
            // passed to the hook.
            added.push_back({sector, id, kind.id, p, rotation, scale});
        };
        world.terrainEdit.buildForestRenderData = [this](int32_t sector) {
            rebuilt.push_back(sector);
        };
    }

    struct Added {
        int32_t sector;
        uint32_t id;
        int32_t species;
        YVector3 position;
        float rotation, scale;
    };
    TreeSpecies species;
    std::vector<Added> added;
    std::vector<int32_t> rebuilt;
};

TEST_F(TreeMessages, ATreeSitsAtTheLowestOfItsNineSampledHeights)
{
    // Slope rising with x and z; scale 2 gives r = 2 cells.
    for (int32_t x = 0; x < kSide; ++x)
        for (int32_t z = 0; z < kSide; ++z)
            Ground(x, z) = static_cast<int16_t>(100 + 10 * x + 5 * z);
    // With r = 2 around cell (6, 8) the lowest sample on this slope is at (4, 6): 100 + 40 + 30 =
    // 170 tenths, so y is 17.0, while the tree keeps its own x and z.
    ASSERT_TRUE(Handle(TreeAddedMessage(77, kCentre, 6, 8, 3, 0.5f, 2.0f)));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].id, 77u);
    EXPECT_EQ(added[0].sector, kCentre);
    EXPECT_FLOAT_EQ(added[0].position.x, 6.0f);
    EXPECT_FLOAT_EQ(added[0].position.z, 8.0f);
    EXPECT_NEAR(added[0].position.y, (100 + 10 * 4 + 5 * 6) / 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(added[0].rotation, 0.5f);
    // The scale handed to the forest is the message's value times 3.28084, here 6.56168.
    EXPECT_NEAR(added[0].scale, 2.0f * 3.28084f, 1e-5f);
}

TEST_F(TreeMessages, UnknownSpeciesIsIgnoredAndSpeciesZeroClosesABatch)
{
    // Species 5 is unknown to the hook; the message still counts as handled, and no tree is added.
    ASSERT_TRUE(Handle(TreeAddedMessage(1, kCentre, 2, 2, 5, 0.0f, 1.0f)));
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(Handle(TreeAddedMessage(1, kCentre + 7, 2, 2, 3, 0.0f, 1.0f)));
    EXPECT_TRUE(added.empty()) << "sector not loaded";

    ByteWriter batch;
    // The batch head holds the count and one sector for all its trees. The records carry
    // 0xFFFFFFFF in their own sector field, so the trees can only land in kCentre + 1 if the
    // head's sector is used.
    batch.U16(3).U16(0).U32(kCentre + 1);
    for (uint32_t i = 0; i < 3; ++i) {
        // The third record has species 0. The count says three, yet two trees are added.
        const uint8_t kind = i == 2 ? 0 : 3;
        batch.U32(100 + i).U32(0xFFFFFFFF).U16(static_cast<uint16_t>(i)).U16(4).U8(kind);
        batch.Zeros(3).F32(0.25f).F32(1.0f);
    }
    ASSERT_TRUE(Handle(BuildMessage(40, batch)));
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].id, 100u);
    EXPECT_EQ(added[1].id, 101u);
    EXPECT_EQ(added[1].sector, kCentre + 1);
    EXPECT_FLOAT_EQ(added[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(added[1].position.z, 4.0f);
    // The forest is rebuilt once for the batch, not once per tree, and the two ignored messages
    // before it caused no rebuild.
    EXPECT_EQ(rebuilt, (std::vector<int32_t>{kCentre + 1}));
}

TEST_F(TreeMessages, MissingForestLockIsReportedAndTheTreeStillAdded)
{
    ReportCapture reports;
    world.terrainEdit.forestLock = nullptr;
    ASSERT_TRUE(Handle(TreeAddedMessage(5, kCentre, 2, 2, 3, 0.0f, 1.0f)));
    // Without a lock the add goes ahead, and the report is the only sign of it.
    EXPECT_EQ(added.size(), 1u);
    const std::vector<std::string> texts = reports.Take();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Lock requires critical section"), std::string::npos);
}

TEST_F(TreeMessages, TreeMessagesWaitForTheForestBeforeTakingTheWorldsLock)
{
    // A path that holds the forest's lock and then asks for the world's
    // write lock (the sector swap, a reload) meets a tree message of worker
    // C: the message must not be holding the world's lock while it waits
    // for the forest's, or neither ever goes on.
    const MessageBytes messages[] = {TreeAddedMessage(5, kCentre, 2, 2, 3, 0.0f, 1.0f),
                                     BuildMessage(38, ByteWriter().U32(kCentre).U32(2).U32(2))};
    // Message 38 calls this hook, so it must be set, although the test needs nothing from it.
    world.terrainEdit.deleteTreesNear = [](int32_t, float, float, float) {};
    for (const MessageBytes& message : messages) {
        SCOPED_TRACE(message[0]);
        // Both are declared outside the inner block so that the forest's lock is released before
        // they are joined. Waiting for the worker while still holding that lock would never end,
        // and the future from std::async also blocks in its destructor.
        std::thread worker;
        std::future<void> writer;
        {
            YScopedLock forest(forestLock);
            worker = std::thread([&] { Handle(message); });
            // Gives the worker time to reach the forest's lock, which this thread holds.
            WaitForOtherThreads();
            writer = std::async(std::launch::async, [&] { YWriteHold hold(world.sectorsCS); });
            // The timeout turns a deadlock into a failed check: the writer should get the world's
            // lock at once, because the worker is still waiting elsewhere.
            EXPECT_EQ(writer.wait_for(std::chrono::seconds(2)), std::future_status::ready)
                << "the tree message holds the world's lock while it waits for the forest's";
        }
        worker.join();
        writer.get();
    }
    // Of the two messages only the first adds a tree.
    EXPECT_EQ(added.size(), 1u);
}

TEST_F(TreeMessages, TreeRemovedDeletesInstancesNearTheCell)
{
    std::vector<std::tuple<int32_t, float, float, float>> deleted;
    world.terrainEdit.deleteTreesNear = [&](int32_t s, float x, float z, float d) {
        deleted.emplace_back(s, x, z, d);
    };
    ASSERT_TRUE(Handle(BuildMessage(38, ByteWriter().U32(kCentre).U32(3).U32(9))));
    // A sector outside the grid is accepted but must not reach the hook, so only the first call is
    // listed, with the cell as floats and a distance of 0.5.
    ASSERT_TRUE(Handle(BuildMessage(38, ByteWriter().U32(kCentre + 9).U32(3).U32(9))));
    EXPECT_EQ(deleted, (std::vector<std::tuple<int32_t, float, float, float>>{
                           {kCentre, 3.0f, 9.0f, 0.5f}}));
}

TEST(TerrainChangeMapTest, RecordsReplaceOrAppendAfterCarryingTheCell)
{
    // There is no fixture here, so the globals that the cell carry depends on are set and restored
    // by hand. The checks are all EXPECT, which does not return early, so the restoring lines are
    // reached.
    const float saved = SectorSize;
    const int32_t savedUnits = SectorUnits, savedWidth = WorldWidth;
    SectorSize = 512.0f;
    SectorUnits = 512;
    WorldWidth = 80;
    const int32_t s = kCentre;
    TerrainChangeMap map;
    // With true as last argument a second record for the same cell replaces the first, leaving 3,
    // 4, 11. With false it is appended, so cell (5, 6) appears twice.
    map.Record(s, 3, 4, 10, true);
    map.Record(s, 3, 4, 11, true);
    map.Record(s, 5, 6, 20, false);
    map.Record(s, 5, 6, 21, false);
    // x = -1 is carried into the left neighbour's column 511 before it is stored.
    map.Record(s, -1, 5, 30, false);
    map.Record(s + 16, 1, 1, 40, false);  // the same bucket as s
    EXPECT_EQ(*map.Find(s), (std::vector<uint32_t>{3, 4, 11, 5, 6, 20, 5, 6, 21}));
    EXPECT_EQ(*map.Find(s - 1), (std::vector<uint32_t>{511, 5, 30}));
    std::vector<int32_t> order;
    map.ForEach([&](int32_t sector, const std::vector<uint32_t>&) { order.push_back(sector); });
    // Sectors are not visited in the order they were recorded: s came first, yet s - 1 is visited
    // before it.
    EXPECT_EQ(order, (std::vector<int32_t>{s - 1, s, s + 16}));
    uint32_t value = 0;
    EXPECT_TRUE(map.Lookup(s, 5, 6, value));
    EXPECT_EQ(value, 21u) << "the last triple of the cell";
    // 1023 carries to cell 511 of sector s + 1, where nothing was recorded. The lookup carries
    // cells just as recording does, which is why -1 finds the 30 below.
    EXPECT_TRUE(map.Lookup(s, 512 + 511, 5, value) == false);
    EXPECT_TRUE(map.Lookup(s, -1, 5, value));
    EXPECT_EQ(value, 30u);
    EXPECT_EQ(map.Find(s + 2), nullptr);
    // Three triples for s, counting both appended ones, and one each for s - 1 and s + 16.
    EXPECT_EQ(map.TripleCount(), 5u);
    SectorSize = saved;
    SectorUnits = savedUnits;
    WorldWidth = savedWidth;
}

TEST_F(TerrainEditing, GroundChangesBelowAHundredthOrUnderATreeAreNotRecorded)
{
    // A placed tree object (kind 6) of the west neighbour's item objects,
    // a unit box standing at 5.0 on the neighbour's last column, cell z 5.
    YObject tree;
    tree.id = 77;
    tree.kind = 6;
    tree.sector = kCentre - 1;
    // With cells one unit wide, a box from -0.5 to 0.5 around (15.5, 5.5) covers exactly cell (15,
    // 5), the one that (-1, 5) of the centre sector is carried to.
    tree.x = kSide - 0.5f;
    tree.y = 5.0f;
    tree.z = 5.5f;
    tree.flags[YEntity::PlacedFlag] = 1;
    tree.volumes[0].SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 3.0f, 0.5f));
    const int32_t westSlot = world.FindGridSlot(kCentre - 1);
    const struct {
        float oldLevel, newLevel;
        bool tree, recorded;
    } cases[] = {
        {5.0f, 5.009f, false, false}, {5.0f, 5.01f, false, true},  {5.0f, 4.98f, false, true},
        {5.0f, 6.0f, true, false},    {40.0f, 41.0f, true, true},  // the tree stands far below
    };
    for (const auto& c : cases) {
        world.slotObjects[westSlot].itemObjects.Clear();
        if (c.tree)
            world.slotObjects[westSlot].itemObjects.FindOrInsert(77) = &tree;
        TerrainChangeMap map;
        EXPECT_EQ(world.RecordGroundChange(kCentre, -1, 5, c.oldLevel, map, c.newLevel),
                  c.recorded)
            << c.oldLevel << " -> " << c.newLevel;
        // The neighbour's entry exists even when the change is refused; it is then just empty. A
        // caller must look at the size and not only for null.
        ASSERT_NE(map.Find(kCentre - 1), nullptr);
        EXPECT_EQ(map.Find(kCentre - 1)->size(), c.recorded ? 3u : 0u);
    }
    // The map of objects holds a pointer to the local tree, so it must be emptied before the tree
    // goes out of scope.
    world.slotObjects[westSlot].itemObjects.Clear();
}

TEST_F(TerrainEditing, PendingLevelsPreferTheMap)
{
    // Cell 17 lies in the next sector, so the pending levels must carry the cell both for the map
    // and for the arrays.
    Ground(17, 3) = 42;
    Water(17, 3) = 55;
    TerrainChangeMap map;
    EXPECT_FLOAT_EQ(world.GetPendingGround(kCentre, 17, 3, &map), 4.2f);
    EXPECT_FLOAT_EQ(world.GetPendingWater(kCentre, 17, 3, nullptr), 5.5f);
    map.RecordLevel(kCentre + 1, 1, 3, 8.0f, false);
    EXPECT_FLOAT_EQ(world.GetPendingGround(kCentre, 17, 3, &map), 8.0f);
    // The map does not know layers: the 8.0 recorded as ground is read back as water when the same
    // map is passed. Ground and water changes therefore need a map each.
    EXPECT_FLOAT_EQ(world.GetPendingWater(kCentre, 17, 3, &map), 8.0f);
}

TEST_F(TerrainEditing, FillOfADryRectangleDoesNothing)
{
    // Ground at 10.0 over water at 0 leaves every cell dry, so the flood has nowhere to start and
    // both maps stay empty.
    FillGround(100);
    TerrainChangeMap ground, water;
    TerrainFill fill(world, 9.0f, 1.5f);
    fill.FillRect(kCentre, 2, 2, 5, 5, ground, water);
    EXPECT_FALSE(fill.changed);
    EXPECT_EQ(ground.TripleCount(), 0u);
    EXPECT_EQ(water.TripleCount(), 0u);
}

// A corridor of low ground (10.0) along z = 8 from x = 8 between walls of
// 20.0; water 12.0 stands on (8, 8). The corridor crosses into the next
// sector at x = 16.
class CorridorFill : public TerrainEditing {
protected:
    // The water at 12.0 is 2.0 deep over the corridor floor and well below the walls at 20.0.
    // Everywhere else the water level is 0, under the ground, which makes those cells dry.
    void SetUp() override
    {
        TerrainEditing::SetUp();
        FillGround(200);
        for (int32_t x = 8; x <= 17; ++x)
            Ground(x, 8) = 100;
        Water(8, 8) = 120;
    }
    // Levels as they would be after the fill: the recorded change where there is one, else the
    // array. The fill writes to the two maps, so the arrays keep their start values.
    float PendingGround(int32_t x, int32_t z) { return world.GetPendingGround(kCentre, x, z, &ground); }
    float PendingWater(int32_t x, int32_t z) { return world.GetPendingWater(kCentre, x, z, &water); }

    TerrainChangeMap ground, water;
};

TEST_F(CorridorFill, FloodStopsAtTheRadiusAndRaisesAFallingBank)
{
    // Beyond the corridor's end the ground is low, so the bank shows.
    for (int32_t x = 18; x <= 24; ++x)
        for (int32_t z = 2; z <= 14; ++z)
            Ground(x, z) = -200;
    for (int32_t z = 2; z <= 14; ++z)
        if (z != 8)
            Ground(17, z) = 200;
    // The radius 9 counts from x = 8, which makes x = 17 the edge cell. The bank height 1.5 is
    // added to the water level.
    TerrainFill fill(world, 9.0f, 1.5f);
    fill.FillRect(kCentre, 8, 8, 1, 1, ground, water);
    EXPECT_TRUE(fill.changed);
    for (int32_t x = 9; x <= 16; ++x)
        EXPECT_FLOAT_EQ(PendingWater(x, 8), 12.0f) << x;
    EXPECT_FLOAT_EQ(PendingWater(17, 8), 0.0f) << "the edge cell is not flooded";
    EXPECT_FLOAT_EQ(PendingWater(9, 7), 12.0f) << "walls hold the water";
    // The bank starts at 12.0 + 1.5 = 13.5 on the edge cell (17, 8) and falls by half the squared
    // distance from it. (20, 8) is 3 away: 13.5 - 4.5 = 9.0. (22, 13) is 5 away in both axes: 13.5
    // - 25 = -11.5. It only raises ground, so the wall at 20.0 stays.
    const struct {
        int32_t x, z;
        float ground;
    } expected[] = {
        {17, 8, 13.5f}, {22, 8, 1.0f}, {22, 13, -11.5f}, {20, 8, 9.0f}, {16, 8, 13.0f},
        {17, 9, 20.0f},  // the wall stays above the bank
    };
    for (const auto& e : expected)
        EXPECT_FLOAT_EQ(PendingGround(e.x, e.z), e.ground) << e.x << ", " << e.z;
}

TEST_F(CorridorFill, AWetCellKeepsItsHigherWaterAsTheBankBase)
{
    Water(12, 8) = 150;
    TerrainFill fill(world, 9.0f, 1.5f);
    fill.FillRect(kCentre, 8, 8, 1, 1, ground, water);
    // The cell's own water at 15.0 counts here and not the flood's 12.0: 15.0 + 1.5 = 16.5.
    EXPECT_FLOAT_EQ(PendingGround(12, 8), 16.5f);
    EXPECT_FLOAT_EQ(PendingWater(13, 8), 0.0f) << "the flood ends at the wet cell";
    EXPECT_FLOAT_EQ(PendingWater(11, 8), 12.0f);
}

TEST_F(TerrainEditing, OfflineTerraformChangesTheArraysAtOnce)
{
    // The ground around the brush stays at 150.0, which is the average that the limit is measured
    // from.
    FillGround(1500);
    for (int32_t x = 4; x < 7; ++x)
        for (int32_t z = 4; z < 7; ++z)
            Ground(x, z) = 1400;
    Ground(5, 5) = 1420;
    // Flattening aims at (8 x 140 + 142) / 9 = 140.22. Half the way there takes the centre from
    // 142 to 141.11, stored as 1411, and a corner from 140 to 140.11, stored as 1401. With a limit
    // of 0.5 the raise to 142 is lifted to 150 - 0.5 = 149.5.
    const struct {
        int32_t mode;
        bool circular;
        float blend, limit;
        int16_t centre, corner;
    } cases[] = {
        {2, false, 1.0f, 50.0f, 1420, 1420},  // raise to the highest
        {1, false, 1.0f, 50.0f, 1400, 1400},  // lower to the lowest
        {0, false, 0.5f, 50.0f, 1411, 1401},  // flatten halfway to the mean 140.22
        {2, false, 1.0f, 0.5f, 1495, 1495},   // within the limit of the ring average 150
        {1, true, 1.0f, 50.0f, 1400, 1400},   // masked corners are not part of the minimum
        {2, true, 1.0f, 50.0f, 1420, 1400},   // corners outside the mask stay
    };
    for (const auto& c : cases) {
        // Offline each call changes the arrays directly, so the start heights must be put back for
        // every case.
        for (int32_t x = 4; x < 7; ++x)
            for (int32_t z = 4; z < 7; ++z)
                Ground(x, z) = 1400;
        Ground(5, 5) = 1420;
        // A value the call does not produce, so that the check below proves it was written.
        float changed = -1.0f;
        world.TerraformBrush(kCentre, 4, 4, 3, c.circular, 0.0f, c.blend, c.limit, c.mode, changed);
        EXPECT_EQ(changed, 1.0f);
        EXPECT_EQ(Ground(5, 5), c.centre) << "mode " << c.mode;
        EXPECT_EQ(Ground(4, 4), c.corner) << "mode " << c.mode;
        EXPECT_EQ(Ground(3, 3), 1500) << "outside the brush";
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(TerrainEditing, FlatteningLowGroundHasNoTargetAndChangesNothing)
{
    FillGround(500);
    Ground(5, 5) = 520;
    float changed = -1.0f;
    world.TerraformBrush(kCentre, 4, 4, 3, false, 0.0f, 1.0f, 50.0f, 0, changed);
    EXPECT_EQ(changed, 1.0f);
    // If there were a target, a blend of 1 would level this cell to the mean, (8 x 50 + 52) / 9 =
    // 50.22.
    EXPECT_EQ(Ground(5, 5), 520);
    bool hasAverage = true;
    // The average is 0 both as a height and as "none", so the flag is what tells them apart.
    EXPECT_EQ(world.GetBrushAverageHeight(kCentre, 4, 4, 3, nullptr, &hasAverage), 0.0f);
    EXPECT_FALSE(hasAverage);
}

TEST_F(TerrainEditing, OnlineTerraformSendsLevelsAcrossTheSeam)
{
    clientState.SetEnteredWorld(true);
    FillGround(1500);
    float changed = -1.0f;
    // A 2 x 1 raise straddling x = 15 | 16: lift column 15 and 16 by 1.0 with
    // offset; the brush is 2 x 2 from (15, 4).
    world.TerraformBrush(kCentre, 15, 4, 2, false, 1.0f, 1.0f, 50.0f, 2, changed);
    // Online the output is 0, while the offline calls above give 1.
    EXPECT_EQ(changed, 0.0f);
    EXPECT_EQ(Ground(15, 4), 1500) << "online the arrays wait for the server";
    ASSERT_EQ(sent.size(), 2u);
    const struct {
        uint32_t sector;
        // The brush covers columns 15 and 16; the second is column 0 of the next sector. Each
        // sector gets its own message with its two cells, and the level is the highest ground,
        // 150.0, plus the offset 1.0.
        std::vector<uint32_t> cells;
    } expected[] = {{kCentre, {15, 4, 15, 5}}, {kCentre + 1, {0, 4, 0, 5}}};
    for (size_t i = 0; i < 2; ++i) {
        ByteReader r(sent[i].data(), sent[i].size());
        EXPECT_EQ(r.U16(), 43);
        r.Skip(2);
        // The length counts the whole message: 12 bytes of header, 8 of head and two triples of 12
        // make 44.
        EXPECT_EQ(r.U32(), 20u + 12u * 2u);
        r.Skip(4);
        EXPECT_EQ(r.U32(), expected[i].sector);
        EXPECT_EQ(r.U16(), 2);
        EXPECT_EQ(r.U8(), 0) << "ground layer";
        EXPECT_EQ(r.U8(), 0);
        for (size_t t = 0; t < 2; ++t) {
            EXPECT_EQ(r.U32(), expected[i].cells[t * 2]);
            EXPECT_EQ(r.U32(), expected[i].cells[t * 2 + 1]);
            EXPECT_FLOAT_EQ(r.F32(), 151.0f);
        }
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0u);
    }
}

TEST_F(TerrainEditing, TerraformBelowAHundredthSendsNothing)
{
    clientState.SetEnteredWorld(true);
    FillGround(1500);
    Ground(5, 5) = 1503;
    float changed = -1.0f;
    // Lowering the centre from 150.3 towards 150.0 with a blend of 0.002 moves it by 0.0006, under
    // the 0.01 limit. The output is then 1 even online, as nothing was sent.
    world.TerraformBrush(kCentre, 4, 4, 3, false, 0.0f, 0.002f, 50.0f, 1, changed);
    EXPECT_EQ(changed, 1.0f);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TerrainEditing, SurfaceBrushSendsOnlineAndDoesNothingOffline)
{
    world.SurfaceBrush(kCentre, 2, 2, 3, 9, true);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(world.sectors[4]->surfaces[3 * kSide + 3], 0);

    clientState.SetEnteredWorld(true);
    world.SurfaceBrush(kCentre, 2, 2, 3, 9, true);
    ASSERT_EQ(sent.size(), 1u);
    ByteWriter payload;
    payload.U32(kCentre).U16(5).U8(0).U8(0);
    // The circular mask of size 3 leaves a cross of five cells, listed row by row with x running
    // fastest. The message is compared byte for byte, so this order matters.
    const uint32_t cells[5][2] = {{3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}};
    for (const auto& cell : cells)
        payload.U32(cell[0]).U32(cell[1]).U32(9);
    EXPECT_EQ(sent[0], BuildMessage(42, payload));
    EXPECT_EQ(world.sectors[4]->surfaces[3 * kSide + 3], 0) << "the server's message sets it";
}

TEST_F(TerrainEditing, HeightRangeOnTheRing)
{
    FillGround(100);
    // Should the centre be counted, its 90.0 would swamp the range in each case.
    Ground(5, 5) = 900;  // the centre is not on the ring
    Ground(3, 6) = 130;
    Ground(7, 3) = 40;
    // At distance 2 the ring runs along x and z from 3 to 7 and meets both changed cells: 13.0 -
    // 4.0 = 9.0. At distance 1 all its cells are 10.0, and at 0 there is no spread.
    const struct {
        int32_t d;
        float range;
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 9.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(world.GetHeightRangeAround(kCentre, 5, 5, c.d), c.range, 1e-5f) << c.d;
    // None of the three altered cells enters this average, or it would not be exactly 10.0.
    EXPECT_NEAR(world.GetRingAverageHeight(kCentre, 4, 4, 3), 10.0f, 1e-5f);
}

TEST_F(TreeMessages, FelledTreeIsReportedOnlyInTheWorldWithItsGroundAndAngles)
{
    FillGround(25);
    world.placementPlayer.position.yaw = 0.7f;
    YFelledTree tree;
    tree.x = 5.5f;
    tree.z = 7.25f;
    tree.species = 3;
    tree.height = 10.0f;
    YFelledTreeRecord record;
    EXPECT_FALSE(world.SendFelledTree(kCentre, tree, record)) << "not entered the world yet";
    EXPECT_FALSE(record.reported);

    clientState.SetEnteredWorld(true);
    // The species hook returns null for 4, so the request is refused before anything is sent.
    YFelledTree unknown = tree;
    unknown.species = 4;
    EXPECT_FALSE(world.SendFelledTree(kCentre, unknown, record));
    EXPECT_FALSE(world.SendFelledTree(kCentre + 5 * kW, tree, record)) << "sector outside the grid";
    EXPECT_TRUE(sent.empty());

    // The same record went through the refused calls and was still unreported; only a request that
    // is sent marks it.
    ASSERT_TRUE(world.SendFelledTree(kCentre, tree, record));
    EXPECT_TRUE(record.reported);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t>& m = sent[0];
    ASSERT_EQ(m.size(), FelledTreeRequestSize);
    ByteReader r(m.data(), m.size());
    // The request uses id 38, as the server's removal message does, but with a longer payload.
    EXPECT_EQ(r.U16(), 38);
    EXPECT_EQ(r.U16(), 0);
    EXPECT_EQ(r.U32(), FelledTreeRequestSize);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), static_cast<uint32_t>(kCentre));
    // The cell is the whole part of the position, 5 from 5.5 and 7 from 7.25, while the exact
    // values follow as floats.
    EXPECT_EQ(r.I32(), 5);
    EXPECT_EQ(r.I32(), 7);
    EXPECT_EQ(r.U8(), 3);
    r.Skip(3);
    // The radius is 3.048, so the second position lies a tenth of it below the ground: 2.5 -
    // 0.3048 = 2.1952.
    const float trunkRadius = 1.0f * 10.0f * 0.3048f;
    const float expected[] = {5.5f, 2.5f, 7.25f,  // base on the ground
                              0.0f, 0.7f, 0.0f,   // flat ground, the player's yaw
                              5.5f, 2.5f - 0.1f * trunkRadius, 7.25f,
                              0.0f, 0.0f, 0.0f};
    for (float value : expected)
        EXPECT_NEAR(r.F32(), value, 1e-5f);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}
