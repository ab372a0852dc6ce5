/*
 * Keeps a square grid of grass cells centred on the player and scatters blades over each of them.
 * A new view distance makes a grid of dirty cells; the per-frame update then slides the grid's
 * pointers by whole cells as the player moves and generates the cells that came in dirty, within a
 * budget. Each cell stores the seed, sector and box of its last generation, so it can be grown
 * again in place when the ground changes. Growing reads the terrain height and surface under each
 * attempt, writes blades as half-float vertices to a memory copy and ends with the upload.
 * Positions are relative to a sector, and a sector's index is row times world width plus column.
 */
#include "terrain/grass/sector_grass.h"

#include "data/game_data.h"
#include "entities/player.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "terrain/grass/grass_colour.h"
#include "world/terrain/half_float.h"

namespace {

// rand() over 0..1 (rand() / 32767 with the C runtime's range).
float RandomUnit() { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); }

// Length of a sector side in world units, the distance by which x or z changes when a position is
// re-expressed in the next sector.
float SectorSide(const YorvuWorld& world) { return static_cast<float>(world.cellsPerSector * world.cellSize); }

// Never below 1, because callers divide by it and take remainders with it.
int32_t WorldWidthOf(const YorvuWorld& world) { return world.worldWidth > 0 ? world.worldWidth : 1; }

// Cells of 128 along a sector side (at least one).
int32_t CellsPerSide(const YorvuWorld& world)
{
    // Integer division drops a partial cell: 64 cells of 16 units are 1024 units, giving 8 grass
    // cells.
    const int32_t n = world.cellsPerSector * world.cellSize / static_cast<int32_t>(GrassCellSize);
    return n > 0 ? n : 1;
}

// One step of carry of a grass cell across the sector's edges.
void WrapCell(const YorvuWorld& world, int32_t& sector, int32_t& cx, int32_t& cz)
{
    const int32_t n = CellsPerSide(world);
    // East and west are neighbouring indices. With n = 8, cx = -1 in sector 12 becomes cx = 7 in
    // sector 11.
    if (cx < 0) {
        sector -= 1;
        cx += n;
    } else if (cx >= n) {
        sector += 1;
        cx -= n;
    }
    // North and south are a whole row of sectors apart. With a world width of 10 and n = 8, cz = 8
    // in sector 23 becomes cz = 0 in sector 33.
    if (cz < 0) {
        sector -= WorldWidthOf(world);
        cz += n;
    } else if (cz >= n) {
        sector += WorldWidthOf(world);
        cz -= n;
    }
}

// Half-open ranges [a0, a1) and [b0, b1) meet.
bool RangesMeet(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

// Writes the values as consecutive half floats; out must have room for as many as the list holds.
void Put(uint16_t* out, std::initializer_list<float> values)
{
    for (float v : values)
        *out++ = FloatToHalf(v);
}

} // namespace

bool FindGrassGround(YorvuWorld& world, int32_t sector, int32_t slot, float x, float z, GrassGround& out)
{
    const float s = SectorSide(world);
    int32_t groundSector = sector;
    // RandomUnit can return exactly 1, so an attempt in the last cell of a sector can land right
    // on the far edge, which belongs to the neighbour.
    if (x >= s) {
        x -= s;
        groundSector += 1;
    }
    if (z >= s) {
        z -= s;
        groundSector += WorldWidthOf(world);
    }
    // The caller's slot is reused while the point stays in its own sector; the lookup runs just
    // for points that crossed an edge. On failure out is left untouched.
    const int32_t groundSlot = groundSector == sector ? slot : world.FindGridSlot(groundSector);
    if (groundSlot < 0 || groundSlot >= GridSlotCount)
        return false;
    const float cell = static_cast<float>(world.cellSize > 0 ? world.cellSize : 1);
    // The normal points straight up unless the height query below replaces it.
    out.normal = YVector3(0.0f, 1.0f, 0.0f);
    out.height = world.GetSectorTerrainHeight(groundSlot, static_cast<int32_t>(x / cell), static_cast<int32_t>(z / cell),
                                              x, z, &out.surface, &out.normal);
    return true;
}

YorvuArborGrass::YorvuArborGrass(YorvuWorld* world_) : world(world_) {}

