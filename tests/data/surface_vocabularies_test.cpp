/*
 * Checks what YorvuGameData says about a ground surface by its id: name, trees, workability,
 * speed, sound and grass size. No table is built first, so these answers need no preparation. An
 * id without a name still gets usable values, and only the name lookup and IsKnownSurface tell
 * that it is unknown. Sound is the one answer with chance in it, so the tests accept either
 * outcome or predict it with a second generator.
 */
#include "data/game_data.h"

#include "core/math/numeric.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SurfaceVocabularies : public ::testing::Test {
protected:
    std::unique_ptr<YorvuGameData> data = std::make_unique<YorvuGameData>();
};

TEST_F(SurfaceVocabularies, Properties)
{
    // Unknown ids share one set of values, whether in a gap or outside the range: no trees,
    // workable, sound 20 and speed 1. Tar has the same values but is known. The two workable
    // columns differ only for the underwater surfaces 100 and 102.
    const struct {
        int32_t id;
        const char* name;  // null: unknown surface
        bool trees;
        bool workable;
        bool workableDry;
        int32_t soundClass;  // -1: scrap, 121 or 0
        float speed;
    } rows[] = {
        {0, "Dirt", true, true, true, 0, 1.0f},
        {1, "Dirt", true, true, true, 0, 1.0f},
        {2, "Groomed Dirt", true, true, true, 0, 1.1f},
        {3, "Cobblestone", false, true, true, 3, 1.25f},
        {4, "Plowed Dirt", false, true, true, 0, 0.8f},
        {5, nullptr, false, true, true, 20, 1.0f},
        {19, nullptr, false, true, true, 20, 1.0f},
        {21, "Grass", true, true, true, 20, 0.9f},
        {22, "Marsh", false, true, true, 20, 0.3f},
        {23, nullptr, false, true, true, 20, 1.0f},
        {40, "Forest", true, true, true, 40, 0.9f},
        {43, "Forest", true, true, true, 42, 0.9f},
        {44, nullptr, false, true, true, 20, 1.0f},
        {59, nullptr, false, true, true, 20, 1.0f},
        {60, "Granite", false, false, false, 60, 0.7f},
        {63, "Basalt", false, false, false, 60, 0.7f},
        {65, "Limestone", false, false, false, 60, 0.7f},
        {66, nullptr, false, true, true, 20, 1.0f},
        {81, "Sand", false, true, true, 80, 0.7f},
        {82, "Cracked Mud", false, true, true, 0, 0.9f},
        {83, "Salt Flat", false, true, true, 0, 0.9f},
        {84, "Tar", false, true, true, 20, 1.0f},
        {99, nullptr, false, true, true, 20, 1.0f},
        {100, "Underwater Rock", false, true, false, 60, 1.0f},
        {102, "Underwater Sand", false, true, false, 60, 1.0f},
        {103, nullptr, false, true, true, 20, 1.0f},
        {120, "Wasteland", false, false, false, 60, 1.0f},
        {121, "Scrap", false, false, false, -1, 0.8f},
        {122, "Scrap", false, false, false, -1, 0.8f},
        {123, "Charred Earth", false, true, true, -1, 0.8f},
        {124, nullptr, false, true, true, 20, 1.0f},
        {140, "Asphalt", false, true, true, 140, 1.1f},
        {141, "Asphalt", false, true, true, 140, 1.1f},
        {142, nullptr, false, true, true, 20, 1.0f},
        {150, nullptr, false, true, true, 20, 1.0f},
        {255, nullptr, false, true, true, 20, 1.0f},
        {-1, nullptr, false, true, true, 20, 1.0f},
    };
    YRandomGenerator generator;
    for (const auto& row : rows) {
        YTextShort name("unchanged");
        EXPECT_EQ(data->GetSurfaceName(row.id, name), row.name != nullptr) << row.id;
        // Unlike other name lookups, this one overwrites the text for an unknown id, with "Dirt",
        // so the caller has a name to show in any case.
        EXPECT_STREQ(name, row.name != nullptr ? row.name : "Dirt") << row.id;
        EXPECT_EQ(data->IsKnownSurface(row.id), row.name != nullptr) << row.id;
        EXPECT_EQ(data->AcceptsTrees(row.id), row.trees) << row.id;
        EXPECT_EQ(data->IsWorkableSurface(row.id), row.workable) << row.id;
        EXPECT_EQ(data->IsWorkableDrySurface(row.id), row.workableDry) << row.id;
        // Compared exactly, so the factor has to be returned as the plain constant, without
        // arithmetic that could round it.
        EXPECT_EQ(data->GetSurfaceSpeedFactor(row.id), row.speed) << row.id;
        EXPECT_EQ(data->IsPlowedSurface(row.id), row.id == 4) << row.id;
        // With the flag set the answer is 100 for every surface, scrap included, and the surface
        // no longer matters.
        EXPECT_EQ(data->GetSurfaceSoundNumber(row.id, true, generator), 100) << row.id;
        if (row.soundClass >= 0) {
            EXPECT_EQ(data->GetSurfaceSoundNumber(row.id, false, generator), row.soundClass)
                << row.id;
        } else {
            const int32_t c = data->GetSurfaceSoundNumber(row.id, false, generator);
            EXPECT_TRUE(c == 121 || c == 0) << row.id;
        }
    }
}

