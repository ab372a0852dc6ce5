// The geometry of a ground decal apart from the world and the device: the
// grid lines a square is cut along, the distance fade, the clip of a
// triangle to the unit square in (u, v), and the runs the vertex list is
// drawn in.
#pragma once

#include "environment/decals/decal_vertex.h"

#include <cstdint>
#include <vector>

// Lines across [minimum, maximum] on one axis: the two ends and every whole
// cell border between them (cell size 1), ceil(maximum) - floor(minimum) + 1
// lines, none repeated.
void DecalGridLines(float minimum, float maximum, float cellSize, std::vector<float>& lines);

// 1 up to fadeStart, 0 at fadeEnd and beyond, linear between.
float DecalFade(float distance, float fadeStart, float fadeEnd);

// Clips a polygon in the (u, v) plane against the square (0, 0), (1, 0),
// (1, 1), (0, 1), one edge after the other (Sutherland-Hodgman). New
// vertices interpolate position and (u, w, v) and take the alpha of the
// second vertex of the crossing edge. polygon receives the result (empty
// when nothing is left); scratch is reused between edges.
void ClipDecalPolygon(std::vector<DecalVertex>& polygon, std::vector<DecalVertex>& scratch);

// The runs a list of count vertices is drawn in: first vertex and length,
// at most DecalBatchVertices each.
struct DecalBatch {
    int32_t first;
    int32_t count;
};
std::vector<DecalBatch> DecalBatches(int32_t count);