YorvuArborGrass::~YorvuArborGrass()
{
    ReleaseIndices();
    DeleteGrid();
}

DXArborGrassSector* YorvuArborGrass::GetSector(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(grid.size()))
        return nullptr;
    return grid[static_cast<size_t>(index)];
}

void YorvuArborGrass::GetSectorOffset(int32_t index, float& x, float& z)
{
    // Both offsets stay 0 for a bad index or when there is no player to measure from.
    x = z = 0.0f;
    if (index < 0 || index >= static_cast<int32_t>(grid.size()) || world == nullptr || world->player == nullptr)
        return;
    const int32_t w = WorldWidthOf(*world);
    const int32_t cell = grid[static_cast<size_t>(index)]->sector;
    const int32_t player = world->player->position.sector;
    const float s = SectorSide(*world);
    // Remainder gives the sector's column and division its row. With a world width of 10, a cell
    // in sector 23 and a player in sector 12 are one column and one row apart, so both offsets are
    // one sector side.
    x = static_cast<float>(cell % w - player % w) * s;
    z = static_cast<float>(cell / w - player / w) * s;
}

void YorvuArborGrass::SetViewDistance(float distance)
{
    if (distance > 0.0f) {
        // The side is always odd, so the grid has a middle cell for the player. A distance of 300
        // gives ceil(2.34) = 3 cells each way and a side of 7.
        const int32_t newSide = 2 * static_cast<int32_t>(std::ceil(distance / GrassCellSize)) + 1;
        if (newSide != side)
            MakeGrid(newSide);
    }
    DXArborGrass::SetViewDistance(distance);
}

void YorvuArborGrass::MakeGrid(int32_t newSide)
{
    DeleteGrid();
    side = newSide;
    grid.reserve(static_cast<size_t>(side) * side);
    for (int32_t i = 0; i < side * side; ++i)
        grid.push_back(new YorvuArborGrassSector(this, world));
    // Enough budget for one update to generate the whole new grid; without it the grass would
    // appear one cell per frame.
    budget = side * side;
}

// The grid owns its cells, so pointers obtained from GetSector or Cell are dead after this. With
// side at 0 the per-frame update does nothing until MakeGrid runs again.
void YorvuArborGrass::DeleteGrid()
{
    for (YorvuArborGrassSector* cell : grid)
        delete cell;
    grid.clear();
    side = 0;
}

