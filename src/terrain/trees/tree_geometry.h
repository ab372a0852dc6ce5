// What a tree file becomes in memory: the materials, the levels of detail of
// the four geometry kinds (branches, fronds, leaf meshes, leaf cards) and the
// billboard description. The arrays are not copied: they point into the
// model's own copy of the file, which the reader converted in place.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace Arbor {

// A length and a zero-terminated text of at most N characters.
template <int32_t N>
class CBasicFixedString {
public:
    CBasicFixedString() { m_text[0] = '\0'; }
    // Cuts at N characters.
    void Assign(const char* text)
    {
        int32_t n = 0;
        while (text != nullptr && n < N && text[n] != '\0') {
            m_text[n] = text[n];
            ++n;
        }
        m_text[n] = '\0';
        m_length = n;
    }
    const char* c_str() const { return m_text; }
    int32_t Length() const { return m_length; }
    bool Empty() const { return m_length == 0; }

private:
    int32_t m_length = 0;
    char m_text[N + 1];
};

} // namespace Arbor

// Three consecutive elements of the file's int32 array:
// material, first index (or first card), count of indices (or of cards).
struct TreeIndexGroup {
    int32_t material;
    int32_t first;
    int32_t count;
};
static_assert(sizeof(TreeIndexGroup) == 12, "an index group is three int32");

// Packed directions are three bytes b, each standing for b / 255 x 2 - 1.
struct TreeMeshLevel {
    int32_t groupCount = 0;
    TreeIndexGroup* groups = nullptr;     // empty table when V < 1
    uint16_t* indices16 = nullptr;        // V < 65536
    uint32_t* indices32 = nullptr;        // V >= 65536
    int32_t indexCount = 0;               // the groups' counts added up
    int32_t vertexCount = 0;
    float* positions = nullptr;           // 3 per vertex
    float* lodPositions = nullptr;        // 3 per vertex
    uint8_t* normals = nullptr;           // 3 per vertex
    uint8_t* tangents = nullptr;          // 3 per vertex; tangent-frame files only
    uint8_t* binormals = nullptr;         // 3 per vertex; tangent-frame files only
    float* diffuseCoords = nullptr;       // 2 per vertex
    float* detailCoords = nullptr;        // 2 per vertex; levels with the detail flag
    uint8_t* ambientOcclusion = nullptr;  // 1 per vertex
    float windScale = 1.0f;
    uint8_t* windData = nullptr;          // 5 per vertex; wind files only
    float* secondCoords = nullptr;        // 2 per vertex; fronds of wind files
};

// A leaf card is a quad with four corners.
struct TreeLeafCardLevel {
    int32_t groupCount = 0;
    TreeIndexGroup* groups = nullptr;     // {material, first card, card count}
    int32_t cardCount = 0;                // the groups' card counts added up
    float* positions = nullptr;           // 3 per card
    float* sizes = nullptr;               // 2 per card
    float* secondValues = nullptr;        // 2 per card
    float* pivots = nullptr;              // 2 per card
    uint8_t* cornerNormals = nullptr;     // 4 x 3 per card
    uint8_t* cornerTangents = nullptr;    // 4 x 3 per card; tangent-frame files only
    uint8_t* cornerBinormals = nullptr;   // 4 x 3 per card; tangent-frame files only
    float* cornerCoords = nullptr;        // 4 x 2 per card
    uint8_t* ambientOcclusion = nullptr;  // 1 per card
    float windScale = 1.0f;
    uint8_t* windData = nullptr;          // 5 per card; wind files only
    float* cornerValues = nullptr;        // 4 per card
};

struct TreeMaterial {
    float colours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    float values[6] = {30.0f, 1.0f, 1.7f, 0.0f, 0.0f, 0.0f};
    // Name 1 is the diffuse texture; the others are kept, not used.
    Arbor::CBasicFixedString<256> textureNames[5];
    // Taken as stored, whatever the byte order; not used.
    uint32_t storedValues[4] = {0, 0, 0, 0x3f800000u};
    Arbor::CBasicFixedString<256> textureName6;
};

struct TreeCollisionObject {
    char name[256] = {};
    float first[3] = {0, 0, 0};
    float second[3] = {0, 0, 0};
    float radius = -1.0f;
};

// Geometry kinds in the order of the discrete levels.
enum TreeGeometryKind { TreeBranches = 0, TreeFronds = 1, TreeLeafCards = 2, TreeLeafMeshes = 3 };

struct TreeGeometry {
    std::vector<TreeMaterial> materials;
    // Branches, fronds and leaf meshes, in one allocation (meshLevels).
    int32_t branchLevelCount = 0;
    TreeMeshLevel* branchLevels = nullptr;
    int32_t frondLevelCount = 0;
    TreeMeshLevel* frondLevels = nullptr;
    int32_t leafMeshLevelCount = 0;
    TreeMeshLevel* leafMeshLevels = nullptr;
    std::vector<TreeLeafCardLevel> leafCardLevels;

    int32_t billboardMaterial = 0;
    int32_t billboardImageCount = 0;
    float billboardWidth = -1.0f;
    float billboardBottom = -1.0f;
    float billboardTop = -1.0f;
    // u, v, u extent, v extent of each image.
    float* billboardRects = nullptr;
    bool horizontalBillboard = false;
    int32_t billboardUnused = 0;
    float horizontalCorners[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float horizontalCoords[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // u of corner 1, v of corner 2, u1 - u0, v2 - v1 (after any flip).
    float horizontalDerived[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    std::vector<TreeMeshLevel> meshLevels;

    int32_t MaterialCount() const { return static_cast<int32_t>(materials.size()); }
    int32_t LeafCardLevelCount() const { return static_cast<int32_t>(leafCardLevels.size()); }
    // The level array and count of branches, fronds or leaf meshes.
    TreeMeshLevel* MeshLevels(TreeGeometryKind kind, int32_t& count) const;
    // Every level count in discrete-level order.
    int32_t LevelCount(TreeGeometryKind kind) const;
    // Back to nothing read.
    void Clear() { *this = TreeGeometry(); }
};

inline TreeMeshLevel* TreeGeometry::MeshLevels(TreeGeometryKind kind, int32_t& count) const
{
    switch (kind) {
    case TreeBranches:
        count = branchLevelCount;
        return branchLevels;
    case TreeFronds:
        count = frondLevelCount;
        return frondLevels;
    case TreeLeafMeshes:
        count = leafMeshLevelCount;
        return leafMeshLevels;
    default:
        count = 0;
        return nullptr;
    }
}

inline int32_t TreeGeometry::LevelCount(TreeGeometryKind kind) const
{
    if (kind == TreeLeafCards)
        return LeafCardLevelCount();
    int32_t count = 0;
    MeshLevels(kind, count);
    return count;
}
