/*
 * Flattens a tree's levels of detail into one vertex buffer per geometry kind, plus a table that
 * says where each level and material starts. Both builders first find the highest material number
 * to size the table, then append the drawable levels in order and record each group's range
 * shifted by what came before. Meshes keep their indices, rebased onto the shared buffer, while
 * leaf cards are expanded to six unindexed vertices each. The order of the writer calls is the
 * vertex layout, so it must agree with the FVF and stride of the kind.
 */
#include "terrain/trees/tree_vertex_builder.h"

#include "core/math/angles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Directions: b / 127.5 - 1; factors: b / 127 - 1.
float Direction(uint8_t b) { return static_cast<float>(b) / 127.5f - 1.0f; }
// 0 gives -1, 127 gives 0 and 254 gives 1; 255 lands slightly above 1.
float Factor(uint8_t b) { return static_cast<float>(b) / 127.0f - 1.0f; }
constexpr float kFeet = 3.28084f;

// Neutral frames for levels without them.
const float kNeutralNormal[3] = {0.0f, 1.0f, 0.0f};
const float kNeutralTangent[3] = {1.0f, 0.0f, 0.0f};
const float kNeutralBinormal[3] = {0.0f, 0.0f, 1.0f};

// Appends floats to a byte vector it does not own, which must outlive the writer. Nothing is
// padded or aligned.
class VertexWriter {
public:
    explicit VertexWriter(std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    void F(float v)
    {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        std::memcpy(m_bytes.data() + at, &v, 4);
    }
    void F3(const float* v)
    {
        F(v[0]);
        F(v[1]);
        F(v[2]);
    }
    // The direction at offset of the array, or the neutral one without it.
    void Dir(const uint8_t* array, int64_t offset, const float* neutral)
    {
        if (array == nullptr) {
            F3(neutral);
            return;
        }
        F(Direction(array[offset]));
        F(Direction(array[offset + 1]));
        F(Direction(array[offset + 2]));
    }

private:
    std::vector<uint8_t>& m_bytes;
};

// Writes 25 floats, or 27 for fronds, whether or not the optional arrays exist: each missing array
// is replaced by a default, so the vertex size stays constant within a kind.
void WriteMeshVertex(VertexWriter& w, const TreeMeshLevel& level, int32_t i, bool fronds)
{
    const float zero2[2] = {0.0f, 0.0f};
    const float* position = level.positions + 3 * i;
    // Without a second position the vertex's own is used, so blending between the two does not
    // move it.
    const float* lod = level.lodPositions != nullptr ? level.lodPositions + 3 * i : position;
    const float* diffuse = level.diffuseCoords != nullptr ? level.diffuseCoords + 2 * i : zero2;
    const float* detail = level.detailCoords != nullptr ? level.detailCoords + 2 * i : zero2;
    const float ao = level.ambientOcclusion != nullptr ? Factor(level.ambientOcclusion[i]) : 1.0f;
    const uint8_t* wind = level.windData != nullptr ? level.windData + 5 * i : nullptr;
    // The fifth wind byte is the weight: 127 gives 0 and 254 gives 10.
    const float weight = wind != nullptr ? Factor(wind[4]) * 10.0f : 1.0f;

    w.F3(position);
    w.F(diffuse[0]);
    w.Dir(level.normals, 3 * i, kNeutralNormal);
    w.Dir(level.binormals, 3 * i, kNeutralBinormal);
    w.F(diffuse[1]);
    w.Dir(level.tangents, 3 * i, kNeutralTangent);
    w.F(detail[0]);
    if (fronds) {
        const float* second = level.secondCoords != nullptr ? level.secondCoords + 2 * i : zero2;
        w.F(second[0]);
        w.F(second[1]);
    }
    w.F(ao);
    w.F(weight);
    w.F3(lod);
    w.F(detail[1]);
    if (wind != nullptr) {
        w.F(Factor(wind[0]) * level.windScale);
        w.F(Factor(wind[1]) * level.windScale);
        w.F(Factor(wind[2]) * level.windScale);
        // The fourth wind byte becomes an angle, from -pi at 0 to pi at 254.
        w.F(Factor(wind[3]) * Pi);
    } else {
        w.F(0.0f);
        w.F(0.0f);
        w.F(0.0f);
        w.F(0.0f);
    }
}

// Entries lie level by level with materialSlots per row, the layout that At and both builders
// index.
void SizeTable(TreeDrawTable& table, int32_t levelCount, int32_t materialSlots)
{
    table.levelCount = levelCount;
    table.materialSlots = materialSlots;
    table.materialsUsed.clear();
    table.entries.assign(static_cast<size_t>(levelCount) * static_cast<size_t>(materialSlots), TreeDrawEntry());
}

// Keeps each material once, in order of first use.
void UseMaterial(TreeDrawTable& table, int32_t material)
{
    if (std::find(table.materialsUsed.begin(), table.materialsUsed.end(), material) == table.materialsUsed.end())
        table.materialsUsed.push_back(material);
}

} // namespace

