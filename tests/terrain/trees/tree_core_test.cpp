/*
 * Checks the core's rules apart from the file layout: how a distance becomes a level-of-detail
 * value, a level and a fade, which ranges are accepted, how the error queue fills up, and what
 * scaling and loading set. The first two tests need no file and work on a bare core. The others
 * use the shared fixture for Load and Errors, and the queue test also relies on the queue being
 * empty at its start.
 */
#include "terrain/trees/tree_reader_support.h"

#include "support/tree_fixture.h"

// The argument is a squared distance, and the blend runs between the squared bounds: at 150 it is
// 1 - 12500 / 30000, about 0.58, not the 0.5 that a blend over plain distances would give.
TEST(TreeCore, LodValuesAtTheRangeEdgesAndBetween)
{
    Arbor::CCore core;
    ASSERT_TRUE(core.SetLodRange({100, 200, 300, 400, 0, 0}));
    struct Case {
        float distance, value;
    };
    const Case cases[] = {{0, 1.0f},       {99.9f, 1.0f},
                          {100, 1.0f},     {150, 1.0f - (22500.0f - 10000.0f) / 30000.0f},
                          {200, 0.0f},     {250, 0.0f},
                          {300, 0.0f},     {350, -(122500.0f - 90000.0f) / 70000.0f},
                          {400, -1.0f},    {5000, -1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(core.ComputeLodValue(c.distance * c.distance), c.value) << c.distance;
    EXPECT_FLOAT_EQ(core.lodDistances[4], 100.0f) << "the extras become the spans";
    EXPECT_FLOAT_EQ(core.lodDistances[5], 100.0f);
    EXPECT_FLOAT_EQ(core.lodSquares[5], 70000.0f);
}

TEST(TreeCore, DiscreteLevelsAndFadesPerKind)
{
    Arbor::CCore core;
    core.geometry.branchLevelCount = 3; // fronds, leaf cards, leaf meshes: none
    struct Case {
        float value;
        uint8_t levels[4];
    };
    // With 3 levels, value 0.5 gives level 1, since (1 - 0.5) * 3 is 1.5. Value 0 would give 3 and
    // is held at the last level, 2, which stays until -1 turns it into 255, meaning no level. A
    // kind without levels gives 0 at 0.5 and 255 in the other rows.
    const Case cases[] = {{1.0f, {0, 255, 255, 255}},
                          {0.5f, {1, 0, 0, 0}},
                          {0.0f, {2, 255, 255, 255}},
                          {-0.5f, {2, 255, 255, 255}},
                          {-1.0f, {255, 255, 255, 255}}};
    for (const Case& c : cases) {
        uint8_t levels[4];
        core.ComputeDiscreteLods(c.value, levels);
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(levels[k], c.levels[k]) << "value " << c.value << " kind " << k;
    }
    struct Fade {
        int32_t levels;
        float value, fade;
    };
    // The fade is the fractional part of levels times value: 4 * 0.6 = 2.4 gives 0.4. An exact 4 *
    // 0.5 = 2 gives 1 rather than 0. Without levels the fade is 1; with levels, a value of 0 or
    // less gives 0.
    const Fade fades[] = {{4, 0.5f, 1.0f}, {4, 0.6f, 0.4f}, {0, 0.3f, 1.0f}, {0, -1.0f, 1.0f},
                          {3, 0.0f, 0.0f}, {3, -0.5f, 0.0f}, {2, 0.75f, 0.5f}};
    for (const Fade& f : fades)
        EXPECT_NEAR(Arbor::ComputeLodFade(f.levels, f.value), f.fade, 1e-5f) << f.levels << ", " << f.value;
}

TEST_F(TreeRuntimeTest, AnInvalidRangeIsReportedAndTheOldOneKept)
{
    Arbor::CCore core;
    ASSERT_TRUE(core.SetLodRange({10, 20, 30, 40, 0, 0}));
    // Equal bounds are refused as well as reversed ones. For the first entry the squared span
    // would be 0, and the blend divides by it. A negative number in either of the last two places
    // is refused too.
    const TreeLodRange invalid[] = {{100, 100, 200, 300, 0, 0}, {10, 20, 20, 30, 0, 0}, {10, 20, 30, 40, -1, 0},
                                    {10, 20, 30, 40, 0, -1},    {10, 20, 40, 30, 0, 0}};
    for (const TreeLodRange& range : invalid) {
        EXPECT_FALSE(core.SetLodRange(range));
        EXPECT_EQ(Errors(), std::vector<std::string>{"CCore::SetLodRange, one of the near/start values exceeds "
                                                     "its corresponding far/end value"});
        EXPECT_FLOAT_EQ(core.lodDistances[0], 10.0f);
        EXPECT_FLOAT_EQ(core.lodDistances[3], 40.0f);
    }
    Arbor::CCore defaults;
    const float expected[6] = {300, 1200, 1300, 1500, 900, 200};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(defaults.lodDistances[i], expected[i]);
    // A core without a file starts with its box inside out, the minimum above the maximum, so it
    // cannot pass for a real extent.
    EXPECT_EQ(defaults.extents[0], 3.4028235e38f);
    EXPECT_EQ(defaults.extents[3], -3.4028235e38f);
}

TEST_F(TreeRuntimeTest, TheErrorQueueKeepsTwentyTextsReadOnesIncluded)
{
    for (int32_t i = 0; i < 21; ++i)
        Arbor::CErrorHandler::ReportError("text %d", i);
    EXPECT_EQ(Arbor::CErrorHandler::Count(), 20) << "the 21st is dropped";
    std::string text;
    ASSERT_TRUE(Arbor::CErrorHandler::TakeNextError(text));
    EXPECT_EQ(text, "text 0");
    EXPECT_EQ(Arbor::CErrorHandler::Count(), 20) << "a taken text leaves at the next call";
    // Text 0 keeps its place until the next take, so this report finds the queue still full.
    Arbor::CErrorHandler::ReportError("dropped too");
    ASSERT_TRUE(Arbor::CErrorHandler::TakeNextError(text));
    EXPECT_EQ(text, "text 1");
    Arbor::CErrorHandler::ReportError("%s", std::string(400, 'x').c_str());
    std::vector<std::string> rest = Errors();
    // Text 1 leaves first; texts 2 to 19 then make 18, and the long one is the 19th.
    ASSERT_EQ(rest.size(), 19u);
    EXPECT_EQ(rest.back(), std::string(255, 'x')) << "room again after two were taken; cut at 255";
    EXPECT_TRUE(Arbor::CErrorHandler::AnyReported());
}

// Loads the file twice because the scale is given at load time. Lengths must double, while texture
// coordinates and corner values stay the same.
TEST_F(TreeRuntimeTest, ScalingMultipliesEveryLengthOfTheModel)
{
    Arbor::CCore plain, scaled;
    ASSERT_TRUE(Load(plain, TreeFixtureFile(), 1.0f));
    ASSERT_TRUE(Load(scaled, TreeFixtureFile(), 2.0f));
    const TreeGeometry& p = plain.geometry;
    const TreeGeometry& s = scaled.geometry;
    auto doubled = [](const float* a, const float* b, int32_t n, const char* what) {
        for (int32_t i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(b[i], 2.0f * a[i]) << what << " " << i;
    };
    auto same = [](const float* a, const float* b, int32_t n, const char* what) {
        for (int32_t i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(b[i], a[i]) << what << " " << i;
    };
    doubled(p.branchLevels[0].positions, s.branchLevels[0].positions, 12, "branch positions");
    doubled(p.frondLevels[0].lodPositions, s.frondLevels[0].lodPositions, 9, "frond lod positions");
    doubled(p.leafMeshLevels[0].positions, s.leafMeshLevels[0].positions, 9, "leaf mesh positions");
    const TreeLeafCardLevel& pc = p.leafCardLevels[0];
    const TreeLeafCardLevel& sc = s.leafCardLevels[0];
    doubled(pc.positions, sc.positions, 6, "card positions");
    doubled(pc.sizes, sc.sizes, 4, "card sizes");
    doubled(pc.secondValues, sc.secondValues, 4, "card second values");
    doubled(pc.pivots, sc.pivots, 4, "card pivots");
    same(pc.cornerCoords, sc.cornerCoords, 16, "card texture coordinates");
    same(pc.cornerValues, sc.cornerValues, 8, "card corner values");
    same(p.branchLevels[0].diffuseCoords, s.branchLevels[0].diffuseCoords, 8, "texture coordinates");
    doubled(&p.billboardWidth, &s.billboardWidth, 1, "billboard width");
    doubled(&p.billboardTop, &s.billboardTop, 1, "billboard top");
    doubled(p.horizontalCorners, s.horizontalCorners, 12, "horizontal billboard");
    doubled(plain.extents, scaled.extents, 6, "extents");
    doubled(plain.collisionObjects[0].second, scaled.collisionObjects[0].second, 3, "collision point");
    doubled(&plain.collisionObjects[0].radius, &scaled.collisionObjects[0].radius, 1, "collision radius");
}

TEST_F(TreeRuntimeTest, PresenceFlagsFollowWhatTheLevelsCanDraw)
{
    struct Case {
        const char* what;
        void (*change)(TreeFileModel&);
        // The flags stand in the order branches, fronds, leaf cards, leaf meshes, billboard,
        // horizontal billboard. The last two are independent: a zero width clears only the first
        // of them.
        uint8_t presence[6];
    };
    const Case cases[] = {
        {"everything", [](TreeFileModel&) {}, {1, 1, 1, 1, 1, 1}},
        {"no fronds", [](TreeFileModel& m) { m.fronds.clear(); }, {1, 0, 1, 1, 1, 1}},
        {"cards without cards",
         [](TreeFileModel& m) {
             // The level stays but holds no cards, so the flag depends on the cards and not on the
             // number of levels. The empty group remains because a kind whose levels have no
             // groups is refused.
             m.cards[0] = TreeFileCardLevel();
             m.cards[0].groups = {{1, 0, 0}};
         },
         {1, 1, 0, 1, 1, 1}},
        {"no billboard images",
         [](TreeFileModel& m) {
             m.billboardImages = 0;
             m.billboardRects.clear();
             m.horizontalBillboard = false;
         },
         {1, 1, 1, 1, 0, 0}},
        {"billboard without width", [](TreeFileModel& m) { m.billboardWidth = 0.0f; }, {1, 1, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        TreeFileModel model = TreeFixtureModel();
        c.change(model);
        Arbor::CCore core;
        ASSERT_TRUE(Load(core, WriteTreeFile(model))) << c.what;
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(core.presence[i], c.presence[i]) << c.what << " flag " << i;
    }
}
