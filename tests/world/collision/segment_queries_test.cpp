// Sampled heights, the tree segment queries and the projectile trace.
#include "entities/creature.h"
#include "world/placement/placement_fixtures.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using placement_fixture::At;
using placement_fixture::Centre;
using placement_fixture::PlacementWorld;

namespace {

// Heights are stored in tenths of a unit, so 20 means ground at 2.0. The index is x * 512 + z, and
// nothing here checks the range: x and z must both lie in 0..511. For example (49, 50) lands on
// element 49 * 512 + 50 = 25138.
void SetGround(YorvuWorld& world, int32_t slot, int32_t x, int32_t z, int16_t tenths)
{
    world.sectors[slot]->groundLevels[static_cast<size_t>(x) * 512 + z] = tenths;
}

// The 1e-4 tolerance leaves room for rounding when coordinates are moved by multiples of 512: near
// 600, neighbouring floats are already about 6e-5 apart.
void ExpectSegmentVector(const YVector3& v, float x, float y, float z, const std::string& what)
{
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

} // namespace

// --- SampleHeights ---

TEST(SampleHeights, GroundOnlyIgnoresObjectsAndStandingHeightsIncludeThem)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    // Ground 2.0 at the corners around (50, 50); a box 1.5 high on (100, 100);
    // ground 3.0 at the corners around cell (511, 40) of the west neighbour.
    for (int32_t x = 49; x <= 51; ++x)
        for (int32_t z = 49; z <= 51; ++z)
            SetGround(world, 4, x, z, 20);
    // The fourth point, x = -0.5, lies half way between column 511 of slot 3 and column 0 of slot
    // 4. Both columns therefore need 3.0, or a height blended across the border would come out
    // lower.
    for (int32_t x = 510; x <= 511; ++x)
        for (int32_t z = 40; z <= 41; ++z)
            SetGround(world, 3, x, z, 30);
    for (int32_t z = 40; z <= 41; ++z)
        SetGround(world, 4, 0, z, 30);
    // With half width 0.5 around (100.1, 100.2) the box covers x 99.6..100.6 and z 99.7..100.7, so
    // the query point (100, 100) is inside it while the ground below stays at 0.
    YObject& box = fixture.AddItem(4, 7, At(Centre, 100.1f, 0.0f, 100.2f), 0, 0.5f, 1.5f, 0.5f);
    box.flags[YEntity::CollidableFlag] = 1;
    // Standing heights are probed from 0.9 above the player's feet.
    world.placementPlayer.position.y = 5.0f;

    const struct {
        float x, z;
        float ground, standing;
    } cases[] = {
        {50.0f, 50.0f, 2.0f, 2.0f},
        {100.0f, 100.0f, 0.0f, 1.5f},
        {300.0f, 300.0f, 0.0f, 0.0f},
        {-0.5f, 40.5f, 3.0f, 3.0f},  // past the player's sector edge
    };
    for (bool groundOnly : {true, false}) {
        std::vector<YVector3> points;
        // No case expects a height of -99, so a point that the call fails to write shows up as a
        // wrong height.
        for (const auto& c : cases)
            points.emplace_back(c.x, -99.0f, c.z);
        // All points are given in the frame of slot 4, including the one with negative x that
        // belongs to slot 3.
        world.SampleHeights(points.data(), static_cast<int32_t>(points.size()), 4, groundOnly);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].y, groundOnly ? cases[i].ground : cases[i].standing, 1e-4f)
                << "point " << i << (groundOnly ? " ground only" : " standing");
            // Exact comparison: the call may replace y only, and must hand x and z back bit for
            // bit.
            EXPECT_EQ(points[i].x, cases[i].x);
            EXPECT_EQ(points[i].z, cases[i].z);
        }
    }
    // Sampling takes sector locks, also for a neighbour when a point crosses the border, so each
    // grid slot is checked for a lock left behind.
    for (int32_t k = 0; k < GridSlotCount; ++k)
        EXPECT_FALSE(world.sectors[k]->IsLocked());
}