uint32_t TreeKindFvf(TreeGeometryKind kind)
{
    // Leaf meshes share the branch layout; TreeKindStride must make the same choice.
    return kind == TreeFronds ? TreeFrondFvf : (kind == TreeLeafCards ? TreeLeafCardFvf : TreeBranchFvf);
}

uint32_t TreeKindStride(TreeGeometryKind kind)
{
    return kind == TreeFronds ? TreeFrondStride : (kind == TreeLeafCards ? TreeLeafCardStride : TreeBranchStride);
}

TreeDrawEntry TreeDrawTable::At(int32_t level, int32_t material) const
{
    // Out-of-range requests get a default entry, so callers may ask for a level or material the
    // kind does not have.
    if (level < 0 || level >= levelCount || material < 0 || material >= materialSlots)
        return TreeDrawEntry();
    return entries[static_cast<size_t>(level) * static_cast<size_t>(materialSlots) + static_cast<size_t>(material)];
}

bool TreeMeshLevelDrawable(const TreeMeshLevel& level)
{
    return level.vertexCount > 0 && level.positions != nullptr && level.groupCount > 0 && level.groups != nullptr &&
           (level.indices16 != nullptr || level.indices32 != nullptr);
}

void BuildTreeMeshData(const TreeMeshLevel* levels, int32_t levelCount, TreeGeometryKind kind, TreeKindData& out)
{
    out = TreeKindData();
    if (levels == nullptr || levelCount <= 0)
        return;
    int32_t slots = 0;
    int64_t total = 0;
    for (int32_t l = 0; l < levelCount; ++l) {
        // Slots are counted by the highest material number, not by how many are used: materials 2
        // and 7 need 8 slots. The number indexes the table directly and must not be negative.
        for (int32_t g = 0; g < levels[l].groupCount && levels[l].groups != nullptr; ++g)
            slots = std::max(slots, levels[l].groups[g].material + 1);
        if (TreeMeshLevelDrawable(levels[l]))
            total += levels[l].vertexCount;
    }
    SizeTable(out.table, levelCount, slots);
    const bool fronds = kind == TreeFronds;
    out.vertices.reserve(static_cast<size_t>(total) * TreeKindStride(kind));
    VertexWriter w(out.vertices);
    for (int32_t l = 0; l < levelCount; ++l) {
        const TreeMeshLevel& level = levels[l];
        // A skipped level keeps its row of default entries, so level numbers still match those of
        // the geometry.
        if (!TreeMeshLevelDrawable(level))
            continue;
        // Both offsets must be read before this level is appended. After a level of 100 vertices
        // and 300 indices, a group with first 30 starts at 330, and its vertex index 5 becomes
        // 105.
        const uint32_t base = static_cast<uint32_t>(out.vertexCount);
        const int32_t before = static_cast<int32_t>(out.indices.size());
        for (int32_t g = 0; g < level.groupCount; ++g) {
            const TreeIndexGroup& group = level.groups[g];
            out.table.entries[static_cast<size_t>(l) * slots + group.material] = {group.material,
                                                                                 before + group.first, group.count};
            UseMaterial(out.table, group.material);
        }
        // The level's indices once, in order, so that every group's start
        // is its first index after those of the levels before.
        for (int32_t i = 0; i < level.indexCount; ++i)
            out.indices.push_back(base + (level.indices16 != nullptr ? level.indices16[i] : level.indices32[i]));
        for (int32_t v = 0; v < level.vertexCount; ++v)
            WriteMeshVertex(w, level, v, fronds);
        out.vertexCount += level.vertexCount;
    }
}

