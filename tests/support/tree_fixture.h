// Tree model fixtures on the tree-file writer: a small model with one level
// of each geometry kind whose every value is known, in the variants the
// reader distinguishes.
#pragma once

#include "formats/tree_file_writer.h"

#include <cstdint>
#include <string>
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

// A model to draw each geometry kind apart, every kind one level (so its
// fade is the level-of-detail value) with wind: four upright quads side by
// side, 1.6 wide and 4 high in file units, facing -z, in the order branches
// (centre x -3, material 0), fronds (-1, material 1), leaf meshes (1,
// material 0), and four leaf cards of size 1.2 stacked at x 3 (material 1).
// The quads' level-of-detail positions are a quarter as wide; the cards'
// size at the level's end (their second value) is a quarter. The wind
// weight rises from 0 at the ground to 4 at the top. Materials 0 and 1 take
// the textures named.
TreeFileModel TreeKindsModel(const std::string& barkTexture, const std::string& leafTexture);
