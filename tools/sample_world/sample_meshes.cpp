// The sample world's object meshes: a mesh set of boxes for every object
// class of the databases (rock with a second level of detail and its
// collision set, crate, lamp post, lantern, sign, sign board, axe), the set
// carried objects fall back to ("no_art_0"), their texture lists, and their
// textures, which go into the "Texture" pack.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "formats/mesh_writer.h"

#include <string>
#include <vector>

namespace {

// Turns a fixed table of axis-aligned boxes into mesh files, the texture lists that go with them,
// and the images those lists name. SampleMeshPack walks the table from Sets, merges each mesh's
// boxes through BoxesRecord and writes one record per mesh. SampleMeshTextures draws the images
// separately with Texture, so the two halves meet only through the texture names. A name used in
// the table needs a ".dds" entry of the same stem there.
struct SampleBoxMesh {
    std::string texture;
    std::vector<std::pair<YVector3, YVector3>> boxes; // minimum, maximum
};

// Needs at least one mesh, because SampleMeshPack reads the first texture name without checking.
// An empty name in the first mesh means the set gets no texture list.
struct SampleMeshSet {
    std::string file; // with its extension
    std::vector<SampleBoxMesh> meshes;
};

// Boxes merged into one record.
MeshFixtureRecord BoxesRecord(const std::vector<std::pair<YVector3, YVector3>>& boxes)
{
    MeshFixtureRecord merged;
    for (const auto& box : boxes) {
        const MeshFixtureRecord one = BoxMeshRecord(box.first, box.second);
        // Taken before the box's positions are appended, so it is the index of its first vertex.
        // With 24 positions already merged, face 0, 1, 2 becomes 24, 25, 26. Indices are 16 bits,
        // which limits how many boxes one record can hold.
        const uint16_t first = static_cast<uint16_t>(merged.positions.size());
        merged.positions.insert(merged.positions.end(), one.positions.begin(), one.positions.end());
        for (const MeshFixtureFace& f : one.faces)
            merged.faces.push_back({static_cast<uint16_t>(first + f.i0), static_cast<uint16_t>(first + f.i1),
                                    static_cast<uint16_t>(first + f.i2)});
    }
    return merged;
}

YVector3 V(float x, float y, float z) { return YVector3(x, y, z); }

const std::vector<SampleMeshSet>& Sets()
{
    const SampleBoxMesh post = {"sample_wood", {{V(-0.08f, 0, -0.08f), V(0.08f, 2.7f, 0.08f)},
                                                {V(-0.04f, 2.55f, -0.04f), V(0.04f, 2.62f, 0.35f)}}};
    // Built on the first call and kept, so the returned reference stays valid. Parts with
    // different textures are separate meshes, as in the sign; boxes sharing one are merged, as in
    // the post. The lantern hangs below y = 0, the other sets stand on it.
    static const std::vector<SampleMeshSet> sets = {
        {"sample_rock.mesh",
         {{"sample_rock",
           {{V(-0.6f, 0, -0.5f), V(0.6f, 0.7f, 0.5f)}, {V(-0.3f, 0.7f, -0.3f), V(0.35f, 1.0f, 0.25f)}}}}},
        {"sample_rock_lod1.mesh", {{"sample_rock", {{V(-0.6f, 0, -0.5f), V(0.6f, 0.9f, 0.5f)}}}}},
        {"sample_rock_col.ymesh", {{"", {{V(-0.6f, 0, -0.5f), V(0.6f, 1.0f, 0.5f)}}}}},
        {"sample_crate.mesh", {{"sample_crate", {{V(-0.4f, 0, -0.4f), V(0.4f, 0.8f, 0.4f)}}}}},
        {"sample_post.mesh", {post}},
        {"sample_lantern.mesh", {{"sample_lantern", {{V(-0.1f, -0.25f, -0.1f), V(0.1f, 0, 0.1f)}}}}},
        {"sample_sign.mesh",
         {{"sample_wood", {{V(-0.05f, 0, -0.05f), V(0.05f, 1.5f, 0.05f)}}},
          {"sample_board", {{V(-0.45f, 1.5f, -0.03f), V(0.45f, 1.9f, 0.03f)}}}}},
        {"sample_sign_board.mesh", {{"sample_board", {{V(-0.5f, 0, -0.04f), V(0.5f, 0.35f, 0.04f)}}}}},
        {"sample_axe.mesh",
         {{"sample_wood", {{V(-0.02f, 0, -0.02f), V(0.02f, 0.7f, 0.02f)}}},
          {"sample_iron", {{V(-0.015f, 0.55f, 0.0f), V(0.015f, 0.7f, 0.15f)}}}}},
        {"no_art_0.mesh", {{"sample_no_art", {{V(-0.15f, 0, -0.15f), V(0.15f, 0.3f, 0.15f)}}}}},
    };
    return sets;
}

// A texture of a colour with darker lines every `lines` texels (0: none)
// and a little grain.
std::vector<uint8_t> Texture(uint32_t rgb, uint32_t lines)
{
    ImageFixture image(32, 32);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            // Grain from -5 to 5, computed from the position alone, so every run draws the same
            // image.
            int32_t shade = static_cast<int32_t>((x * 13 + y * 7) % 11) - 5;
            // Row 0 is always a line when lines is not 0; 8 darkens rows 0, 8, 16 and 24.
            if (lines != 0 && y % lines == 0)
                shade -= 40;
            auto channel = [&](int32_t shift) {
                // Clamped before shifting back, so a channel cannot spill into its neighbour.
                // Wood's blue, 42, at texel 0, 0 has shade -45 and gives -3, stored as 0.
                const int32_t v = static_cast<int32_t>((rgb >> shift) & 0xFF) + shade;
                return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
            };
            image.Set(x, y, 0xFF000000u | channel(16) | channel(8) | channel(0));
        }
    }
    return image.Dds();
}

} // namespace

SamplePack SampleMeshPack()
{
    SamplePack pack;
    pack.name = "Meshes";
    for (const SampleMeshSet& set : Sets()) {
        std::vector<MeshFixtureRecord> records;
        std::vector<std::string> textures;
        for (const SampleBoxMesh& mesh : set.meshes) {
            // Records and texture names are pushed together, so both lists keep the same order and
            // length.
            records.push_back(BoxesRecord(mesh.boxes));
            textures.push_back(mesh.texture);
        }
        pack.files.push_back({set.file, WriteMeshSetFile(records)});
        if (!textures.front().empty()) {
            // Drops the extension: "sample_rock.mesh" gets the list "sample_rock_0.mtexts".
            const std::string name = set.file.substr(0, set.file.rfind('.'));
            pack.files.push_back({name + "_0.mtexts", WriteMeshTextureList(textures)});
        }
    }
    return pack;
}

std::vector<PackFixtureFile> SampleMeshTextures()
{
    return {
        {"sample_rock.dds", Texture(0x8A8680u, 0)},   {"sample_crate.dds", Texture(0xB08040u, 8)},
        {"sample_wood.dds", Texture(0x6E4A2Au, 16)},  {"sample_lantern.dds", Texture(0xF0D060u, 0)},
        {"sample_board.dds", Texture(0xC8A870u, 6)},  {"sample_iron.dds", Texture(0x707880u, 0)},
        {"sample_no_art.dds", Texture(0xE040C0u, 4)},
    };
}
