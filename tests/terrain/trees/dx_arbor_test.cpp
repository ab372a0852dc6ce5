/*
 * Loads tree models through DXArbor without a device and checks what a caller sees on success and
 * on failure. Files go into an "Environment" pack, Load finds them by bare name, and the report
 * capture collects the warnings that explain a refusal. The season test needs no pack, since the
 * texture name is worked out from strings alone.
 */
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/tree_reader_support.h"

#include "render/render_packs.h"
#include "support/recorders/report_capture.h"
#include "support/tree_fixture.h"

#include <cmath>

TEST(TreeModel, TheTextureAtlasTakesTheSeasonsVariant)
{
    struct Case {
        const char* diffuse;
        int32_t season;
        const char* name;
        const char* extension;
    };
    // The atlas name is matched without regard to case, loses its folder and comes out in one
    // fixed spelling. Seasons 0 to 3 add _wi, _sp, _su and _fa; season 7 adds nothing, and a name
    // that is not the atlas keeps its own form.
    const Case cases[] = {
        {"textureatlas_diffuse.dds", 2, "TextureAtlas_Diffuse_su", ".dds"},
        {"Trees/TextureAtlas_Diffuse.png", 0, "TextureAtlas_Diffuse_wi", ".png"},
        {"TextureAtlas_Diffuse.dds", 1, "TextureAtlas_Diffuse_sp", ".dds"},
        {"TextureAtlas_Diffuse.dds", 3, "TextureAtlas_Diffuse_fa", ".dds"},
        {"TextureAtlas_Diffuse.dds", 7, "TextureAtlas_Diffuse", ".dds"},
        {"bark.tga", 2, "bark", ".tga"},
    };
    for (const Case& c : cases) {
        YTextShort name, extension;
        DXArbor::SeasonTextureName(c.diffuse, c.season, name, extension);
        EXPECT_STREQ(name.c_str(), c.name) << c.diffuse << " " << c.season;
        EXPECT_STREQ(extension.c_str(), c.extension) << c.diffuse;
    }
}

TEST_F(TreeRuntimeTest, AModelLoadsFromTheEnvironmentPackWithItsTablesAndBounds)
{
    RenderPack pack("Environment", {{"Aspen.srt", TreeFixtureFile()}}, true);
    ASSERT_TRUE(pack.Written());
    ReportCapture reports;
    std::vector<DXTexturePack*> textures;
    DXArbor model(nullptr, &textures);
    // Cleared first so that the check after Load proves that Load itself turns the setting on.
    Arbor::SetUpsideDownTextureCoordinates(false);
    ASSERT_TRUE(model.Load(1, "Aspen", 0.5f, 2, 4));
    EXPECT_TRUE(Arbor::UpsideDownTextureCoordinates()) << "set before every load";
    EXPECT_STREQ(model.name.c_str(), "Aspen");
    EXPECT_EQ(model.species, 1);
    EXPECT_FLOAT_EQ(model.extents[4], 4.0f) << "scaled at load";
    EXPECT_FLOAT_EQ(model.bounds.maximum.y, 4.0f);
    // The radius uses the scaled size: the 16 is the square of the maximum y of 4, giving about
    // 4.39.
    EXPECT_FLOAT_EQ(model.bounds.radius, std::sqrt(1.0f + 16.0f + 2.25f));
    EXPECT_EQ(model.bounds.centre.x, 0.0f);
    EXPECT_EQ(model.textureIndices, (std::vector<int32_t>{-1, -1})) << "no device: no textures, and no report";
    EXPECT_TRUE(reports.Take().empty());
    // Branches are drawn with an index buffer, so 6 counts indices; leaf cards have none, so 12
    // counts vertices.
    EXPECT_EQ(model.tables[TreeBranches].At(0, 0).count, 6);
    EXPECT_EQ(model.tables[TreeLeafCards].At(0, 1).count, 12);
    EXPECT_EQ(model.vertexCounts[TreeFronds], 3);

    DXArbor missing(nullptr, &textures);
    EXPECT_FALSE(missing.Load(2, "Birch", 1.0f, 0, 1));
    const std::vector<std::string> warnings = reports.Take();
    // Stops the test before back() is called on an empty list. The earlier Take() emptied the
    // capture, so these warnings come from the missing model.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back(), "Arbor Error: CParser::Parse, pMemBlock parameter was NULL");
}

// A model file that does not load warns with the runtime's next text: the
// header's mismatch, or nothing for counts the file cannot hold.
TEST_F(TreeRuntimeTest, AModelThatDoesNotReadIsWarnedWithTheReadersText)
{
    // Each broken model starts from the fixture model and changes one thing, so a refusal can be
    // traced to that change.
    TreeFileModel wrongHeader = TreeFixtureModel();
    wrongHeader.header = "SRT 05.0.2";
    TreeFileModel tooManyLevels = TreeFixtureModel();
    tooManyLevels.fronds.assign(21, tooManyLevels.fronds[0]);
    TreeFileModel shortIndices = TreeFixtureModel();
    shortIndices.leafMeshes[0].indices.pop_back();
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* warning;
    } cases[] = {
        {"Header", WriteTreeFile(wrongHeader),
         "Arbor Error: CParser::ParseHeader, expected header [SRT 05.0.1] but got [SRT 05.0.2]\n"},
        {"Levels", WriteTreeFile(tooManyLevels), "Arbor Error: "},
        {"Indices", WriteTreeFile(shortIndices), "Arbor Error: "},
    };
    std::vector<PackFixtureFile> files;
    for (const auto& c : cases)
        files.push_back({std::string(c.name) + ".srt", c.file});
    RenderPack pack("Environment", files, true);
    ASSERT_TRUE(pack.Written());
    ReportCapture reports;
    std::vector<DXTexturePack*> textures;
    for (const auto& c : cases) {
        DXArbor model(nullptr, &textures);
        EXPECT_FALSE(model.Load(1, c.name, 0.3048f, 0, 1)) << c.name;
        // Comparing the whole list demands exactly one report per model, and taking it leaves the
        // capture empty for the next case.
        EXPECT_EQ(reports.Take(), std::vector<std::string>{c.warning}) << c.name;
    }
}