TEST_F(SurfaceVocabularies, ScrapSoundsAsScrapOnOneDrawInFour)
{
    // The draw's two low bits decide: a twin generator with the same seed
    // predicts every answer.
    YRandomGenerator generator;
    YRandomGenerator twin;
    // Equal seeds make both generators yield the same numbers in the same order.
    generator.Seed(20240601u);
    twin.Seed(20240601u);
    int32_t scrap = 0;
    const int32_t draws = 4000;
    for (int32_t i = 0; i < draws; ++i) {
        const int32_t id = 121 + i % 3;
        // The twin draws once for each call, so the lookup must also draw exactly once for these
        // ids. An extra draw would put the two out of step. Two low bits have four patterns and
        // one of them is 0, hence one in four.
        const int32_t expected = (twin.engine() & 3u) == 0 ? 121 : 0;
        const int32_t c = data->GetSurfaceSoundNumber(id, false, generator);
        ASSERT_EQ(c, expected) << i;
        scrap += c == 121 ? 1 : 0;
    }
    // About 1000 of the 4000 draws should be scrap; the bounds are 800 and 1200.
    EXPECT_GT(scrap, draws / 5);
    EXPECT_LT(scrap, draws * 3 / 10);
}

TEST_F(SurfaceVocabularies, ProcessGeneratorVariantAnswersLikeTheSeededOne)
{
    EXPECT_EQ(data->GetSurfaceSoundNumber(60, false), 60);
    EXPECT_EQ(data->GetSurfaceSoundNumber(60, true), 100);
    // This variant takes no generator from the caller, so the draw can't be predicted and both
    // answers are allowed.
    const int32_t c = data->GetSurfaceSoundNumber(122, false);
    EXPECT_TRUE(c == 121 || c == 0);
}

TEST_F(SurfaceVocabularies, GrassScaleRanges)
{
    // Ranges belong to single ids and not to whole groups: 122 has grass while its neighbours 121
    // and 123 have none. Ids beyond the known surfaces, up to INT32_MAX, must give 0 for both
    // ends.
    const struct {
        int32_t id;
        float minimum, maximum;
    } rows[] = {
        {20, 0.5f, 1.0f}, {22, 0.5f, 1.0f}, {40, 0.2f, 0.5f}, {41, 0.1f, 0.3f},
        {42, 0.5f, 0.7f}, {43, 0.3f, 0.5f}, {122, 0.2f, 0.3f},
        {0, 0, 0},        {3, 0, 0},        {19, 0, 0},       {23, 0, 0},
        {44, 0, 0},       {121, 0, 0},      {123, 0, 0},      {140, 0, 0},
        {141, 0, 0},      {255, 0, 0},      {256, 0, 0},      {-1, 0, 0},
        {INT32_MAX, 0, 0},
    };
    for (const auto& row : rows) {
        // Starts at -1, so that a range of 0 proves the call wrote both values.
        float minimum = -1, maximum = -1;
        data->GetGrassScaleRange(row.id, minimum, maximum);
        EXPECT_EQ(minimum, row.minimum) << row.id;
        EXPECT_EQ(maximum, row.maximum) << row.id;
    }
}

}  // namespace