// Another thread holds the lock of slot 4 while a sampler runs; the sampler must not return until
// that lock is given up, and must then still deliver the height.
TEST(SampleHeights, WaitsForTheSlotsSectorLock)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    SetGround(world, 4, 10, 10, 40);
    YorvuSector& sector = *world.sectors[4];
    HoldingThread holder([&] { sector.AccessBegin(4); }, [&] { sector.AccessEnd(4); });
    // The sampler may start only once the lock is known to be held. Otherwise it could get in
    // first, and finishing early would say nothing about waiting.
    ASSERT_TRUE(holder.EventuallyHolding());

    YVector3 point(10.0f, -1.0f, 10.0f);
    std::atomic<bool> done{false};
    std::thread sampler([&] {
        // `done` is set only after SampleHeights has returned, so a false value below means the
        // call is still waiting or has not yet run through.
        world.SampleHeights(&point, 1, 4, false);
        done = true;
    });
    WaitForOtherThreads();
    EXPECT_FALSE(done);
    // Release must come before join: the sampler waits for this lock, so joining first would hang
    // the test. The point is read only after the join, when no other thread can be writing it.
    holder.Release();
    sampler.join();
    EXPECT_NEAR(point.y, 4.0f, 1e-4f);
}

// --- PickTree and CollideTrees ---

namespace {

// What the test hooks were asked and what they answer, per grid slot.
struct TreeCall {
    int32_t slot;
    YSegment segment;
    // Stays a default segment when the call came from the pick hook, which has no sweep.
    YSegment sweep;
};
// The fake hooks are free functions, so they share their log and their answers with the tests
// through these globals. Both outlive a single test and have to be reset before each one.
std::vector<TreeCall> g_treeCalls;
struct TreeAnswer {
    // With no hit by default, a test fills in only the slots that should answer.
    bool hit = false;
    YVector3 point, second, normal;
    int32_t instance = -1;
};
TreeAnswer g_treeAnswers[GridSlotCount];

// Builds a different made-up address for each slot, such as 0x1050 for slot 5, so a test can tell
// which sector's model came back. It may be compared but never dereferenced.
DXArbor* FakeModel(int32_t slot)
{
    return reinterpret_cast<DXArbor*>(static_cast<uintptr_t>(0x1000 + slot * 16));
}

// Logs the call before looking at the answer, so that misses are counted as well. On a miss the
// outputs stay as they were passed in, which lets the tests see whether the world itself writes to
// them.
bool FakePick(YorvuSector& sector, const YSegment& segment, YVector3& hit, YVector3& second, DXArbor*& model,
              int32_t& instance)
{
    g_treeCalls.push_back({sector.gridSlot, segment, YSegment()});
    const TreeAnswer& answer = g_treeAnswers[sector.gridSlot];
    if (!answer.hit)
        return false;
    hit = answer.point;
    second = answer.second;
    model = FakeModel(sector.gridSlot);
    instance = answer.instance;
    return true;
}

// Works like FakePick but also records the sweep, and answers with a normal in place of the second
// point and the model.
bool FakeCollide(YorvuSector& sector, const YSegment& segment, const YSegment& sweep, YVector3& contact,
                 YVector3& normal, int32_t& instance)
{
    g_treeCalls.push_back({sector.gridSlot, segment, sweep});
    const TreeAnswer& answer = g_treeAnswers[sector.gridSlot];
    if (!answer.hit)
        return false;
    contact = answer.point;
    normal = answer.normal;
    instance = answer.instance;
    return true;
}

class TreeQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_treeCalls.clear();
        // Answers set by an earlier test would otherwise still be there and produce hits in this
        // one.
        for (TreeAnswer& answer : g_treeAnswers)
            answer = TreeAnswer();
        world.treeQueries.pick = FakePick;
        world.treeQueries.collide = FakeCollide;
    }
    void TearDown() override { g_treeCalls.clear(); }

    PlacementWorld fixture;
    // A shorthand bound to the member above. Members are initialised in declaration order, so
    // `fixture` has to stay declared first.
    YorvuWorld& world = fixture.world;
};

} // namespace

