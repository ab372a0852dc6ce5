/*
 * Builds the tables of the 128-cell patch grid: vertex numbers, half-float vertices, index list
 * offsets and morph distances. The vertex map comes first, because grid positions, index lists and
 * morph values all find their vertices through it. Create then makes the device objects and copies
 * the finished vertices into the buffer. GetLodLevel later reads the morph distances to choose a
 * level.
 */
#include "terrain/patches/terrain_geometry.h"

#include "world/terrain/half_float.h"

#include <cmath>

namespace {

// True for the points this step adds to the grid of twice the step: with step 64, (64, 0) passes
// and (128, 0) does not.
bool OnStepGridOnly(int32_t x, int32_t z, int32_t step)
{
    return x % step == 0 && z % step == 0 && (x % (2 * step) != 0 || z % (2 * step) != 0);
}

}  // namespace

DXTerrain::~DXTerrain()
{
    Release();
}

bool DXTerrain::Create(IDirect3DDevice9* device)
{
    BuildTables();
    const bool made = CreateDeviceResources(device);
    UploadGridVertices();
    return made;
}

void DXTerrain::BuildTables()
{
    coarsestLevel = TerrainCoarsestLevel;
    patchSize = TerrainPatchCells;
    vertexCount = TerrainGridVertexCount;

    // Prefix numbering: vertex 0 at (0, 0), then each step's new points.
    vertexMap.assign(TerrainGridVertexCount, 0);
    uint16_t next = 1;
    // Step 128 numbers the other three corners 1 to 3 and step 64 adds 4 to 8, so level L uses
    // only numbers below (2^L + 1)^2. The last number, 16640, fits 16 bits.
    for (int32_t step = TerrainPatchCells; step >= 1; step /= 2)
        for (int32_t z = 0; z <= TerrainPatchCells; z += step)
            for (int32_t x = 0; x <= TerrainPatchCells; x += step)
                if (step == TerrainPatchCells ? (x != 0 || z != 0) : OnStepGridOnly(x, z, step))
                    vertexMap[static_cast<size_t>(z) * TerrainPatchSide + x] = next++;

    gridVertices.assign(TerrainGridVertexCount, TerrainGridVertex{});
    for (int32_t z = 0; z <= TerrainPatchCells; ++z)
        for (int32_t x = 0; x <= TerrainPatchCells; ++x) {
            TerrainGridVertex& v = gridVertices[VertexAt(x, z)];
            v.x = FloatToHalf(static_cast<float>(x));
            v.z = FloatToHalf(static_cast<float>(z));
        }

    TerrainIndexLists lists;
    AddQuadIndices(lists, 0, 0, 0, TerrainPatchCells);
    levelOffsets.clear();
    totalIndexCount = 0;
    // Only the sizes of the lists are kept: level L holds 6 x 4^L indices, so the offsets run 0,
    // 6, 30, 126 and the total is 131070.
    for (const std::vector<uint16_t>& list : lists) {
        levelOffsets.push_back(totalIndexCount);
        totalIndexCount += static_cast<int32_t>(list.size());
    }
    BuildMorphDistances(128.0f);
}

void DXTerrain::Release()
{
    ReleaseDeviceResources();
    vertexMap.clear();
    levelOffsets.clear();
    morphDistances.clear();
    gridVertices.clear();
}

void DXTerrain::AddQuadIndices(TerrainIndexLists& lists, int32_t level, int32_t x, int32_t z,
                               int32_t size) const
{
    if (static_cast<int32_t>(lists.size()) <= level)
        lists.resize(static_cast<size_t>(level) + 1);
    // This reference must not be used after the recursion below, which can resize the outer vector
    // and move the lists.
    std::vector<uint16_t>& list = lists[static_cast<size_t>(level)];
    const uint16_t a = VertexAt(x, z), b = VertexAt(x, z + size);
    const uint16_t c = VertexAt(x + size, z), d = VertexAt(x + size, z + size);
    list.insert(list.end(), {a, b, c, c, b, d});
    if (size < 2)
        return;
    const int32_t h = size / 2;
    // Finishing one quarter before the next keeps each square's indices contiguous in every deeper
    // list, which the render list's index ranges depend on.
    AddQuadIndices(lists, level + 1, x, z, h);
    AddQuadIndices(lists, level + 1, x + h, z, h);
    AddQuadIndices(lists, level + 1, x, z + h, h);
    AddQuadIndices(lists, level + 1, x + h, z + h, h);
}

void DXTerrain::BuildMorphDistances(float base)
{
    const float g = std::sqrt(2.0f) * 128.0f;
    morphDistances.assign(TerrainLevelCount, TerrainMorphDistance{10000.0f, 10001.0f});
    // Runs from fine to coarse because each start builds on the next finer end: level 7 gets 128
    // to 133, level 6 about 314 to 319. Levels 3 to 0 keep 10000 to 10001.
    for (int32_t level = TerrainLevelCount - 1; level > coarsestLevel; --level) {
        TerrainMorphDistance& m = morphDistances[static_cast<size_t>(level)];
        m.start = level == TerrainLevelCount - 1 ? base
                                                 : g + morphDistances[static_cast<size_t>(level) + 1].end;
        m.end = m.start + 5.0f;
    }
    if (gridVertices.size() != static_cast<size_t>(TerrainGridVertexCount))
        return;
    gridVertices[0].morphStart = FloatToHalf(10000.0f);
    gridVertices[0].morphRange = FloatToHalf(1.0f);
    for (int32_t level = 0; level < TerrainLevelCount; ++level) {
        const int32_t step = TerrainPatchCells >> level;
        const TerrainMorphDistance& m = morphDistances[static_cast<size_t>(level)];
        for (int32_t z = 0; z <= TerrainPatchCells; z += step)
            for (int32_t x = 0; x <= TerrainPatchCells; x += step) {
                // Points of a coarser grid already carry that level's distances and must keep
                // them.
                if (x % (2 * step) == 0 && z % (2 * step) == 0 && step != TerrainPatchCells)
                    continue;
                if (step == TerrainPatchCells && x == 0 && z == 0)
                    continue;
                TerrainGridVertex& v = gridVertices[VertexAt(x, z)];
                v.morphStart = FloatToHalf(m.start);
                v.morphRange = FloatToHalf(m.end - m.start);
            }
    }
}

int32_t DXTerrain::GetLodLevel(float distance) const
{
    // A distance of 200 fails level 7 (133) and returns 6; an empty table returns the coarsest
    // level.
    for (int32_t level = static_cast<int32_t>(morphDistances.size()) - 1; level >= 1; --level)
        if (distance < morphDistances[static_cast<size_t>(level)].end)
            return level;
    return coarsestLevel;
}
