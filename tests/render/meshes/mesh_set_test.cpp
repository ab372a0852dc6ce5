/*
 * Checks how mesh set files become meshes, from the helpers for names, texture lists and headers
 * up to whole loads. The load tests build file bytes in memory and pass them through the fixture's
 * Load to MeshSet::LoadFromData, which appends to the fixture's mesh and texture lists and hands
 * back indices into them. Texture lookups go to RecordingLookup, which notes its arguments in a
 * global list instead of loading anything. That list outlives a test, so tests that inspect it
 * clear it first. The last test compares our writer, the reader and the independent layout builder
 * with one another.
 */
#include "render/meshes/mesh.h"
#include "render/meshes/mesh_set.h"
#include "render/meshes/mesh_set_file.h"

#include "render/meshes/mesh_file_by_layout.h"
#include "support/writers/mesh_writer.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {


// Global because the lookup receives no context argument through which it could reach the fixture.
std::vector<std::string> g_lookups;

int32_t RecordingLookup(IDirect3DDevice9*, std::vector<DXTexturePack*>& list, const char* name, const char* pack, const char* extension,
                        int32_t quality, int32_t flag)
{
    g_lookups.push_back(std::string(name) + "|" + pack + "|" + extension + "|" + std::to_string(quality) + "|" +
                        std::to_string(flag));
    // A null entry is enough to give each lookup its own index: 0 for the first, 1 for the second
    // in an empty list.
    list.push_back(nullptr);
    return static_cast<int32_t>(list.size()) - 1;
}

struct MeshSetFixture : ::testing::Test {
    // Deletes whatever the loads appended. Null placeholders in the list are harmless, as delete
    // ignores them.
    ~MeshSetFixture() override
    {
        for (DXMesh* mesh : meshes)
            delete mesh;
    }
    // A null list is passed on as absent by its own flag, which keeps it distinct from a list that
    // is present but empty. The closing 2 and 1 reappear at the end of each recorded lookup.
    bool Load(MeshSet& set, const char* name, const MeshBytes& file, const MeshBytes* list)
    {
        MeshLoadDevice device;
        device.device = MeshTestDevice();
        device.textureLookup = RecordingLookup;
        return set.LoadFromData(name, file.data(), file.size(), list != nullptr ? list->data() : nullptr,
                                list != nullptr ? list->size() : 0, list != nullptr, meshes, textures, device, 2, 1);
    }
    std::vector<DXMesh*> meshes;
    std::vector<DXTexturePack*> textures;
};

} // namespace

// Only the last dot starts an extension, and a dot in first place does not count as one. Names are
// cut to 63 characters.
TEST(MeshSetFile, NamesAndTextureListNames)
{
    EXPECT_STREQ(MeshSetNameOf("rock_2.vmesh"), "rock_2");
    EXPECT_STREQ(MeshSetNameOf(".hidden"), ".hidden");
    EXPECT_STREQ(MeshSetNameOf("a.b.mesh"), "a.b");
    EXPECT_STREQ(MeshSetNameOf("plain"), "plain");
    EXPECT_STREQ(MeshSetNameOf(std::string(80, 'x').c_str()), std::string(63, 'x').c_str());
    EXPECT_STREQ(MeshTextureListName("rock_2", 0), "rock_2_0.mtexts");
}

// Four names are asked of a text with two and a half pairs. The third pair lacks its second line
// and the fourth is absent altogether; both give empty names, so the result still has one entry
// per mesh.
TEST(MeshSetFile, TextureListTakesTheSecondLineOfEachPairAndLeavesMissingOnesEmpty)
{
    const std::string text = "first\r\n\ttree_bark\r\nsecond\r\nleaves_" + std::string(70, 'a') + "\r\nthird\r\n";
    std::vector<YTextShort> names;
    ParseMeshTextureList(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 4, names);
    ASSERT_EQ(names.size(), 4u);
    // The leading tab and the carriage return are not part of the name.
    EXPECT_STREQ(names[0], "tree_bark");
    // The 7 characters of "leaves_" and 56 more make the limit of 63.
    EXPECT_EQ(std::string(names[1].c_str()), ("leaves_" + std::string(56, 'a')));
    EXPECT_STREQ(names[2], "");
    EXPECT_STREQ(names[3], "");
}

TEST(MeshSetFile, HeaderErrors)
{
    MeshSetFile file;
    MeshRecordError record = MeshRecordError::None;
    const MeshBytes three(3, 0);
    // Three bytes cannot hold the 4-byte version; the six below hold the version but only half of
    // the count.
    EXPECT_EQ(ParseMeshSetFile(three.data(), three.size(), file, record), MeshSetFileError::Version);
    const MeshBytes six(6, 0);
    EXPECT_EQ(ParseMeshSetFile(six.data(), six.size(), file, record), MeshSetFileError::MeshCount);
    // A count the file cannot hold is refused before anything is allocated.
    const MeshBytes huge = WriteMeshSetFile({}, 1, 0x7FFFFFFF);
    // Even a record without vertices or faces takes 2060 + 44 = 2104 bytes, so this count would
    // need over four terabytes.
    EXPECT_EQ(ParseMeshSetFile(huge.data(), huge.size(), file, record), MeshSetFileError::MeshCount);
    EXPECT_STREQ(MeshSetFileErrorText(MeshSetFileError::Version), "Error Reading Version Number: ");
    EXPECT_STREQ(MeshSetFileErrorText(MeshSetFileError::MeshCount), "Error Reading Number Meshes: ");
}

