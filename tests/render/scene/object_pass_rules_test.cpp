// The object passes' decisions: which objects each pass takes, the tint and
// highlight of a drawn object, its mesh set and matrix, and when its lights
// are chosen or uploaded again.
#include "render/scene/passes/object_pass_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The defaults describe an object that the passes take, visible and with mesh set 3 at its first
// level of detail, so a case changes only what it is about. A set of -1 stands for an object
// without a mesh.
YObject ObjectOf(int32_t kind, uint32_t classId, uint8_t visible = 1, int32_t set = 3)
{
    YObject object;
    object.kind = kind;
    object.classId = classId;
    object.visible = visible;
    object.lodMeshSets[0] = set;
    return object;
}

} // namespace

TEST(ObjectPassRules, WhichObjectsTheOcclusionPassesTake)
{
    struct Case {
        int32_t kind;
        uint32_t classId;
        uint8_t visible;
        int32_t set;
        bool occluder;
        bool query;
    };
    // Kind 6 gets both passes, kind 0 only the query and kind 14 neither. An object that is not
    // visible or has set -1 drops out of both. The listed class ids are left out whether the kind
    // is 6 or 0, and 12124, directly after the excluded 12123, is taken again, which pins the end
    // of the exclusion.
    const Case cases[] = {
        {6, 100, 1, 3, true, true},
        {0, 100, 1, 3, false, true},
        {14, 100, 1, 3, false, false},
        {6, 100, 0, 3, false, false},
        {6, 100, 1, -1, false, false},
        {6, 4824, 1, 3, false, false},
        {0, 11879, 1, 3, false, false},
        {6, 11887, 1, 3, false, false},
        {6, 11895, 1, 3, false, false},
        {6, 12115, 1, 3, false, false},
        {6, 12123, 1, 3, false, false},
        {6, 12124, 1, 3, true, true},
    };
    for (const Case& c : cases) {
        const YObject object = ObjectOf(c.kind, c.classId, c.visible, c.set);
        EXPECT_EQ(DrawsOccluderDepth(object), c.occluder) << "kind " << c.kind << " class " << c.classId;
        EXPECT_EQ(DrawsWithQuery(object), c.query) << "kind " << c.kind << " class " << c.classId;
    }
}

TEST(ObjectPassRules, SectorPassLeavesOutMissingHiddenAndSitesAmongCasters)
{
    const YObject site = ObjectOf(ConstructionSiteKind, 1);
    const YObject hidden = ObjectOf(0, 1, 0);
    const YObject plain = ObjectOf(0, 1);
    // The rule answers the null pointer itself, so the result of a failed lookup can be passed on
    // without a test before it.
    EXPECT_TRUE(SkipsSectorObject(nullptr, false));
    EXPECT_TRUE(SkipsSectorObject(&hidden, false));
    // The same site is left out with true and kept with false, so it is the second argument that
    // decides here and not the kind alone. The plain object below shows that true does not drop
    // everything.
    EXPECT_TRUE(SkipsSectorObject(&site, true));
    EXPECT_FALSE(SkipsSectorObject(&site, false));
    EXPECT_FALSE(SkipsSectorObject(&plain, true));
}

