// The sample world's trees as the client's tree reader takes them: a model
// for every species of the game data, in the world's coordinate system and
// byte order (no conversion warning), with its textures beside it; and a
// grove of species 1 to 8 on dry ground around the start.
#include "sample_world/sample_world.h"

#include "data/game_data.h"
#include "data/tree_species.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/error_queue.h"
#include "terrain/trees/srt_parser.h"
#include "terrain/trees/tree_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

TEST(SampleTrees, EverySpeciesHasAModelThatReadsWithItsTextures)
{
    // Models and textures share one map keyed by file name, so a texture a material names is
    // looked up the same way as its model.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const PackFixtureFile& file : SampleTreeFiles())
        files[file.name] = file.data;
    // These are static settings that LoadFromMemory is not handed, so they are made before the
    // first model is read.
    Arbor::SetRuntimeCoordinateSystemId(3);
    Arbor::SelectCoordinateSystem(3);
    Arbor::SetUpsideDownTextureCoordinates(true);
    // Empties the error queue, so that whatever is found in it below comes from the model just
    // loaded.
    Arbor::CErrorHandler::Clear();
    GameData().BuildTreeSpecies();
    int32_t species = 0;
    // Ids run from 1 until the first one without a species. A gap would end the loop early, which
    // the count of 8 at the end catches.
    for (int32_t id = 1; GameData().GetTreeSpecies(id) != nullptr; ++id) {
        ++species;
        const std::string name = GameData().GetTreeSpecies(id)->name.c_str();
        ASSERT_EQ(files.count(name + ".srt"), 1u) << name;
        const std::vector<uint8_t>& bytes = files[name + ".srt"];
        Arbor::CCore model;
        ASSERT_TRUE(model.LoadFromMemory(bytes.data(), bytes.size(), 0.3048f)) << name;
        std::string text;
        // A load can return true and still have queued a message, so the queue is asked as well.
        EXPECT_FALSE(Arbor::CErrorHandler::TakeNextError(text)) << name << ": " << text;
        EXPECT_TRUE(model.Has(Arbor::CCore::HasBranches) && model.Has(Arbor::CCore::HasLeafCards) &&
                    model.Has(Arbor::CCore::HasBillboard))
            << name;
        EXPECT_GT(model.extents[4], 2.0f) << name << " stands up (y is up)";
        for (const TreeMaterial& material : model.geometry.materials)
            EXPECT_EQ(files.count(material.textureNames[0].c_str()), 1u) << name << ": " << material.textureNames[0].c_str();
    }
    EXPECT_EQ(species, 8);
}

TEST(SampleTrees, TheGroveStandsOnDryGroundAroundTheStart)
{
    const std::vector<SampleTree> trees = SampleTrees();
    ASSERT_GE(trees.size(), 20u);
    std::set<int32_t> species;
    size_t near = 0, far = 0;
    // The start in world cells, taken as sector column 52 and row 5. In the numbering used below
    // that is sector 5 * 80 + 52 = 452.
    const float startX = 52 * 512 + SampleStartX, startZ = 5 * 512 + SampleStartZ;
    for (const SampleTree& tree : trees) {
        species.insert(tree.species);
        const int32_t x = (tree.sector % 80) * 512 + tree.cellX, z = (tree.sector / 80) * 512 + tree.cellZ;
        // Cell 512 would already be cell 0 of the next sector.
        EXPECT_LT(tree.cellX, 512);
        EXPECT_LT(tree.cellZ, 512);
        EXPECT_EQ(SampleWaterTenths(x, z), SampleNoWater);
        const float d = std::hypot(static_cast<float>(x) - startX, static_cast<float>(z) - startZ);
        // A tree between 40 and 340 cells away counts as neither near nor far.
        near += d < 40.0f ? 1 : 0;
        far += d > 340.0f ? 1 : 0;
    }
    EXPECT_EQ(species.size(), 8u);
    EXPECT_GE(near, 16u);
    EXPECT_GE(far, 4u) << "seen as billboards";
}
