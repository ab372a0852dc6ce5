// The sample world's trees: a model for every tree species of the game data
// (broad-leaved or conifer, of its own size), their bark, leaf and
// billboard textures in "Environment", and the places of a grove around
// the offline start that the tests set down as the server's tree messages.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"
#include "formats/tree_file_writer.h"

#include <cmath>

namespace {

struct SampleSpecies {
    const char* name;
    bool conifer;
    float trunkHeight, trunkRadius, crownHeight, crownRadius, cardSize;
    uint32_t leaf; // ARGB of the leaves
};

// In the game data's species order (ids 1 to 8).
const SampleSpecies kSpecies[] = {
    {"Aspen", false, 7.0f, 0.3f, 8.0f, 3.0f, 2.2f, 0xFF6FB83Au},
    {"DouglasFir", true, 5.0f, 0.5f, 9.0f, 4.0f, 2.4f, 0xFF1F5A2Au},
    {"JeffreyPine", true, 6.0f, 0.45f, 9.0f, 3.5f, 2.4f, 0xFF2E6B33u},
    {"SugarPine", true, 7.0f, 0.5f, 10.0f, 3.5f, 2.6f, 0xFF2A6331u},
    {"WeepingWillow", false, 4.0f, 0.4f, 6.0f, 4.0f, 2.8f, 0xFF8CB84Au},
    {"WesternJuniper", true, 2.5f, 0.35f, 4.5f, 2.5f, 1.8f, 0xFF3F6B46u},
    {"WesternRedCedar", true, 5.0f, 0.5f, 10.0f, 3.8f, 2.6f, 0xFF24572Fu},
    {"WhiteFir", true, 5.0f, 0.45f, 9.5f, 3.6f, 2.4f, 0xFF2B6A4Au},
};

uint32_t TreeHash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

uint32_t Shade(uint32_t argb, int32_t delta)
{
    auto channel = [&](int32_t shift) {
        const int32_t v = static_cast<int32_t>((argb >> shift) & 0xFFu) + delta;
        return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)) << shift;
    };
    return (argb & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

std::vector<uint8_t> BarkTexture()
{
    ImageFixture bark(32, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 32; ++x)
            bark.Set(x, y, Shade(0xFF5A3E26u, static_cast<int32_t>(TreeHash(x / 3, y) % 40) - 20));
    }
    return bark.Dds();
}

// Leaf clusters: round blobs of the colour on a see-through ground.
std::vector<uint8_t> LeafTexture(uint32_t colour)
{
    ImageFixture leaves(64, 64, 0x00000000u);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const float dx = (static_cast<float>(x) - 31.5f) / 32.0f, dy = (static_cast<float>(y) - 31.5f) / 32.0f;
            const bool inside = dx * dx + dy * dy < 0.85f && TreeHash(x / 4, y / 4) % 5 != 0;
            if (inside)
                leaves.Set(x, y, Shade(colour, static_cast<int32_t>(TreeHash(x, y) % 50) - 25));
        }
    }
    return leaves.Dds();
}

// The tree seen from the side: trunk and crown on a see-through ground,
// the whole billboard from bottom (last row) to top.
std::vector<uint8_t> BillboardTexture(const SampleSpecies& s)
{
    const uint32_t w = 64, h = 128;
    ImageFixture image(w, h, 0x00000000u);
    const float top = s.crownHeight + s.crownRadius, width = 2.0f * std::fmax(s.crownRadius, s.trunkRadius);
    for (uint32_t y = 0; y < h; ++y) {
        const float height = top * (1.0f - (static_cast<float>(y) + 0.5f) / h);
        for (uint32_t x = 0; x < w; ++x) {
            const float across = (static_cast<float>(x) + 0.5f) / w * width - width * 0.5f;
            float crown;
            if (s.conifer) {
                const float f = (height - (s.crownHeight - s.crownRadius)) / (2.0f * s.crownRadius);
                crown = f >= 0.0f && f <= 1.0f ? s.crownRadius * (1.0f - f) : -1.0f;
            } else {
                const float dy = (height - s.crownHeight) / (s.crownRadius * 0.9f);
                crown = dy * dy < 1.0f ? s.crownRadius * std::sqrt(1.0f - dy * dy) : -1.0f;
            }
            if (std::fabs(across) < crown)
                image.Set(x, y, Shade(s.leaf, static_cast<int32_t>(TreeHash(x / 2, y / 2) % 40) - 20));
            else if (height < s.trunkHeight && std::fabs(across) < s.trunkRadius)
                image.Set(x, y, 0xFF5A3E26u);
        }
    }
    return image.Dds();
}

} // namespace

std::vector<PackFixtureFile> SampleTreeFiles()
{
    std::vector<PackFixtureFile> files;
    files.push_back({"sample_bark.dds", BarkTexture()});
    for (const SampleSpecies& s : kSpecies) {
        SimpleTreeShape shape;
        shape.trunkHeight = s.trunkHeight;
        shape.trunkRadius = s.trunkRadius;
        shape.crownHeight = s.crownHeight;
        shape.crownRadius = s.crownRadius;
        shape.cardSize = s.cardSize;
        shape.cards = s.conifer ? 40 : 32;
        shape.conifer = s.conifer;
        shape.barkTexture = "sample_bark.dds";
        shape.leafTexture = std::string("sample_leaves_") + s.name + ".dds";
        shape.billboardTexture = std::string("sample_billboard_") + s.name + ".dds";
        files.push_back({std::string(s.name) + ".srt", WriteTreeFile(BuildSimpleTreeModel(shape))});
        files.push_back({shape.leafTexture, LeafTexture(s.leaf)});
        files.push_back({shape.billboardTexture, BillboardTexture(s)});
    }
    return files;
}

std::vector<SampleTree> SampleTrees()
{
    std::vector<SampleTree> trees;
    const int32_t startX = 52 * 512 + static_cast<int32_t>(SampleStartX);
    const int32_t startZ = 5 * 512 + static_cast<int32_t>(SampleStartZ);
    auto add = [&](int32_t worldX, int32_t worldZ, uint8_t species, float rotation, float scale) {
        if (SampleWaterTenths(worldX, worldZ) != SampleNoWater)
            return;
        SampleTree tree;
        tree.sector = (worldZ / 512) * 80 + worldX / 512;
        tree.cellX = static_cast<uint16_t>(worldX % 512);
        tree.cellZ = static_cast<uint16_t>(worldZ % 512);
        tree.species = species;
        tree.rotation = rotation;
        tree.scale = scale;
        trees.push_back(tree);
    };
    // A grove around the start, in two rings, and a row far to the east
    // that the view sees as billboards.
    for (int32_t k = 0; k < 24; ++k) {
        const float angle = 0.2617994f * static_cast<float>(k);
        const float radius = k % 2 == 0 ? 16.0f : 27.0f;
        add(startX + static_cast<int32_t>(std::lround(radius * std::cos(angle))),
            startZ + static_cast<int32_t>(std::lround(radius * std::sin(angle))), static_cast<uint8_t>(1 + k % 8),
            angle, 0.8f + 0.05f * static_cast<float>(k % 5));
    }
    for (int32_t k = 0; k < 6; ++k)
        add(startX + 380, startZ - 60 + 24 * k, static_cast<uint8_t>(2 + k % 3), 0.0f, 1.2f);
    return trees;
}
