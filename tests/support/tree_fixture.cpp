/*
 * Fills tree-file models in memory with fixed or index-derived numbers, so that a test can work
 * out the value it expects for a given vertex, card or material. One public builder applies the
 * variant options through the mesh and card helpers, and its model can go on to the tree-file
 * writer to become file bytes. The other builds a scene for drawing from upright quads and stacked
 * cards. The arrays of a level have to grow together, since only the position in an array ties an
 * entry to its vertex or card.
 */
#include "support/tree_fixture.h"

namespace {

// Values follow from the vertex index, and base shifts only the x of both position arrays, which
// tells the mesh kinds apart. With base 100, vertex 2 lies at (102, 4.5, -2) and its
// level-of-detail position at (102, 2, 0). Arrays of an option that is off stay empty instead of
// being filled with zeros.
TreeFileMeshLevel FixtureMeshLevel(const TreeFixtureOptions& o, int32_t vertices, float base, int32_t material,
                                   bool detail, bool fronds)
{
    TreeFileMeshLevel level;
    level.vertexCount = vertices;
    level.detail = detail;
    level.windScale = 0.5f;
    for (int32_t i = 0; i < vertices; ++i) {
        const float f = static_cast<float>(i);
        // The cast wraps modulo 256: vertex 36 gives 252, vertex 37 gives 3.
        const uint8_t b = static_cast<uint8_t>(i * 7);
        level.positions.insert(level.positions.end(), {f + base, 2.0f * f + 0.5f, -f});
        level.lodPositions.insert(level.lodPositions.end(), {f + base, f, 0.0f});
        level.normals.insert(level.normals.end(), {255, 127, b});
        if (o.tangentFrames) {
            level.tangents.insert(level.tangents.end(), {0, 255, b});
            level.binormals.insert(level.binormals.end(), {127, 0, 255});
        }
        level.diffuse.insert(level.diffuse.end(), {0.125f * f, 0.25f});
        if (detail)
            level.detailCoords.insert(level.detailCoords.end(), {0.5f, 0.75f - 0.125f * f});
        level.ambientOcclusion.push_back(static_cast<uint8_t>(254 - i));
        // Second coordinates hang on both conditions: a frond level built without wind gets none.
        if (o.wind) {
            level.wind.insert(level.wind.end(), {255, 0, 127, 64, static_cast<uint8_t>(200 - i)});
            if (fronds)
                level.secondCoords.insert(level.secondCoords.end(), {0.1f * f, 0.9f});
        }
    }
    // A fan around vertex 0: 4 vertices give (0, 1, 2) and (0, 2, 3). Fewer than 3 give no
    // triangle, and the group below then has a count of 0.
    for (int32_t i = 1; i + 1 < vertices; ++i)
        level.indices.insert(level.indices.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    // The count is in indices, not triangles, so it can only be taken once the fan is complete: 6
    // for 4 vertices.
    level.groups.push_back({material, 0, static_cast<int32_t>(level.indices.size())});
    return level;
}

// Normals, tangents, binormals and values are stored per corner, the rest per card. Card 1 sits at
// (11, 20, 29) with size (2, 2).
TreeFileCardLevel FixtureCards(const TreeFixtureOptions& o)
{
    TreeFileCardLevel level;
    level.windScale = 0.25f;
    // Material 1, cards 0 and 1; the count has to follow the loop below.
    level.groups.push_back({1, 0, 2});
    for (int32_t card = 0; card < 2; ++card) {
        const float f = static_cast<float>(card);
        level.positions.insert(level.positions.end(), {10.0f + f, 20.0f, 30.0f - f});
        level.sizes.insert(level.sizes.end(), {2.0f, 1.0f + f});
        level.secondValues.insert(level.secondValues.end(), {0.5f, 0.25f});
        level.pivots.insert(level.pivots.end(), {0.5f, 0.25f * f});
        for (int32_t corner = 0; corner < 4; ++corner) {
            const uint8_t c = static_cast<uint8_t>(corner * 60);
            level.cornerNormals.insert(level.cornerNormals.end(), {c, 255, 0});
            if (o.tangentFrames) {
                level.cornerTangents.insert(level.cornerTangents.end(), {255, c, 127});
                level.cornerBinormals.insert(level.cornerBinormals.end(), {0, 127, c});
            }
            // The number names its card and corner: card 1, corner 2 gives 102.
            level.cornerValues.push_back(100.0f * f + static_cast<float>(corner));
        }
        // One coordinate pair per corner. The closing 0.25 breaks the symmetry of the unit square,
        // so swapped corners do not compare equal.
        level.cornerCoords.insert(level.cornerCoords.end(), {1, 0, 0, 0, 0, 1, 1, 0.25f});
        level.ambientOcclusion.push_back(static_cast<uint8_t>(100 + card));
        if (o.wind)
            level.wind.insert(level.wind.end(), {0, 255, 127, 32, 160});
    }
    return level;
}

} // namespace

// Fronds, cards and billboard refer to material 1, so the options need at least two materials for
// that index to exist. Fields not assigned here keep the defaults of TreeFileModel.
TreeFileModel TreeFixtureModel(const TreeFixtureOptions& o)
{
    TreeFileModel model;
    model.bigEndian = o.bigEndian;
    model.coordinateSystem = o.coordinateSystem;
    model.textureOrientation = o.textureOrientation;
    model.wind = o.wind;
    model.tangentFrames = o.tangentFrames;
    // Constants, not computed from the geometry: the frond vertices start at x 100, far beyond
    // them.
    const float extents[6] = {-2, 0, -3, 2, 8, 3};
    for (int32_t i = 0; i < 6; ++i)
        model.extents[i] = extents[i];
    const float lod[4] = {10, 40, 50, 60};
    for (int32_t i = 0; i < 4; ++i)
        model.lod[i] = lod[i];
    // Only slots 0 and 37 are set, so a block read with an offset shows these values in the wrong
    // slots.
    model.windParameters[0] = 4.0f;
    model.windParameters[37] = 0.5f;
    TreeFileCollision trunk;
    trunk.first[1] = 0.0f;
    trunk.second[1] = 5.0f;
    trunk.radius = 0.5f;
    trunk.name = "trunk";
    model.collisions.push_back(trunk);
    for (int32_t m = 0; m < o.materials; ++m) {
        TreeFileMaterial material;
        material.textures[0] = m == 0 ? "bark.dds" : "leaves.dds";
        material.textures[1] = "normal_" + std::to_string(m);
        // Four different bytes: read in the wrong byte order the number becomes 0x04030201 and
        // fails a comparison.
        material.stored[0] = 0x01020304u;
        // A step in c adds 0.1, a step in k or m adds 0.01: c 2, k 3 in material 1 gives 0.34.
        for (int32_t c = 0; c < 4; ++c) {
            for (int32_t k = 0; k < 4; ++k)
                material.colours[c][k] = 0.1f * static_cast<float>(c + 1) + 0.01f * static_cast<float>(k + m);
        }
        for (int32_t v = 0; v < 6; ++v)
            material.values[v] = static_cast<float>(v + 1) * 0.5f;
        material.texture6 = "six";
        model.materials.push_back(material);
    }
    model.branches.push_back(FixtureMeshLevel(o, o.branchVertices, 0.0f, 0, true, false));
    model.fronds.push_back(FixtureMeshLevel(o, 3, 100.0f, 1, false, true));
    model.leafMeshes.push_back(FixtureMeshLevel(o, 3, 200.0f, 0, false, false));
    model.cards.push_back(FixtureCards(o));
    model.billboardMaterial = 1;
    model.billboardWidth = 4.0f;
    model.billboardBottom = 0.5f;
    model.billboardTop = 8.0f;
    model.billboardImages = 2;
    model.horizontalBillboard = true;
    model.billboardUnused = 77;
    const float coords[8] = {0.0f, 0.25f, 0.5f, 0.25f, 0.5f, 0.75f, 0.0f, 0.75f};
    for (int32_t i = 0; i < 8; ++i)
        model.horizontalCoords[i] = coords[i];
    // Each element equals its own index, which exposes a dropped or swapped one.
    for (int32_t i = 0; i < 12; ++i)
        model.horizontalCorners[i] = static_cast<float>(i);
    // Four numbers for each of the two billboardImages; both have to change together.
    model.billboardRects = {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.25f, 0.125f, 0.25f};
    return model;
}

std::vector<uint8_t> TreeFixtureFile(const TreeFixtureOptions& options)
{
    return WriteTreeFile(TreeFixtureModel(options));
}

namespace {

// Wind bytes: a factor f is coded as 127 (f + 1), a weight w as the factor
// w / 10.
uint8_t WindByte(float factor) { return static_cast<uint8_t>(127.0f * (factor + 1.0f) + 0.5f); }

// An upright quad of the kinds model at centre x, its fronds' second
// coordinates when fronds.
TreeFileMeshLevel KindsQuad(float x, int32_t material, bool fronds)
{
    TreeFileMeshLevel level;
    level.vertexCount = 4;
    level.windScale = 1.0f;
    for (int32_t v = 0; v < 4; ++v) {
        // Bit 0 of v picks the side and v < 2 the ground, so the order is bottom low x, bottom
        // high x, then the same at the top. Centre -3 gives x -3.8 and -2.2.
        const float side = v % 2 == 0 ? -0.8f : 0.8f;
        const float height = v < 2 ? 0.0f : 4.0f;
        level.positions.insert(level.positions.end(), {x + side, height, 0.0f});
        level.lodPositions.insert(level.lodPositions.end(), {x + side / 4.0f, height, 0.0f});
        level.normals.insert(level.normals.end(), {127, 127, 0});
        level.tangents.insert(level.tangents.end(), {255, 127, 127});
        level.binormals.insert(level.binormals.end(), {127, 255, 127});
        level.diffuse.insert(level.diffuse.end(), {v % 2 == 0 ? 0.0f : 1.0f, v < 2 ? 1.0f : 0.0f});
        level.ambientOcclusion.push_back(255);
        // The fourth byte differs per vertex (0, 64, 128, 192). The last is the weight: height 4
        // gives 127 * 1.4 + 0.5 = 178.3, cut to 178, and height 0 gives 127.
        level.wind.insert(level.wind.end(),
                          {255, 127, 127, static_cast<uint8_t>(64 * v), WindByte(height / 10.0f)});
        if (fronds)
            level.secondCoords.insert(level.secondCoords.end(), {0.0f, 0.0f});
    }
    // Both windings: the branch pass culls one of them.
    level.indices = {0, 2, 1, 1, 2, 3, 0, 1, 2, 1, 3, 2};
    // 12 is the length of the index list above: two triangles in both windings.
    level.groups.push_back({material, 0, 12});
    return level;
}

} // namespace

TreeFileModel TreeKindsModel(const std::string& barkTexture, const std::string& leafTexture)
{
    TreeFileModel model;
    // Fixed numbers around the geometry below, which reaches from x -3.8 to the cards at 3; moving
    // or enlarging a kind means adjusting them.
    const float extents[6] = {-4, 0, -1, 4, 5, 1};
    for (int32_t i = 0; i < 6; ++i)
        model.extents[i] = extents[i];
    const float oscillators[16] = {0.01f, 0.03f, 1.0f, 2.0f, 0.005f, 0.015f, 1.5f, 3.0f,
                                   0.02f, 0.04f, 3.0f, 6.0f, 0.02f, 0.04f, 4.0f, 8.0f};
    // The sixteen values land in slots 5 to 20; the other parameters keep their defaults.
    for (int32_t i = 0; i < 16; ++i)
        model.windParameters[5 + i] = oscillators[i];
    TreeFileMaterial bark, leaves;
    bark.textures[0] = barkTexture;
    leaves.textures[0] = leafTexture;
    model.materials = {bark, leaves};
    model.branches = {KindsQuad(-3.0f, 0, false)};
    model.fronds = {KindsQuad(-1.0f, 1, true)};
    model.leafMeshes = {KindsQuad(1.0f, 0, false)};
    TreeFileCardLevel cards;
    for (int32_t card = 0; card < 4; ++card) {
        // Heights 0.8, 1.7, 2.6 and 3.5: the step of 0.9 is less than the size of 1.2, so
        // neighbouring cards overlap by 0.3.
        const float height = 0.8f + 0.9f * static_cast<float>(card);
        cards.positions.insert(cards.positions.end(), {3.0f, height, 0.0f});
        cards.sizes.insert(cards.sizes.end(), {1.2f, 1.2f});
        cards.secondValues.insert(cards.secondValues.end(), {0.25f, 0.25f});
        cards.pivots.insert(cards.pivots.end(), {0.5f, 0.5f});
        for (int32_t corner = 0; corner < 4; ++corner) {
            cards.cornerNormals.insert(cards.cornerNormals.end(), {127, 127, 0});
            cards.cornerTangents.insert(cards.cornerTangents.end(), {255, 127, 127});
            cards.cornerBinormals.insert(cards.cornerBinormals.end(), {127, 255, 127});
            cards.cornerValues.push_back(0.0f);
        }
        cards.cornerCoords.insert(cards.cornerCoords.end(), {1, 0, 0, 0, 0, 1, 1, 1});
        cards.ambientOcclusion.push_back(255);
        cards.wind.insert(cards.wind.end(), {127, 255, 127, static_cast<uint8_t>(60 * card),
                                             WindByte(height / 10.0f)});
    }
    cards.groups.push_back({1, 0, 4});
    model.cards = {cards};
    return model;
}
