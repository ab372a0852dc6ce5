// The sample world's mesh sets as the client's mesh-set reader takes them:
// every set reads whole, and every object set has a texture list naming a
// texture of the "Texture" pack for each of its meshes.
#include "sample_world/sample_world.h"

#include "render/meshes/mesh_set_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

TEST(SampleMeshes, EverySetReadsAndItsTexturesAreThere)
{
    std::map<std::string, std::vector<uint8_t>> meshes;
    std::map<std::string, std::vector<uint8_t>> textures;
    for (const PackFixtureFile& file : SampleMeshPack().files)
        meshes[file.name] = file.data;
    for (const PackFixtureFile& file : SampleMeshTextures())
        textures[file.name] = file.data;

    size_t sets = 0;
    for (const auto& [name, bytes] : meshes) {
        const std::string ext = name.substr(name.rfind('.'));
        if (ext == ".mtexts")
            continue;
        ++sets;
        MeshSetFile set;
        MeshRecordError recordError = MeshRecordError::None;
        ASSERT_EQ(ParseMeshSetFile(bytes.data(), bytes.size(), set, recordError), MeshSetFileError::None)
            << name << ": " << MeshRecordErrorText(recordError);
        ASSERT_GT(set.meshCount, 0u) << name;
        for (const ObjectMeshRecord& mesh : set.meshes)
            EXPECT_GT(mesh.faces.size(), 0u) << name;
        if (ext != ".mesh")
            continue; // collision and helper sets are not drawn

        const std::string list = static_cast<const char*>(MeshTextureListName(MeshSetNameOf(name.c_str()), 0));
        ASSERT_EQ(meshes.count(list), 1u) << list;
        std::vector<YTextShort> names;
        ParseMeshTextureList(meshes[list].data(), meshes[list].size(), set.meshCount, names);
        ASSERT_EQ(names.size(), set.meshCount) << list;
        for (const YTextShort& texture : names)
            EXPECT_EQ(textures.count(std::string(static_cast<const char*>(texture)) + ".dds"), 1u)
                << list << ": " << static_cast<const char*>(texture);
    }
    EXPECT_GE(sets, 9u);
}
