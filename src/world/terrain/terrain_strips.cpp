#include "world/terrain/terrain_strips.h"

#include <cstddef>
#include <utility>

namespace {

struct Corner {
    int32_t x;
    int32_t z;
};

// Appends triangles to one strip, reusing the last two indices when the
// triangle shares them in the winding the strip's parity gives, else
// joining with a repeated last and a repeated first index.
class StripWriter {
public:
    explicit StripWriter(std::vector<uint16_t>& out_) : out(out_), begin(out_.size()) {}

    // a, b, c clockwise from above.
    void Add(Corner a, Corner b, Corner c)
    {
        if (Cross(a, b, c) > 0)
            std::swap(b, c);
        const uint16_t t[3] = {PatchVertex(a.x, a.z), PatchVertex(b.x, b.z), PatchVertex(c.x, c.z)};
        const size_t n = out.size() - begin;
        if (n == 0) {
            out.insert(out.end(), t, t + 3);
            return;
        }
        const uint16_t p = out[out.size() - 2];
        const uint16_t q = out.back();
        // The next triangle (p, q, new) sits at n - 2; an odd one is drawn
        // as (q, p, new).
        const bool odd = (n - 2) % 2 != 0;
        for (int r = 0; r < 3; ++r) {
            const uint16_t x = t[r], y = t[(r + 1) % 3], z = t[(r + 2) % 3];
            if ((!odd && p == x && q == y) || (odd && p == y && q == x)) {
                out.push_back(z);
                return;
            }
        }
        // The triangle starts at n + 2, with the parity of n.
        const uint16_t first = n % 2 == 0 ? t[0] : t[1];
        const uint16_t second = n % 2 == 0 ? t[1] : t[0];
        out.push_back(q);
        out.push_back(first);
        out.push_back(first);
        out.push_back(second);
        out.push_back(t[2]);
    }

private:
    static int32_t Cross(Corner a, Corner b, Corner c)
    {
        return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    }

    std::vector<uint16_t>& out;
    size_t begin;
};

class PatchStitch {
public:
    PatchStitch(int32_t step_, uint16_t mask_) : step(step_), mask(mask_) {}

    bool Dropped(int32_t x, int32_t z) const
    {
        const int32_t coarse = 2 * step;
        if (z == 0 && (mask & PatchEdgeZ0) && x % coarse != 0)
            return true;
        if (z == PatchCells && (mask & PatchEdgeZ128) && x % coarse != 0)
            return true;
        if (x == 0 && (mask & PatchEdgeX0) && z % coarse != 0)
            return true;
        if (x == PatchCells && (mask & PatchEdgeX128) && z % coarse != 0)
            return true;
        return false;
    }

    // The triangles of cell (x0, z0): two when all four corners are kept,
    // the three kept corners when one is dropped, none at a corner of the
    // patch where two are.
    void Cell(StripWriter& strip, int32_t x0, int32_t z0) const
    {
        const int32_t x1 = x0 + step, z1 = z0 + step;
        const Corner corners[4] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
        Corner kept[4];
        int count = 0;
        for (const Corner& c : corners) {
            if (!Dropped(c.x, c.z))
                kept[count++] = c;
        }
        if (count == 4) {
            strip.Add({x0, z0}, {x0, z1}, {x1, z0});
            strip.Add({x1, z0}, {x0, z1}, {x1, z1});
        } else if (count == 3) {
            strip.Add(kept[0], kept[1], kept[2]);
        }
    }

    // The triangle over a dropped edge vertex (x, z): its two kept
    // neighbours along the edge and the inner vertex opposite it.
    void Fill(StripWriter& strip, int32_t x, int32_t z) const
    {
        if (z == 0 || z == PatchCells) {
            const int32_t inner = z == 0 ? step : PatchCells - step;
            strip.Add({x - step, z}, {x, inner}, {x + step, z});
        } else {
            const int32_t inner = x == 0 ? step : PatchCells - step;
            strip.Add({x, z - step}, {inner, z}, {x, z + step});
        }
    }

private:
    int32_t step;
    uint16_t mask;
};

}  // namespace

void BuildPatchStrip(int32_t step, uint16_t mask, std::vector<uint16_t>& indices)
{
    const PatchStitch stitch(step, mask);
    StripWriter strip(indices);
    for (int32_t z0 = 0; z0 < PatchCells; z0 += step) {
        const int32_t z1 = z0 + step;
        // A dropped vertex of x = 0 whose pair of cells begins in this band.
        if (stitch.Dropped(0, z1))
            stitch.Fill(strip, 0, z1);
        for (int32_t x0 = 0; x0 < PatchCells; x0 += step) {
            const int32_t x1 = x0 + step;
            stitch.Cell(strip, x0, z0);
            if (z0 == 0 && stitch.Dropped(x1, 0))
                stitch.Fill(strip, x1, 0);
            if (z1 == PatchCells && stitch.Dropped(x1, PatchCells))
                stitch.Fill(strip, x1, PatchCells);
        }
        if (stitch.Dropped(PatchCells, z1))
            stitch.Fill(strip, PatchCells, z1);
    }
}

void BuildPatchStripTable(PatchStripTable& table)
{
    table.indices.clear();
    for (int32_t m = 0; m < PatchEdgeMaskCount; ++m) {
        for (int32_t k = 0; k < PatchLevelCount; ++k) {
            const size_t start = table.indices.size();
            BuildPatchStrip(1 << k, static_cast<uint16_t>(m), table.indices);
            const int32_t entry = m * PatchLevelCount + k;
            table.startIndices[entry] = static_cast<uint32_t>(start);
            table.primitiveCounts[entry] = static_cast<uint32_t>(table.indices.size() - start - 2);
        }
    }
}