TEST(ObjectPassRules, ConstructionSitesAreTintedByTheirState)
{
    YMaterial classMaterial;
    // Four different components, so that a swapped channel or a lost alpha shows in the
    // comparisons below.
    classMaterial.material.Diffuse = {0.5f, 0.6f, 0.7f, 0.8f};
    struct Case {
        int32_t kind, state;
        float diffuse[3], ambient[3];
    };
    // States 0 and 1 replace both colours with the tint. State 2 keeps the class's diffuse colour
    // and takes white as ambient, the same result as the last row, where an object of another kind
    // has state 0 and must not turn red for it.
    const Case cases[] = {
        {ConstructionSiteKind, 0, {0.9f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}},
        {ConstructionSiteKind, 1, {1.0f, 200.0f / 255.0f, 0.0f}, {1.0f, 200.0f / 255.0f, 0.0f}},
        {ConstructionSiteKind, 2, {0.5f, 0.6f, 0.7f}, {1.0f, 1.0f, 1.0f}},
        {6, 0, {0.5f, 0.6f, 0.7f}, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        // Every row starts from the same classMaterial, so the tint has to go into the returned
        // material. Written into the argument, it would colour the rows after it as well.
        const YMaterial m = ObjectMaterial(classMaterial, c.kind, c.state);
        const float diffuse[3] = {m.material.Diffuse.r, m.material.Diffuse.g, m.material.Diffuse.b};
        const float ambient[3] = {m.material.Ambient.r, m.material.Ambient.g, m.material.Ambient.b};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(diffuse[k], c.diffuse[k], 1e-6f) << "kind " << c.kind << " state " << c.state;
            EXPECT_NEAR(ambient[k], c.ambient[k], 1e-6f) << "kind " << c.kind << " state " << c.state;
        }
        EXPECT_FLOAT_EQ(m.material.Diffuse.a, 0.8f) << "alpha kept";
    }
    EXPECT_FLOAT_EQ(classMaterial.material.Diffuse.r, 0.5f) << "the class material is not changed";
}