// No slot has an answer, so the search cannot end on a hit and all nine sectors must be asked.
// Each call is then checked for having received the segment moved into that sector's own frame.
TEST_F(TreeQueries, SegmentIsAskedOfEverySectorInItsOwnFrame)
{
    // The caller's frame is that of the centre sector, then that of slot 0's.
    const struct {
        int32_t frameSector;
        // Slot 0 is one column and one row before the centre. A column step changes the sector
        // index by 1 and a row step by 80, which gives Centre - 81.
        int32_t frameColumn, frameRow;  // of the frame sector in the grid
    } frames[] = {{Centre, 1, 1}, {Centre - 81, 0, 0}};
    const YSegment segment(YVector3(100.0f, 5.0f, 200.0f), YVector3(110.0f, 6.0f, 190.0f));
    const YSegment sweep(YVector3(101.0f, 5.0f, 201.0f), YVector3(111.0f, 6.0f, 191.0f));
    for (const auto& f : frames) {
        // Pass 0 goes through PickTree, pass 1 through CollideTrees, which also has to move the
        // sweep.
        for (int pass = 0; pass < 2; ++pass) {
            g_treeCalls.clear();
            YVector3 a, b;
            int32_t instance = -1;
            if (pass == 0)
                EXPECT_FALSE(world.PickTree(f.frameSector, segment, a, b));
            else
                EXPECT_FALSE(world.CollideTrees(f.frameSector, segment, sweep, a, b, instance));
            ASSERT_EQ(g_treeCalls.size(), 9u);
            for (const TreeCall& call : g_treeCalls) {
                // Slots count along x first, so slot % 3 is the column and slot / 3 the row. Slot
                // 5 is column 2, row 1: seen from the centre dx is 512 and dz is 0, and a start at
                // x = 100 becomes -412. Seen from slot 0 the offsets are 1024 and 512.
                const float dx = static_cast<float>((call.slot % 3 - f.frameColumn) * 512);
                const float dz = static_cast<float>((call.slot / 3 - f.frameRow) * 512);
                const std::string what = "slot " + std::to_string(call.slot) + " pass " + std::to_string(pass);
                ExpectSegmentVector(call.segment.start, 100.0f - dx, 5.0f, 200.0f - dz, what);
                ExpectSegmentVector(call.segment.end, 110.0f - dx, 6.0f, 190.0f - dz, what);
                // The direction is end minus start, unnormalised, and a shift of both ends must
                // leave it as it is.
                ExpectSegmentVector(call.segment.direction, 10.0f, 1.0f, -10.0f, what);
                if (pass == 1) {
                    ExpectSegmentVector(call.sweep.start, 101.0f - dx, 5.0f, 201.0f - dz, what);
                    ExpectSegmentVector(call.sweep.end, 111.0f - dx, 6.0f, 191.0f - dz, what);
                }
            }
        }
    }
}