TEST_F(MeshSetFixture, TwoMeshesAppendAfterTheListAndMergeTheirBounds)
{
    // Five entries already in the list make the new meshes 5 and 6; indices counted from the set's
    // own start would be 0 and 1 and fail.
    for (int i = 0; i < 5; ++i)
        meshes.push_back(nullptr);
    const MeshBytes file = WriteMeshSetFile({BoxMeshRecord({0, 0, 0}, {1, 1, 1}), BoxMeshRecord({2, 2, 2}, {3, 3, 3})});
    const MeshBytes list = WriteMeshTextureList({"bark", "leaf"});
    MeshSet set;
    g_lookups.clear();
    ASSERT_TRUE(Load(set, "rock_2.vmesh", file, &list));
    EXPECT_STREQ(set.name, "rock_2");
    EXPECT_EQ(set.meshCount, 2u);
    EXPECT_EQ(set.meshIndices, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(set.textureIndices, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(g_lookups, (std::vector<std::string>{"bark|Texture|.dds|2|1", "leaf|Texture|.dds|2|1"}));
    // The device is recorded when a texture list is given; the test without a list finds null
    // here.
    EXPECT_EQ(set.textureDevice, MeshTestDevice());
    EXPECT_EQ(set.textureVariant, 0);
    // The union of the boxes 0 to 1 and 2 to 3 runs from 0 to 3, with its centre at 1.5.
    EXPECT_FLOAT_EQ(set.bounds.minimum.x, 0.0f);
    EXPECT_FLOAT_EQ(set.bounds.maximum.z, 3.0f);
    EXPECT_FLOAT_EQ(set.bounds.centre.x, 1.5f);
    EXPECT_FLOAT_EQ(set.bounds.centre.y, 1.5f);
    ASSERT_EQ(meshes.size(), 7u);
    EXPECT_EQ(meshes[6]->faceCount, 12u);
    EXPECT_EQ(meshes[6]->vertexCount, 8u);
    // The texture index is kept in the set; loading does not write it into the mesh.
    EXPECT_EQ(meshes[6]->TextureIndex(), -1);
    EXPECT_FLOAT_EQ(meshes[6]->outerBounds.centre.y, 2.5f);
    // Release empties the set but must leave the meshes alive, because the fixture's destructor
    // deletes them.
    set.Release();
    EXPECT_EQ(set.meshCount, 0u);
    EXPECT_TRUE(set.meshIndices.empty() && set.textureIndices.empty());
}

TEST_F(MeshSetFixture, WithoutATextureListEveryMeshKeepsTextureIndexZero)
{
    const MeshBytes file = WriteMeshSetFile({BoxMeshRecord({0, 0, 0}, {1, 1, 1}), BoxMeshRecord({0, 0, 0}, {1, 1, 1})});
    MeshSet set;
    ASSERT_TRUE(Load(set, "crate.mesh", file, nullptr));
    EXPECT_EQ(set.textureIndices, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(set.textureDevice, nullptr);
    // A list with fewer lines than meshes leaves the rest without texture.
    const MeshBytes shortList = WriteMeshTextureList({"one"});
    MeshSet second;
    ASSERT_TRUE(Load(second, "crate.mesh", file, &shortList));
    EXPECT_EQ(second.textureIndices[0], 0);
    // A missing line gives -1, unlike a missing list, which gives 0 for each mesh.
    EXPECT_EQ(second.textureIndices[1], -1);
}

TEST_F(MeshSetFixture, EmptySetKeepsItsBoundsAndReadsNoTextures)
{
    MeshSet set;
    const MeshBytes list = WriteMeshTextureList({"unused"});
    g_lookups.clear();
    ASSERT_TRUE(Load(set, "nothing.mesh", WriteMeshSetFile({}), &list));
    EXPECT_EQ(set.meshCount, 0u);
    // A minimum above the maximum marks bounds that have taken in no point yet.
    EXPECT_GT(set.bounds.minimum.x, set.bounds.maximum.x);
    EXPECT_TRUE(g_lookups.empty());
}

TEST_F(MeshSetFixture, ABadRecordAppendsNothingAndLeavesTheSetEmpty)
{
    ReportCapture reports;
    MeshFixtureRecord bad = BoxMeshRecord({0, 0, 0}, {1, 1, 1});
    // The box has 8 vertices, so index 200 is out of range. The bad record comes second, which
    // shows that the good one before it is not appended either.
    bad.faces[0].i0 = 200;
    const MeshBytes file = WriteMeshSetFile({BoxMeshRecord({0, 0, 0}, {1, 1, 1}), bad});
    MeshSet set;
    EXPECT_FALSE(Load(set, "broken.mesh", file, nullptr));
    EXPECT_TRUE(meshes.empty());
    EXPECT_EQ(set.meshCount, 0u);
    EXPECT_TRUE(set.meshIndices.empty() && set.textureIndices.empty());
    set.Release();
    // Taken after Release, so the single entry also shows that releasing a failed set reports
    // nothing.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Error Reading Faces For Mesh: broken.mesh"}));

    MeshBytes cut = WriteMeshSetFile({BoxMeshRecord({0, 0, 0}, {1, 1, 1})});
    // 8 + 2048 + 12 is where the vertices start. The 100 bytes after that hold three 32-byte
    // vertices and 4 bytes of the fourth, out of eight announced.
    cut.resize(8 + 2048 + 12 + 100);
    EXPECT_FALSE(Load(set, "cut.mesh", cut, nullptr));
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Error Reading Verts For Mesh: cut.mesh"}));
}

TEST(Mesh, TextureIdsAndConstructionValues)
{
    DXMesh mesh(MeshTestDevice());
    EXPECT_EQ(mesh.TextureIndex(), -1);
    EXPECT_EQ(mesh.referenceCount, 0);
    EXPECT_EQ(mesh.vertexStride, 32u);
    EXPECT_GT(mesh.bounds.minimum.x, mesh.bounds.maximum.x);
    mesh.SetTextureIndex(7);
    int32_t ids[4] = {0, 0, 0, 0};
    mesh.GetTextureIds(ids, 4);
    // The first slot takes the mesh's index and the others become -1, overwriting the zeros.
    EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{7, -1, -1, -1}));
    int32_t one[2] = {0, 5};
    mesh.GetTextureIds(one, 1);
    EXPECT_EQ(one[0], 7);
    // With a count of 1 the second slot is beyond the caller's limit and keeps its 5.
    EXPECT_EQ(one[1], 5);
}

// A file laid out at the offsets of the format's table, spelled out without
// our writer: the reader takes it whole, and the writer makes the same bytes.
TEST_F(MeshSetFixture, AFileSpelledOutFromTheLayoutLoadsAndEqualsTheWritersBytes)
{
    const float lowA[3] = {0, 0, 0}, highA[3] = {1, 2, 1};
    const float lowB[3] = {-1, 1, -1}, highB[3] = {0, 3, 2};
    // The filler fills the bytes the reader skips. It has to equal what our writer puts there, or
    // the byte comparison below fails.
    LayoutRecord a = LayoutBox(lowA, highA, 0xAB);
    LayoutRecord b = LayoutBox(lowB, highB, 0xAB);
    // Stored bounds that the reader does not use.
    for (int k = 0; k < 11; ++k)
        a.storedBounds[k] = b.storedBounds[k] = 7.0f + static_cast<float>(k);
    const std::vector<uint8_t> bytes = MeshFileByLayout(3, {a, b});
    // Each record is 2060 + 256 + 288 + 44 = 2648 bytes, so the file has 5304.
    ASSERT_EQ(bytes.size(), 8u + 2u * (2060u + 8u * 32u + 12u * 24u + 44u));

    MeshFixtureRecord boxA = BoxMeshRecord({0, 0, 0}, {1, 2, 1});
    MeshFixtureRecord boxB = BoxMeshRecord({-1, 1, -1}, {0, 3, 2});
    for (int k = 0; k < 11; ++k)
        boxA.storedBounds[k] = boxB.storedBounds[k] = 7.0f + static_cast<float>(k);
    EXPECT_EQ(WriteMeshSetFile({boxA, boxB}, 3), bytes) << "the writer follows the layout";

    MeshSetFile parsed;
    MeshRecordError record = MeshRecordError::None;
    ASSERT_EQ(ParseMeshSetFile(bytes.data(), bytes.size(), parsed, record), MeshSetFileError::None)
        << static_cast<int>(record);
    EXPECT_EQ(parsed.version, 3);
    ASSERT_EQ(parsed.meshes.size(), 2u);
    // Corner 7 has all three bits set and so takes the maximum on each axis.
    EXPECT_FLOAT_EQ(parsed.meshes[1].vertices[7].position.y, 3.0f);
    // Computed from the vertices: the stored minimum x is the sixth bounds value, 7 + 5 = 12.
    EXPECT_FLOAT_EQ(parsed.meshes[1].bounds.minimum.x, -1.0f);
    EXPECT_EQ(parsed.meshes[1].indices, parsed.meshes[0].indices);
    EXPECT_EQ(parsed.meshes[1].indices[0], 3) << "the first face (0, 2, 3) reversed";
    // One byte short of the second record's bounds is that record's error.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(ParseMeshSetFile(cut.data(), cut.size(), parsed, record), MeshSetFileError::Record);
    EXPECT_EQ(record, MeshRecordError::Bounds);

    MeshSet set;
    ASSERT_TRUE(Load(set, "layout.mesh", bytes, nullptr));
    EXPECT_EQ(set.meshCount, 2u);
    EXPECT_FLOAT_EQ(set.bounds.maximum.y, 3.0f);
}