TEST(ObjectPassRules, HighlightNeedsBothFlagsAndNoFreeCamera)
{
    struct Case {
        uint8_t flags[2];
        bool permitted;
        int32_t mode;
        bool on;
    };
    // Both flags are needed before anything else counts. The mode turns the highlight off only
    // together with the permission: {1, 1} is off when permitted in mode 2, but stays on when
    // permitted in mode 0, and stays on in mode 1 without the permission.
    const Case cases[] = {
        {{1, 1}, false, 0, true}, {{1, 0}, false, 0, false}, {{0, 1}, false, 0, false},
        {{1, 1}, true, 0, true},  {{1, 1}, true, 2, false},  {{1, 1}, false, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectHighlighted(c.flags, c.permitted, c.mode), c.on)
            << int(c.flags[0]) << int(c.flags[1]) << " " << c.permitted << " " << c.mode;
    EXPECT_FLOAT_EQ(HighlightBrightness(true), 0.3f);
    EXPECT_FLOAT_EQ(HighlightBrightness(false), 0.0f);
}

TEST(ObjectPassRules, SeasonalObjectsDrawTheirGroupsCurrentSet)
{
    // Group 0 is left without sets on purpose: it is the empty group that the row {1, 0, 0} asks
    // for.
    std::vector<YorvuWorld::SeasonalMeshGroup> groups(2);
    groups[1].current = 2;
    groups[1].sets = {10, 11, 12};
    struct Case {
        uint8_t seasonal;
        int32_t index;
        int32_t current;
        int32_t expected;
    };
    // With seasonal 0 the index is the mesh set itself, so 1 gives 1 and -1 gives -1. With
    // seasonal 1 the index names a group, whose current entry names the set: group 1 at current 2
    // gives 12. The answer is -1 when current 3 lies past the three sets, when the group has no
    // sets, and when the group index is 5 or -1.
    const Case cases[] = {
        {0, 1, 2, 1},  {0, -1, 2, -1}, {1, 1, 2, 12}, {1, 1, 0, 10},
        {1, 1, 3, -1}, {1, 0, 0, -1},  {1, 5, 0, -1}, {1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        YObject object = ObjectOf(0, 1, 1, c.index);
        object.render.seasonalSet = c.seasonal;
        groups[1].current = c.current;
        EXPECT_EQ(ResolveObjectMeshSet(object, groups), c.expected)
            << "seasonal " << int(c.seasonal) << " index " << c.index << " current " << c.current;
    }
}

TEST(ObjectPassRules, TransformIsRebuiltOncePerFrameWithTheSectorOffset)
{
    const SectorGrid grid;  // 80 a row, 512 units
    YObject object;
    // At 80 sectors a row, counted from 0, sector 83 is column 3 of row 1, and the player's sector
    // 1 is column 1 of row 0. The offset is therefore 2 * 512 = 1024 in x and 1 * 512 = 512 in z.
    object.sector = 83;
    object.x = 10.0f;
    object.y = 2.0f;
    object.z = 20.0f;
    object.scale = 2.0f;
    ASSERT_TRUE(RefreshObjectTransform(object, 7, 1, grid));
    EXPECT_FLOAT_EQ(object.render.sectorOffset.x, 1024.0f);
    EXPECT_FLOAT_EQ(object.render.sectorOffset.z, 512.0f);
    EXPECT_FLOAT_EQ(object.worldMatrix.m[0], 2.0f);
    // Elements 12 to 14 hold the translation, offset plus position: 1024 + 10 = 1034, then 2, then
    // 512 + 20 = 532.
    EXPECT_FLOAT_EQ(object.worldMatrix.m[12], 1034.0f);
    EXPECT_FLOAT_EQ(object.worldMatrix.m[13], 2.0f);
    EXPECT_FLOAT_EQ(object.worldMatrix.m[14], 532.0f);

    // The object moves between two calls of the same frame, so a second rebuild would show as 1024
    // + 50 = 1074.
    object.x = 50.0f;
    EXPECT_FALSE(RefreshObjectTransform(object, 7, 1, grid)) << "stamped this frame";
    EXPECT_FLOAT_EQ(object.worldMatrix.m[12], 1034.0f);
    EXPECT_TRUE(RefreshObjectTransform(object, 8, 83, grid));
    EXPECT_FLOAT_EQ(object.render.sectorOffset.x, 0.0f) << "the player's own sector";
    EXPECT_FLOAT_EQ(object.worldMatrix.m[12], 50.0f);
}

TEST(ObjectPassRules, ATurnedOrRescaledObjectGetsItsNewMatrixNextFrame)
{
    struct Change {
        const char* what;
        void (*apply)(YObject&);
    };
    // Each row changes one input after the first build. The last one is about float equality:
    // -0.0f == 0.0f holds, so a comparison by value calls the yaw unchanged, although the sign of
    // a zero in the matrix may differ.
    const Change changes[] = {
        {"moved only", [](YObject& o) { o.x += 3.0f; }},
        {"yaw", [](YObject& o) { o.yaw += 0.5f; }},
        {"pitch", [](YObject& o) { o.pitch = -0.25f; }},
        {"roll", [](YObject& o) { o.roll = 1.5f; }},
        {"scale", [](YObject& o) { o.scale = 3.0f; }},
        {"yaw to minus zero", [](YObject& o) { o.yaw = -0.0f; }},
    };
    const SectorGrid grid;
    for (const Change& c : changes) {
        YObject object;
        object.sector = 83;
        object.scale = 2.0f;
        object.yaw = 0.0f;
        object.pitch = 0.3f;
        ASSERT_TRUE(RefreshObjectTransform(object, 1, 83, grid));
        c.apply(object);
        ASSERT_TRUE(RefreshObjectTransform(object, 2, 83, grid));
        // The same object built for the first time.
        YObject fresh;
        // y and z are not copied because no change touches them. A new row that does must have
        // them copied here too.
        fresh.sector = object.sector;
        fresh.x = object.x;
        fresh.scale = object.scale;
        fresh.yaw = object.yaw;
        fresh.pitch = object.pitch;
        fresh.roll = object.roll;
        ASSERT_TRUE(RefreshObjectTransform(fresh, 1, 83, grid));
        // Compared byte by byte, so anything reused from frame 1 must give exactly what a full
        // build gives, down to the sign of a zero.
        EXPECT_EQ(0, std::memcmp(object.worldMatrix.m, fresh.worldMatrix.m, sizeof fresh.worldMatrix.m)) << c.what;
    }
}

TEST(ObjectPassRules, LightsArePickedOnceUntilTheWorldsLightsChange)
{
    // An object that has not picked yet picks in either case. Once it has, only a change of the
    // world's lights makes it pick again.
    EXPECT_TRUE(PicksLocalLights(false, false));
    EXPECT_TRUE(PicksLocalLights(false, true));
    EXPECT_TRUE(PicksLocalLights(true, true));
    EXPECT_FALSE(PicksLocalLights(true, false));
}

TEST(ObjectPassRules, AnUnchangedNoLightStateIsUploadedOncePerFrame)
{
    // RecordedLightsNeedUpload remembers the last upload in these two variables, so each step
    // depends on those before it and their order matters.
    int32_t lastCount = 0;
    uint32_t lastFrame = 0;
    struct Step {
        int32_t used;
        uint32_t frame;
        bool upload;
    };
    // Only an empty state after an empty state in the same frame is left out. Step 4 has to upload
    // although it has no lights, or the two lights of step 3 would still be set for the next draw.
    const Step steps[] = {
        {0, 0, false},  // nothing uploaded yet in frame 0, and nothing to upload
        {0, 1, true},   // a new frame
        {0, 1, false},  // the same empty state again
        {2, 1, true},   // lights
        {0, 1, true},   // back to none after lights
        {0, 1, false},
        {3, 1, true},   // lights are uploaded every time
        {3, 1, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(RecordedLightsNeedUpload(s.used, lastCount, lastFrame, s.frame), s.upload) << "step " << n;
        ++n;
    }
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(lastFrame, 1u);
}

TEST(ObjectPassRules, RecordKeepsAtMostFourLights)
{
    // Each light carries its index as its sector, so the value 3 in the last slot shows that the
    // lights from the front of the list are kept.
    std::vector<RecordedLight> lights(6);
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i].sector = static_cast<int32_t>(i);
    YObject object;
    StoreRecordedLights(object, lights);
    const std::vector<RecordedLight> kept = RecordedLightsOf(object);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[3].sector, 3);
    // Storing an empty list must also reset the count, or the four earlier lights would still be
    // read back.
    StoreRecordedLights(object, {});
    EXPECT_TRUE(RecordedLightsOf(object).empty());
}

TEST(ObjectPassRules, WorldLightsAsTheLightChoiceReadsThem)
{
    // The colour the server sends on the 0..255 scale reaches the choice
    // as the light's diffuse colour, alpha 1.
    std::vector<EntityLight> lights(2);
    // The colour is divided by 255: 255 gives 1, 128 gives about 0.502 and 0 stays 0. The 200 that
    // follows does not become the alpha.
    lights[0].Set(5, 1, 2.5f, 6.0f, 255.0f, 128.0f, 0.0f, 200.0f, 0.75f);
    lights[0].position = YVector3(1.0f, 2.0f, 3.0f);
    lights[0].sectorIndex = 83;
    const std::vector<LocalLightSource> sources = LightSourcesOf(lights);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].sector, 83);
    EXPECT_FLOAT_EQ(sources[0].position.z, 3.0f);
    EXPECT_FLOAT_EQ(sources[0].radius, 6.0f);
    EXPECT_FLOAT_EQ(sources[0].colour[0], 1.0f);
    EXPECT_NEAR(sources[0].colour[1], 0.502f, 1e-3f);
    EXPECT_FLOAT_EQ(sources[0].colour[2], 0.0f);
    EXPECT_FLOAT_EQ(sources[0].colour[3], 1.0f);
    EXPECT_FLOAT_EQ(sources[0].dayFactor, 2.5f);
    EXPECT_TRUE(sources[0].active);
    // The second light was not set. It still takes its place in the result as an inactive source,
    // so sources and lights keep the same indices.
    EXPECT_FALSE(sources[1].active);
}

TEST(ObjectPassRules, TransparentObjectsAreDrawnFarthestFirst)
{
    // a and c are equally far away and must come out in the order they went in, which a sort that
    // is not stable would not promise.
    YObject a, b, c, d;
    a.render.distanceSquared = 4.0f;
    b.render.distanceSquared = 100.0f;
    c.render.distanceSquared = 4.0f;
    d.render.distanceSquared = 25.0f;
    std::vector<YObject*> objects = {&a, &b, &c, &d};
    SortFarthestFirst(objects);
    EXPECT_EQ(objects, (std::vector<YObject*>{&b, &d, &a, &c}));
}