void YorvuArborGrass::UpdatePlayerSector()
{
    if (world == nullptr || world->player == nullptr || side <= 0)
        return;
    const YPosition& at = world->player->position;
    int32_t k = at.sector;
    int32_t cx = static_cast<int32_t>(at.x / GrassCellSize);
    int32_t cz = static_cast<int32_t>(at.z / GrassCellSize);
    WrapCell(*world, k, cx, cz);
    // At the first update there is no earlier place to slide from, and the new cells are already
    // dirty, so the player's cell is just recorded.
    if (playerSector == -1) {
        playerSector = k;
        playerCellX = cx;
        playerCellZ = cz;
    } else {
        const int32_t w = WorldWidthOf(*world);
        const int32_t n = CellsPerSide(*world);
        // Movement in grass cells, counted across sector borders. Going from the last cell of one
        // sector (n - 1) to cell 0 of its eastern neighbour gives n - (n - 1) + 0 = 1.
        const int32_t dx = (k % w - playerSector % w) * n - playerCellX + cx;
        const int32_t dz = (k / w - playerSector / w) * n - playerCellZ + cz;
        if (dx != 0 || dz != 0) {
            // After a jump of more than the grid's width no cell can be kept, so all are marked
            // and none are moved.
            if (std::abs(dx) > side || std::abs(dz) > side) {
                for (YorvuArborGrassSector* cell : grid)
                    cell->dirty = true;
            } else {
                // Scratch row or column: the pointers are gathered here first, since writing
                // straight into the grid would overwrite cells still to be read.
                std::vector<YorvuArborGrassSector*> line(static_cast<size_t>(side));
                if (dx != 0) {
                    for (int32_t r = 0; r < side; ++r) {
                        for (int32_t c = 0; c < side; ++c) {
                            const int32_t from = c + dx;
                            // Adding side before the second remainder keeps the index positive for
                            // moves to the west. With side 5 and dx = 1, column 0 takes the old
                            // column 1, and column 4 gets the old column 0, reused and marked
                            // dirty.
                            const int32_t wrapped = ((from % side) + side) % side;
                            line[static_cast<size_t>(c)] = grid[static_cast<size_t>(r * side + wrapped)];
                            if (from < 0 || from >= side)
                                line[static_cast<size_t>(c)]->dirty = true;
                        }
                        for (int32_t c = 0; c < side; ++c)
                            grid[static_cast<size_t>(r * side + c)] = line[static_cast<size_t>(c)];
                    }
                }
                if (dz != 0) {
                    for (int32_t c = 0; c < side; ++c) {
                        for (int32_t r = 0; r < side; ++r) {
                            // The same slide for rows. It works on the grid as the column pass
                            // left it, so a diagonal step marks both the new column and the new
                            // row.
                            const int32_t from = r + dz;
                            const int32_t wrapped = ((from % side) + side) % side;
                            line[static_cast<size_t>(r)] = grid[static_cast<size_t>(wrapped * side + c)];
                            if (from < 0 || from >= side)
                                line[static_cast<size_t>(r)]->dirty = true;
                        }
                        for (int32_t r = 0; r < side; ++r)
                            grid[static_cast<size_t>(r * side + c)] = line[static_cast<size_t>(r)];
                    }
                }
            }
            playerSector = k;
            playerCellX = cx;
            playerCellZ = cz;
        }
    }
    for (int32_t r = 0; r < side; ++r) {
        for (int32_t c = 0; c < side; ++c) {
            YorvuArborGrassSector& cell = Cell(c, r);
            if (!cell.dirty)
                continue;
            // Grid place becomes an offset from the player's cell: with side 7, column 0 is -3 and
            // column 3 is 0.
            cell.Generate(c - side / 2, r - side / 2);
            // Once spent, the budget stays below 1 until a pass gets through the grid, so each
            // update in between still generates one cell and stops here.
            if (--budget < 1)
                return;
        }
    }
    // Reached when the pass ended with budget to spare; from now on one dirty cell is generated
    // per update.
    budget = 1;
}

void YorvuArborGrass::InvalidateArea(int32_t sector, const YBoundingVolume& box)
{
    for (YorvuArborGrassSector* cell : grid) {
        // Dirty cells are left out because their pending generation will read the changed ground
        // anyway. The box and the cell's bounds compare directly since both are in the same
        // sector's units.
        if (cell->sector != sector || cell->dirty)
            continue;
        if (RangesMeet(box.minimum.x, box.maximum.x, cell->bounds.minimum.x, cell->bounds.maximum.x) &&
            RangesMeet(box.minimum.z, box.maximum.z, cell->bounds.minimum.z, cell->bounds.maximum.z))
            cell->Regenerate();
    }
}

YorvuArborGrassSector::YorvuArborGrassSector(YorvuArborGrass* owner_, YorvuWorld* world_)
    : DXArborGrassSector(owner_), world(world_)
{
}

void YorvuArborGrassSector::Generate(int32_t relativeX, int32_t relativeZ)
{
    // Restarting the generator from a stored number lets Regenerate begin at the same point of the
    // random sequence.
    seed = std::rand();
    std::srand(static_cast<unsigned>(seed));
    if (world == nullptr || world->player == nullptr)
        return;
    const YPosition& at = world->player->position;
    int32_t k = at.sector;
    int32_t cx = relativeX + static_cast<int32_t>(at.x / GrassCellSize);
    int32_t cz = relativeZ + static_cast<int32_t>(at.z / GrassCellSize);
    WrapCell(*world, k, cx, cz);
    sector = k;
    // The vertical limits start inverted so that the first blade sets both of them.
    bounds.minimum = YVector3(GrassCellSize * static_cast<float>(cx), FLT_MAX, GrassCellSize * static_cast<float>(cz));
    bounds.maximum = YVector3(bounds.minimum.x + GrassCellSize, -FLT_MAX, bounds.minimum.z + GrassCellSize);
    bladeCount = 0;
    Grow();
    dirty = false;
}

void YorvuArborGrassSector::Regenerate()
{
    std::srand(static_cast<unsigned>(seed));
    bladeCount = 0;
    // Only the vertical limits are reset; x and z are the cell's place and Grow reads them.
    // Without the reset, old heights and the margin added by the last growth would remain in the
    // box.
    bounds.minimum.y = FLT_MAX;
    bounds.maximum.y = -FLT_MAX;
    Grow();
}

