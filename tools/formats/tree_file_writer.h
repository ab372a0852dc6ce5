// Writer of tree model files (".srt", "SRT 05.0.1"): the eleven sections in
// order, little- or big-endian, with the data block's five arrays laid out in
// the order the client's reader takes them (per kind and level). It writes
// what the model holds as it stands, so damaged files are made by giving it
// inconsistent levels. Used by the tests and the sample world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TreeFileGroup {
    int32_t material = 0;
    int32_t first = 0;
    int32_t count = 0; // indices, or cards
};

// One level of branches, fronds or leaf meshes. Directions are packed bytes
// (b / 255 x 2 - 1 per component).
struct TreeFileMeshLevel {
    int32_t vertexCount = 0;
    bool detail = false;
    float windScale = 1.0f;
    std::vector<TreeFileGroup> groups;
    std::vector<float> positions;      // 3 per vertex
    std::vector<float> lodPositions;   // 3 per vertex
    std::vector<uint8_t> normals;      // 3 per vertex
    std::vector<uint8_t> tangents;     // 3 per vertex, written with tangent frames
    std::vector<uint8_t> binormals;    // 3 per vertex, written with tangent frames
    std::vector<float> diffuse;        // 2 per vertex
    std::vector<float> detailCoords;   // 2 per vertex, written with the detail flag
    std::vector<uint8_t> ambientOcclusion; // 1 per vertex
    std::vector<uint8_t> wind;         // 5 per vertex, written with wind
    std::vector<float> secondCoords;   // 2 per vertex, fronds with wind
    std::vector<uint32_t> indices;     // 16-bit below 65536 vertices, else 32-bit
};

struct TreeFileCardLevel {
    float windScale = 1.0f;
    std::vector<TreeFileGroup> groups; // {material, first card, card count}
    std::vector<float> positions;      // 3 per card
    std::vector<float> sizes;          // 2 per card
    std::vector<float> secondValues;   // 2 per card: the size factor at the level's end, twice
    std::vector<float> pivots;         // 2 per card
    std::vector<uint8_t> cornerNormals;   // 12 per card
    std::vector<uint8_t> cornerTangents;  // 12 per card, written with tangent frames
    std::vector<uint8_t> cornerBinormals; // 12 per card, written with tangent frames
    std::vector<float> cornerCoords;   // 8 per card
    std::vector<uint8_t> ambientOcclusion; // 1 per card
    std::vector<uint8_t> wind;         // 5 per card, written with wind
    std::vector<float> cornerValues;   // 4 per card
};

struct TreeFileMaterial {
    std::string textures[5]; // texture 1 is the diffuse texture
    uint32_t stored[4] = {0, 0, 0, 0x3f800000u};
    float colours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}};
    float values[6] = {30.0f, 1.0f, 1.7f, 0.0f, 0.0f, 0.0f};
    std::string texture6;
};

struct TreeFileCollision {
    float first[3] = {0, 0, 0};
    float second[3] = {0, 0, 0};
    float radius = 0.0f;
    std::string name;
};

struct TreeFileModel {
    std::string header = "SRT 05.0.1";
    bool bigEndian = false;
    int32_t coordinateSystem = 3;
    int32_t textureOrientation = 1;
    bool wind = true;
    bool tangentFrames = true;
    float extents[6] = {-1, 0, -1, 1, 2, 1};
    float lod[4] = {300.0f, 1200.0f, 1300.0f, 1500.0f};
    std::vector<TreeFileCollision> collisions;
    // The 38 wind values, in the file's order (written with wind).
    float windParameters[38];
    std::vector<TreeFileMaterial> materials;
    std::vector<TreeFileMeshLevel> branches;
    std::vector<TreeFileMeshLevel> fronds;
    std::vector<TreeFileMeshLevel> leafMeshes;
    std::vector<TreeFileCardLevel> cards;
    int32_t billboardMaterial = 0;
    float billboardWidth = 0.0f;
    float billboardBottom = 0.0f;
    float billboardTop = 0.0f;
    int32_t billboardImages = 0;
    bool horizontalBillboard = false;
    int32_t billboardUnused = 0;
    float horizontalCoords[8] = {};
    float horizontalCorners[12] = {};
    std::vector<float> billboardRects; // 4 per image
    // Written instead of the data block's five element counts when not
    // empty (the arrays themselves stay as the levels make them).
    std::vector<int32_t> dataCounts;

    TreeFileModel();
};

std::vector<uint8_t> WriteTreeFile(const TreeFileModel& model);

// A simple tree: a six-sided trunk of branches (levels of detail with fewer
// rings), a crown of leaf cards in two levels (the second keeps every other
// card of the first, larger; the first's cards fade towards it), and a
// billboard of one image; materials 0 (bark), 1 (leaves) and, with a
// billboard texture, 2 (the billboard's; else the leaves'). Its wind bends
// the tree more the higher up and flutters the leaves.
struct SimpleTreeShape {
    float trunkHeight = 6.0f;
    float trunkRadius = 0.4f;
    float crownHeight = 6.0f;   // the crown's centre above the base
    float crownRadius = 3.0f;
    int32_t cards = 24;
    float cardSize = 2.0f;
    bool conifer = false;       // cards on a cone instead of a ball
    std::string barkTexture = "bark.dds";
    std::string leafTexture = "leaves.dds";
    std::string billboardTexture;
};
TreeFileModel BuildSimpleTreeModel(const SimpleTreeShape& shape);
