// Tree model fixtures on the tree-file writer: a small model with one level
// of each geometry kind whose every value is known, in the variants the
// reader distinguishes.
#pragma once

#include "formats/tree_file_writer.h"

#include <cstdint>
#include <vector>

struct TreeFixtureOptions {
    bool wind = true;
    bool tangentFrames = true;
    bool bigEndian = false;
    int32_t coordinateSystem = 3;
    int32_t textureOrientation = 1;
    int32_t materials = 2;
    // The branch level's vertex count (a fan of triangles over them).
    int32_t branchVertices = 4;
};

// Branches: one level of branchVertices vertices (detail coordinates on),
// triangles (0, i, i + 1), material 0. Fronds: one level of 3 vertices,
// material 1. Leaf meshes: one level of 3 vertices, material 0. Leaf cards:
// one level of 2 cards, material 1. A billboard of 2 images, material 1.
// Vertex i of a level has position (i + base, 2 i + 0.5, -i) with base 0,
// 100 and 200 for branches, fronds and leaf meshes; the other values are
// spelled out in the source.
TreeFileModel TreeFixtureModel(const TreeFixtureOptions& options = TreeFixtureOptions());
std::vector<uint8_t> TreeFixtureFile(const TreeFixtureOptions& options = TreeFixtureOptions());