void YorvuArborGrassSector::Grow()
{
    YorvuArborGrass& grass = Grass();
    // Made at the first growth: a grid of cells far away costs no memory.
    vertexCopy.resize(static_cast<size_t>(GrassAttempts) * GrassVerticesPerBlade);
    const int32_t slot = world != nullptr ? world->FindGridSlot(sector) : -1;
    // A cell over a sector that is not loaded grows nothing.
    if (slot >= 0) {
        const uint32_t images = grass.bladeImageCount > 0 ? grass.bladeImageCount : 1;
        // Lays the blade images out as a near-square sheet. Five images give 2 rows and (5 + 2 -
        // 1) / 2 = 3 columns, and image 4 is then at column 1, row 1.
        const uint32_t rows = static_cast<uint32_t>(std::sqrt(static_cast<float>(images)));
        const uint32_t columns = (images + rows - 1) / rows;
        const float du = 1.0f / static_cast<float>(columns);
        const float dv = 1.0f / static_cast<float>(rows);
        const YorvuGameData& data = GameData();
        for (int32_t attempt = 0; attempt < GrassAttempts; ++attempt) {
            const float x = bounds.minimum.x + RandomUnit() * GrassCellSize;
            const float z = bounds.minimum.z + RandomUnit() * GrassCellSize;
            GrassGround ground;
            const bool found = FindGrassGround(*world, sector, slot, x, z, ground);
            // With no ground found the range stays 0 to 0, which the test on high below rejects.
            float low = 0.0f, high = 0.0f;
            if (found)
                data.GetGrassScaleRange(ground.surface, low, high);
            // Height and image are drawn before the attempt can be rejected, so a rejected attempt
            // also uses up its random numbers.
            const float height = low + RandomUnit() * (high - low);
            const uint32_t image = static_cast<uint32_t>(std::rand()) % images;
            if (!(high > 0.0f))
                continue;
            const float h = ground.height;
            const YVector3& normal = ground.normal;
            const uint32_t foot = JitterColor(world->surfaceColours[ground.surface] & 0xFFFFFFu, 5.0f, 0.2f, 0.1f);
            // The top colour is varied from the foot's colour, not from the surface's, so the two
            // ends of a blade stay related.
            const uint32_t top = JitterColor(foot, 20.0f, 0.4f, 0.2f);
            bounds.minimum.y = std::min(bounds.minimum.y, h);
            bounds.maximum.y = std::max(bounds.maximum.y, h + height);
            const float sway = grass.swayMinimum + RandomUnit() * (grass.swayMaximum - grass.swayMinimum);
            const float su = static_cast<float>(image % columns) * du;
            const float sv = static_cast<float>(image / columns) * dv;
            // Corners 0 and 1 are the top edge, 2 and 3 the foot; the colour and sway choices
            // below and the index order of the quads depend on this numbering.
            const float uv[4][2] = {{su + du, sv}, {su, sv}, {su, sv + dv}, {su + du, sv + dv}};
            // Accepted blades are packed without gaps, so drawing needs just the count. The count
            // cannot pass GrassAttempts, which is what the copy is sized for.
            GrassVertex* blade = &vertexCopy[static_cast<size_t>(bladeCount) * GrassVerticesPerBlade];
            for (int32_t corner = 0; corner < GrassVerticesPerBlade; ++corner) {
                GrassVertex& v = blade[corner];
                // All four corners get the same ground point; what tells them apart is the corner
                // number in shape, along with sway, colour and texture place.
                Put(v.position, {x, z});
                v.colour = corner < 2 ? top : foot;
                Put(v.texture, {uv[corner][0], uv[corner][1]});
                Put(v.shape, {static_cast<float>(corner), corner < 2 ? sway : 0.0f, grass.widthFactor * height, height});
                // The ground height travels as the fourth value beside the normal, because
                // position holds just x and z.
                Put(v.normal, {normal.x, normal.y, normal.z, h});
            }
            ++bladeCount;
        }
    }
    Upload();
    // Added once per growth, after both callers have reset the vertical limits.
    bounds.maximum.y += grass.heightMargin;
}