TEST_F(TreeQueries, NearestHitWinsInTheCallersFrameAndSkippedSectorsAreLeftOut)
{
    // Hits in each sector's own frame; the caller's frame is the centre's.
    // Slot 1 (z - 512): 3 units from the start; slot 5 (x + 512): 1 unit;
    // slot 6 (x - 512, z + 512): 2 units.
    const YVector3 start(100.0f, 5.0f, 10.0f);
    g_treeAnswers[1] = {true, YVector3(100.0f, 5.0f, 10.0f + 512.0f + 3.0f), YVector3(1, 2, 3),
                        YVector3(0, 0, -1), 11};
    // The second point is moved along with the hit: x = -400 in slot 5 is -400 + 512 = 112 in the
    // centre's frame.
    g_treeAnswers[5] = {true, YVector3(101.0f - 512.0f, 5.0f, 10.0f), YVector3(-400.0f, 0, 0), YVector3(-1, 0, 0),
                        55};
    // Slot 6 is column 0, row 2, so its origin is (-512, 0, 512) from the centre, which is what a
    // second point of zero turns into.
    g_treeAnswers[6] = {true, YVector3(100.0f + 512.0f, 7.0f, 10.0f - 512.0f), YVector3(0, 0, 0),
                        YVector3(0, 1, 0), 66};
    const YSegment segment(start, YVector3(100.0f, 5.0f, 30.0f));
    const struct {
        int32_t skipSlot;  // -1 none
        int32_t slot, instance;
        // Among the three slots that answer, the nearest hit is in slot 5, neither the lowest nor
        // the highest, so taking the first or the last answer would fail. Skipping 5 passes the
        // win to slot 6 at distance 2; skipping 6 changes nothing.
        YVector3 hit, second;
    } cases[] = {
        {-1, 5, 55, YVector3(101.0f, 5.0f, 10.0f), YVector3(112.0f, 0.0f, 0.0f)},
        {5, 6, 66, YVector3(100.0f, 7.0f, 10.0f), YVector3(-512.0f, 0.0f, 512.0f)},
        {6, 5, 55, YVector3(101.0f, 5.0f, 10.0f), YVector3(112.0f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        const std::string what = "skip " + std::to_string(c.skipSlot);
        if (c.skipSlot >= 0)
            world.sectors[c.skipSlot]->skipTrees = 1;
        g_treeCalls.clear();
        YVector3 hit, second;
        int32_t sector = -1, instance = -1;
        DXArbor* model = nullptr;
        ASSERT_TRUE(world.PickTree(Centre, segment, hit, second, &sector, &model, &instance)) << what;
        // A skipped sector is not queried at all, rather than queried and then ignored, so the log
        // holds 8 calls instead of 9.
        EXPECT_EQ(g_treeCalls.size(), c.skipSlot >= 0 ? 8u : 9u) << what;
        for (const TreeCall& call : g_treeCalls)
            EXPECT_NE(call.slot, c.skipSlot) << what;
        // The caller gets the sector index back, not the grid slot.
        EXPECT_EQ(sector, world.sectors[c.slot]->sectorIndex) << what;
        EXPECT_EQ(model, FakeModel(c.slot)) << what;
        EXPECT_EQ(instance, c.instance) << what;
        ExpectSegmentVector(hit, c.hit.x, c.hit.y, c.hit.z, what);
        ExpectSegmentVector(second, c.second.x, c.second.y, c.second.z, what);

        YVector3 contact, normal;
        int32_t collided = -1;
        ASSERT_TRUE(world.CollideTrees(Centre, segment, segment, contact, normal, collided)) << what;
        EXPECT_EQ(collided, c.instance) << what;
        ExpectSegmentVector(contact, c.hit.x, c.hit.y, c.hit.z, what);
        // A normal is a direction, so it must come back without the 512 offsets that are added to
        // the contact point.
        const YVector3& n = g_treeAnswers[c.slot].normal;
        ExpectSegmentVector(normal, n.x, n.y, n.z, what + " normal unchanged");
        // Put back so that the next case skips no sector but its own.
        if (c.skipSlot >= 0)
            world.sectors[c.skipSlot]->skipTrees = 0;
    }

    // Every sector skipped, or no hit anywhere: false, outputs untouched.
    for (int32_t k = 0; k < GridSlotCount; ++k)
        world.sectors[k]->skipTrees = 1;
    // Nines and 42 occur in none of the answers, so a write on a miss would be noticed.
    YVector3 hit(9, 9, 9), second(9, 9, 9);
    int32_t sector = 42;
    EXPECT_FALSE(world.PickTree(Centre, segment, hit, second, &sector));
    ExpectSegmentVector(hit, 9, 9, 9, "untouched");
    EXPECT_EQ(sector, 42);
    // The skip flags are cleared first, so that the second miss comes from the answers and not
    // from the skipping.
    for (int32_t k = 0; k < GridSlotCount; ++k)
        world.sectors[k]->skipTrees = 0;
    for (TreeAnswer& answer : g_treeAnswers)
        answer.hit = false;
    EXPECT_FALSE(world.PickTree(Centre, segment, hit, second, &sector));
    EXPECT_EQ(sector, 42);
}

// Slot 4 is told to answer with a hit, so a result of false together with an empty log shows that
// the fakes were not reached. The default hooks replace the ones set in SetUp.
TEST_F(TreeQueries, WithoutHooksNothingIsHit)
{
    g_treeAnswers[4].hit = true;
    world.treeQueries = YorvuWorld::TreeQueryHooks();
    const YSegment segment(YVector3(1, 1, 1), YVector3(2, 2, 2));
    YVector3 a, b;
    int32_t instance = 0;
    EXPECT_FALSE(world.PickTree(Centre, segment, a, b));
    EXPECT_FALSE(world.CollideTrees(Centre, segment, segment, a, b, instance));
    EXPECT_TRUE(g_treeCalls.empty());
}

// --- TraceProjectile ---

namespace {

struct CharacterSpec {
    // Zero must not be used here, since the trace reports id 0 when no character was hit.
    uint32_t id;
    float x, z, yaw;
    float radiusX, radiusZ;
    uint8_t unconscious, statusFlag;
};

struct ObjectSpec {
    bool item;     // item objects, else sector objects
    float x, z;
    float height;  // box of half width 0.5
};

// A flat world with an optional ridge, objects and characters; the
// characters are owned here and taken out of the world before it goes.
class TraceWorld {
public:
    TraceWorld(bool ridge, const std::vector<ObjectSpec>& objects, const std::vector<CharacterSpec>& characters)
    {
        YorvuWorld& world = fixture.world;
        if (ridge) {
            // Ground 5.0 from x = 110 on: above y = 2 from about x = 109.4.
            for (int32_t x = 110; x < 120; ++x)
                for (int32_t z = 90; z < 110; ++z)
                    SetGround(world, 4, x, z, 50);
        }
        // Object ids count up from 100, clear of the character ids 7 to 9 in the cases.
        uint32_t id = 100;
        for (const ObjectSpec& o : objects) {
            const YPosition p = At(Centre, o.x, 0.0f, o.z);
            YObject& object = o.item ? fixture.AddItem(4, id, p, 0, 0.5f, o.height, 0.5f)
                                     : fixture.AddSectorObject(4, id, p, 0.5f, o.height, 0.5f);
            object.flags[YEntity::CollidableFlag] = 1;
            ++id;
        }
        for (const CharacterSpec& c : characters) {
            // The world stores plain pointers to the characters. Each one is allocated on its own,
            // so its address stays valid when the owning vector grows.
            m_characters.emplace_back(new YorvuCreature());
            YorvuCreature& character = *m_characters.back();
            character.setUp = 1;
            character.id = c.id;
            character.position = At(Centre, c.x, 0.0f, c.z, c.yaw);
            character.radiusX = c.radiusX;
            character.radiusZ = c.radiusZ;
            character.unconscious = c.unconscious;
            character.statusFlag = c.statusFlag;
            world.characters.push_back(&character);
        }
    }
    // Members are destroyed in reverse order, so the characters go before the fixture. Without
    // this clear the world would hold dangling pointers while it is being torn down.
    ~TraceWorld() { fixture.world.characters.clear(); }
    // A copied world would point at characters owned by the other object.
    TraceWorld(const TraceWorld&) = delete;
    TraceWorld& operator=(const TraceWorld&) = delete;

    PlacementWorld fixture;

private:
    std::vector<std::unique_ptr<YorvuCreature>> m_characters;
};

} // namespace

// Each case shoots 20 units along x at height 2 unless it gives other ends. Ground and objects are
// met along the path, whereas characters are tested against the end point `to`, and a character
// hit takes precedence over a ground hit.
TEST(TraceProjectile, GroundObjectsAndCharacters)
{
    const YPosition from = At(Centre, 100.0f, 2.0f, 100.0f);
    const YPosition to = At(Centre, 120.0f, 2.0f, 100.0f);
    // A quarter turn swaps the ellipse's axes in the world. A character at x = 119.1 is 0.9 from
    // `to`, shortened to 0.8: inside the radius of 1.0 when unturned, outside 0.3 when turned.
    // Across the short axis, 0.38 shrinks to 0.28 and hits, 0.42 shrinks to 0.32 and misses.
    const float halfPi = 1.5707963f;
    const struct {
        const char* name;
        bool ridge;
        std::vector<ObjectSpec> objects;
        std::vector<CharacterSpec> characters;
        YPosition from, to;
        bool hit;
        // An object at x = 105 has its near face at 104.5, hence the narrow range there. The
        // ground rises from 0 to 5 between x = 109 and 110 and reaches height 2 at 109.4, for
        // which a wider range is allowed.
        float hitXMin, hitXMax;  // of the hit in the centre sector
        // When several characters match, the last in the list wins: 8 replaces 7, while the
        // unconscious 9 is passed over. With equal ends an object at the spot is not hit but a
        // character is.
        uint32_t characterId;
    } cases[] = {
        {"nothing in the way", false, {}, {}, from, to, false, 0, 0, 0},
        {"ground", true, {}, {}, from, to, true, 109.3f, 109.51f, 0},
        {"sector object nearer than the ground", true, {{false, 105.0f, 100.0f, 3.0f}}, {}, from, to, true,
         104.49f, 104.51f, 0},
        {"item object nearer than the ground", true, {{true, 105.0f, 100.0f, 3.0f}}, {}, from, to, true, 104.49f,
         104.51f, 0},
        {"nearer of two objects", false, {{false, 115.0f, 100.0f, 3.0f}, {true, 108.0f, 100.0f, 3.0f}}, {}, from,
         to, true, 107.49f, 107.51f, 0},
        {"object beyond the ground", true, {{true, 115.0f, 100.0f, 3.0f}}, {}, from, to, true, 109.3f, 109.51f, 0},
        {"object too low", false, {{true, 105.0f, 100.0f, 1.0f}}, {}, from, to, false, 0, 0, 0},
        {"from and to in the neighbour's frame", false, {{true, 105.0f, 100.0f, 3.0f}}, {},
         At(Centre + 1, 100.0f - 512.0f, 2.0f, 100.0f), At(Centre + 1, 120.0f - 512.0f, 2.0f, 100.0f), true,
         104.49f, 104.51f, 0},
        // The ellipse is 1.0 along the character's x and 0.3 along its z;
        // the offset to `to` is shortened by 0.1 first.
        {"character along its x", false, {}, {{7, 119.1f, 100.0f, 0.0f, 1.0f, 0.3f, 0, 0}}, from, to, true,
         120.0f, 120.0f, 7},
        {"character turned away", false, {}, {{7, 119.1f, 100.0f, halfPi, 1.0f, 0.3f, 0, 0}}, from, to, false, 0,
         0, 0},
        {"character turned to face it", false, {}, {{7, 120.0f, 99.1f, halfPi, 1.0f, 0.3f, 0, 0}}, from, to,
         true, 120.0f, 120.0f, 7},
        {"character within the shortening", false, {}, {{7, 120.0f, 100.38f, 0.0f, 1.0f, 0.3f, 0, 0}}, from, to,
         true, 120.0f, 120.0f, 7},
        {"character just outside", false, {}, {{7, 120.0f, 100.42f, 0.0f, 1.0f, 0.3f, 0, 0}}, from, to, false, 0,
         0, 0},
        {"unconscious character", false, {}, {{7, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 1, 0}}, from, to, false, 0, 0,
         0},
        {"character with the status flag", false, {}, {{7, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 0, 1}}, from, to,
         false, 0, 0, 0},
        {"character over the ground hit", true, {}, {{7, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 0, 0}}, from, to, true,
         120.0f, 120.0f, 7},
        {"later character overrides", false, {},
         {{7, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 0, 0}, {8, 120.2f, 100.0f, 0.0f, 1.0f, 1.0f, 0, 0},
          {9, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 1, 0}},
         from, to, true, 120.0f, 120.0f, 8},
        {"zero radii are never hit", false, {}, {{7, 120.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0, 0}}, from, to, false, 0,
         0, 0},
        {"equal ends", true, {{true, 120.0f, 100.0f, 3.0f}}, {}, to, to, false, 0, 0, 0},
        {"equal ends on a character", false, {}, {{7, 120.0f, 100.0f, 0.0f, 1.0f, 1.0f, 0, 0}}, to, to, true,
         120.0f, 120.0f, 7},
    };
    for (const auto& c : cases) {
        TraceWorld trace(c.ridge, c.objects, c.characters);
        YPosition hit = At(0, -1.0f, -1.0f, -1.0f);
        // A value that no case expects: the call must set the id to 0 even when it hits nothing,
        // unlike `hit`, which is left alone on a miss.
        uint32_t characterId = 12345;
        const bool result = trace.fixture.world.TraceProjectile(4, c.from, c.to, hit, characterId);
        EXPECT_EQ(result, c.hit) << c.name;
        EXPECT_EQ(characterId, c.characterId) << c.name;
        if (!c.hit) {
            EXPECT_EQ(hit.sector, 0) << c.name;
            EXPECT_EQ(hit.x, -1.0f) << c.name;
            continue;
        }
        // A character hit returns `to` itself, sector included. Other hits come back in the centre
        // sector's frame even if the ends were given in a neighbour's: there, 100 - 512 = -412
        // goes in as the start and a hit near 104.5 comes out.
        EXPECT_EQ(hit.sector, c.characterId != 0 ? c.to.sector : Centre) << c.name;
        if (c.characterId != 0) {
            EXPECT_EQ(hit.x, c.to.x) << c.name;
            continue;
        }
        EXPECT_GE(hit.x, c.hitXMin) << c.name;
        EXPECT_LE(hit.x, c.hitXMax) << c.name;
        EXPECT_NEAR(hit.z, 100.0f, 1e-3f) << c.name;
    }
}