// Builds the card vertices without an index list, so the table's starts and counts are in vertices
// here, not in indices.
void BuildTreeLeafCardData(const std::vector<TreeLeafCardLevel>& levels, bool yUp, TreeKindData& out)
{
    out = TreeKindData();
    if (levels.empty())
        return;
    int32_t slots = 0;
    for (const TreeLeafCardLevel& level : levels) {
        for (int32_t g = 0; g < level.groupCount && level.groups != nullptr; ++g)
            slots = std::max(slots, level.groups[g].material + 1);
    }
    SizeTable(out.table, static_cast<int32_t>(levels.size()), slots);
    static const float kCorners[4][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int32_t kOrder[6] = {0, 1, 2, 0, 2, 3};
    VertexWriter w(out.vertices);
    for (size_t l = 0; l < levels.size(); ++l) {
        const TreeLeafCardLevel& level = levels[l];
        // A group with cards makes the level drawable.
        bool anyCards = false;
        for (int32_t g = 0; g < level.groupCount && level.groups != nullptr; ++g)
            anyCards = anyCards || level.groups[g].count > 0;
        if (level.positions == nullptr || !anyCards)
            continue;
        const int32_t before = out.vertexCount;
        for (int32_t g = 0; g < level.groupCount; ++g) {
            const TreeIndexGroup& group = level.groups[g];
            // Six vertices per card: with 60 vertices before, a group of 10 cards from card 4
            // starts at 84 and spans 60.
            out.table.entries[l * static_cast<size_t>(slots) + static_cast<size_t>(group.material)] = {
                group.material, before + 6 * group.first, 6 * group.count};
            UseMaterial(out.table, group.material);
        }
        const float one2[2] = {1.0f, 1.0f};
        const float half2[2] = {0.5f, 0.5f};
        const float zero2[2] = {0.0f, 0.0f};
        for (int32_t card = 0; card < level.cardCount; ++card) {
            const float* position = level.positions + 3 * card;
            const float* size = level.sizes != nullptr ? level.sizes + 2 * card : zero2;
            const float* second = level.secondValues != nullptr ? level.secondValues + 2 * card : one2;
            const float* pivot = level.pivots != nullptr ? level.pivots + 2 * card : half2;
            const float ao = level.ambientOcclusion != nullptr ? Factor(level.ambientOcclusion[card]) : 1.0f;
            const uint8_t* wind = level.windData != nullptr ? level.windData + 5 * card : nullptr;
            // Distance from the pivot to the farthest corner, the same for all six vertices. A 3 x
            // 4 card with pivot (0, 0) has offsets of 1.5 and 2, so 2.5.
            float radius = 0.0f;
            for (const auto& corner : kCorners) {
                const float x = (corner[0] - pivot[0]) * size[0], y = (corner[1] - pivot[1]) * size[1];
                radius = std::max(radius, std::sqrt(x * x + y * y));
            }
            for (int32_t k : kOrder) {
                // Corner arrays hold four entries per card, so vertices that repeat a corner read
                // the same data: card 2, corner 3 is entry 11.
                const int64_t c = 4 * static_cast<int64_t>(card) + k;
                const float* coords = level.cornerCoords != nullptr ? level.cornerCoords + 2 * c : zero2;
                const float offsetX = (kCorners[k][0] - pivot[0]) * size[0];
                const float offsetY = (kCorners[k][1] - pivot[1]) * size[1];
                w.F3(position);
                w.Dir(level.cornerNormals, 3 * c, kNeutralNormal);
                w.F(coords[0]);
                w.F(coords[1]);
                w.F(second[0] * kFeet);
                w.F(second[1] * kFeet);
                // The two offsets change places with the up axis; the layout itself stays the
                // same.
                w.F(yUp ? offsetY : offsetX);
                w.F(yUp ? offsetX : offsetY);
                w.F(radius);
                w.F(level.cornerValues != nullptr ? level.cornerValues[c] * 0.01f : 0.0f);
                w.Dir(level.cornerBinormals, 3 * c, kNeutralBinormal);
                w.F(ao);
                w.Dir(level.cornerTangents, 3 * c, kNeutralTangent);
                // Five floats are written in either branch, which keeps the card vertex at 26
                // floats.
                if (wind != nullptr) {
                    w.F(Factor(wind[4]) * 10.0f);
                    w.F(Factor(wind[0]) * level.windScale);
                    w.F(Factor(wind[1]) * level.windScale);
                    w.F(Factor(wind[2]) * level.windScale);
                    w.F(Factor(wind[3]) * Pi);
                } else {
                    for (int32_t i = 0; i < 5; ++i)
                        w.F(1.0f);
                }
            }
        }
        // Counts every card of the level, not only those in groups, because the loop above wrote
        // them all; the next level's starts depend on it.
        out.vertexCount += 6 * level.cardCount;
    }
}
