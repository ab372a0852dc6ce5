// Sector streaming: the crossing cycle of the 3x3 grid. The main thread
// detects a crossing and starts the sector-move thread, which loads the row
// or column coming into view into the move sectors; the next world move
// swaps them into the grid under the write lock.
#include "core/client_state.h"
#include "core/error_reporter.h"
#include "core/game_options.h"
#include "core/text.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/trees/forest_sector.h"
#include "world/world.h"

#include "terrain/patches/terrain_sector.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Grid slots the move sectors inherit from, and the cell offset and swap of
// each crossing code (1 -z, 3 -x, 5 +x, 7 +z).
struct CrossingRow {
    int32_t slots[3];
    int32_t offsetX;
    int32_t offsetZ;
    int32_t swap;
};

const CrossingRow* CrossingFor(int32_t direction)
{
    static const CrossingRow minusZ = {{0, 1, 2}, 0, -1, 2};
    static const CrossingRow minusX = {{0, 3, 6}, -1, 0, 4};
    static const CrossingRow plusX = {{2, 5, 8}, 1, 0, 3};
    static const CrossingRow plusZ = {{6, 7, 8}, 0, 1, 1};
    switch (direction) {
    case 1: return &minusZ;
    case 3: return &minusX;
    case 5: return &plusX;
    case 7: return &plusZ;
    default: return nullptr;
    }
}

// Old grid slot each new slot takes (-1: the move sector of that column or
// row), and the old slots that become move sectors 0, 1, 2; by pendingSwap.
struct SwapRow {
    int32_t from[9];
    int32_t leaving[3];
};

const SwapRow* SwapFor(int32_t swap)
{
    static const SwapRow rows[4] = {
        {{3, 4, 5, 6, 7, 8, -1, -1, -1}, {0, 1, 2}}, // 1: +z
        {{-1, -1, -1, 0, 1, 2, 3, 4, 5}, {6, 7, 8}}, // 2: -z
        {{1, 2, -1, 4, 5, -1, 7, 8, -1}, {0, 3, 6}}, // 3: +x
        {{-1, 0, 1, -1, 3, 4, -1, 6, 7}, {2, 5, 8}}, // 4: -x
    };
    return swap >= 1 && swap <= 4 ? &rows[swap - 1] : nullptr;
}

// Takes the access locks of the grid and move sectors for the swap, the
// one path that holds more than one sector lock, in address order
// (world.h); each is named by its slot in the reports.
void LockSwapSectors(YorvuSector* const (&grid)[GridSlotCount], YorvuSector* const (&move)[MoveSlotCount])
{
    std::vector<std::pair<YorvuSector*, int32_t>> held;
    held.reserve(GridSlotCount + MoveSlotCount);
    for (int32_t k = 0; k < GridSlotCount; ++k)
        if (grid[k] != nullptr)
            held.emplace_back(grid[k], k);
    for (int32_t i = 0; i < MoveSlotCount; ++i)
        if (move[i] != nullptr)
            held.emplace_back(move[i], i);
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
        return std::less<const YorvuSector*>()(a.first, b.first);
    });
    for (const auto& [sector, slot] : held)
        sector->AccessBegin(slot);
}

// Logged once; with the extra diagnostics on also shown on the console and
// logged a second time.
void LogCrossing(const YorvuWorld& world, const YTextLong& line)
{
    LogText(line.c_str());
    if (world.options == nullptr || !world.options->debugOutput)
        return;
    if (world.consoleLine != nullptr)
        world.consoleLine(line);
    LogText(line.c_str());
}

} // namespace

void*& YorvuWorld::SectorMoveThreadHandle()
{
    return sectorMoveThreadSlot != nullptr ? *sectorMoveThreadSlot : ownSectorMoveThread;
}

void YorvuWorld::MoveWorld(int32_t zCells, int32_t xCells)
{
    if (pendingSwap.load(std::memory_order_acquire) != 0)
        SwapSectors();
    DetectCrossing(zCells, xCells);
    RemoveFarCharacters();
}

void YorvuWorld::SwapSectors()
{
    // The trees of the sectors that come in join the forest's list, those of
    // the sectors that leave are deleted.
    YForestHold forestHold(forest);
    YWriteHold hold(sectorsCS);
    LockSwapSectors(sectors, moveSectors);

    const int32_t swap = pendingSwap.load(std::memory_order_acquire);
    const SwapRow* row = SwapFor(swap);
    if (row == nullptr) {
        YTextLong text("Invalid sector swap: ");
        text.AppendInt(swap);
        ReportError(nullptr, text);
    } else {
        YorvuSector* oldGrid[GridSlotCount];
        std::copy(std::begin(sectors), std::end(sectors), oldGrid);
        YSectorObjects oldObjects[GridSlotCount];
        for (int32_t k = 0; k < GridSlotCount; ++k)
            oldObjects[k] = std::move(slotObjects[k]);
        int32_t incoming = 0;
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            const int32_t from = row->from[k];
            if (from >= 0) {
                sectors[k] = oldGrid[from];
                slotObjects[k] = std::move(oldObjects[from]);
            } else {
                sectors[k] = moveSectors[incoming++];
                slotObjects[k] = YSectorObjects();
                if (sectors[k] != nullptr)
                    RegisterForestSector(sectors[k]->forestSector);
            }
        }
        // Move sector i lands in the i-th slot the table leaves open; the
        // objects of the sectors that left go with them.
        for (int32_t i = 0; i < MoveSlotCount; ++i)
            moveSectors[i] = oldGrid[row->leaving[i]];
    }
    pendingSwap = 0;
    moveDirection = 4;
    SeatSectors();
    if (row != nullptr)
        QueueSwapStrips(row->from);
    for (int32_t k = 0; k < GridSlotCount; ++k)
        if (sectors[k] != nullptr)
            sectors[k]->AccessEnd(k);
    for (int32_t i = 0; i < MoveSlotCount; ++i) {
        YorvuSector* sector = moveSectors[i];
        if (sector == nullptr)
            continue;
        sector->waterChunks.clear();
        DeleteForestSector(sector->forestSector);
        sector->forestSector = nullptr;
        sector->gridSlot = -1;
        sector->AccessEnd(i);
    }
    if (clientState != nullptr)
        clientState->SetSectorMoving(false);
}

void YorvuWorld::SeatSectors()
{
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        YorvuSector* sector = sectors[k];
        if (sector == nullptr || sector->gridSlot == k)
            continue;
        // Its terrain edges are rebuilt from the new neighbours through the
        // queue (QueueSwapStrips).
        sector->gridSlot = k;
    }
}

bool YorvuWorld::DetectCrossing(int32_t zCells, int32_t xCells)
{
    moveAccX += xCells;
    moveAccZ += zCells;
    void*& handle = SectorMoveThreadHandle();
    if (handle != nullptr) {
        if (clientState != nullptr && !clientState->IsSectorMoving()) {
            CloseSectorMoveThread();
            if (sendPlayerPosition != nullptr)
                sendPlayerPosition(*this);
        }
        return false;
    }
    if (clientState == nullptr)
        return false;
    const int32_t margin = static_cast<int32_t>(std::ceil(16.0 / static_cast<double>(cellSize)));
    const int32_t side = cellsPerSector * cellSize;
    if (moveAccX < -margin) {
        moveAccX += side;
        moveDirection -= 1;
    } else if (moveAccX >= side + margin) {
        moveAccX -= side;
        moveDirection += 1;
    } else if (moveAccZ < -margin) {
        moveAccZ += side;
        moveDirection -= 3;
    } else if (moveAccZ >= side + margin) {
        moveAccZ -= side;
        moveDirection += 3;
    } else {
        return false;
    }
    clientState->SetSectorMoving(true);
    if (!StartSectorMoveThread()) {
        // No thread: undo the crossing so that the next move tries again.
        ReportError(nullptr, "Sector move thread could not be started");
        clientState->SetSectorMoving(false);
        moveDirection = 4;
        return false;
    }
    return true;
}

bool YorvuWorld::MoveSectors()
{
    YScopedLock moveHold(sectorMoveCS);
    int32_t swap = 0;
    {
        YReadHold hold(sectorsCS);
        YTextLong begin("Crossing sector boundary begin...Sector: ");
        begin.AppendInt(moveDirection);
        LogCrossing(*this, begin);

        if (moveDirection > 8 || moveDirection < 0) {
            ReportError(nullptr, "Invalid Sector Move");
            // Back to idle, so that the next crossing can start: otherwise the
            // flag would stay up until the world is reloaded.
            moveDirection = 4;
            if (clientState != nullptr)
                clientState->SetSectorMoving(false);
            return false;
        }
        if (const CrossingRow* crossing = CrossingFor(moveDirection)) {
            for (int32_t i = 0; i < MoveSlotCount; ++i)
                if (moveSectors[i] != nullptr && sectors[crossing->slots[i]] != nullptr)
                    moveSectors[i]->Inherit(*sectors[crossing->slots[i]]);
            for (YorvuSector* sector : moveSectors)
                if (sector != nullptr)
                    sector->ResetLimits(crossing->offsetX * cellsPerSector,
                                        crossing->offsetZ * cellsPerSector);
            for (int32_t i = 0; i < MoveSlotCount; ++i)
                LoadSector(i, true);
            swap = crossing->swap;
        }

        YTextLong end("Crossing sector boundary end...Sector: ");
        end.AppendInt(moveDirection);
        end.Append(" Zone: ");
        end.AppendInt(moveSectors[1] != nullptr ? LocateSector(moveSectors[1]->sectorIndex).zone : -1);
        LogCrossing(*this, end);

        if (clientState != nullptr && clientState->GetWorldLoadRequest() != 0)
            clientState->SetSectorMoving(false);
    }
    // Last, after the read hold: publishes the loaded move sectors.
    if (swap != 0)
        pendingSwap.store(swap, std::memory_order_release);
    return true;
}

void YorvuWorld::RemoveFarCharacters()
{
    if (player == nullptr)
        return;
    const YPosition& at = player->position;
    const int32_t width = worldWidth > 0 ? worldWidth : 1;
    std::vector<uint32_t> far;
    for (const YorvuCreature* character : characters) {
        if (character->setUp == 0)
            continue;
        const YPosition& p = character->position;
        const int32_t columns = std::abs(p.sector % width - at.sector % width);
        const int32_t rows = std::abs(p.sector / width - at.sector / width);
        if (columns > 1 || rows > 1) {
            far.push_back(character->id);
            continue;
        }
        const YVector3 d = p.Difference(at);
        if (d.x * d.x + d.z * d.z > 256.0f * 256.0f)
            far.push_back(character->id);
    }
    for (uint32_t id : far)
        RemoveCharacter(id);
}

void YorvuWorld::QueueBorderStrips(int32_t slot)
{
    YorvuSector* sector = slot >= 0 && slot < GridSlotCount ? sectors[slot] : nullptr;
    if (sector == nullptr || sector->terrain == nullptr)
        return;
    const int32_t s = cellsPerSector;
    auto queue = [&](int32_t x, int32_t z, int32_t width, int32_t depth) {
        sector->terrain->QueueHeightChange(x, z, width, depth);
        sector->terrain->QueueSurfaceChange(x, z, width, depth);
    };
    if (slot < 6)
        queue(0, s, s + 1, 1);
    if (slot >= 3)
        queue(0, 0, s + 1, 1);
    if (slot % 3 != 2)
        queue(s, 0, 1, s + 1);
    if (slot % 3 != 0)
        queue(0, 0, 1, s + 1);
}

void YorvuWorld::QueueSwapStrips(const int32_t from[GridSlotCount])
{
    const int32_t s = cellsPerSector;
    auto queue = [](YorvuSector* sector, int32_t x, int32_t z, int32_t width, int32_t depth) {
        if (sector == nullptr)
            return;
        sector->terrain->QueueHeightChange(x, z, width, depth);
        sector->terrain->QueueSurfaceChange(x, z, width, depth);
    };
    auto incoming = [&](int32_t k) { return k >= 0 && k < GridSlotCount && from[k] < 0; };
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        YorvuSector* sector = sectors[k];
        const bool east = k % 3 != 2, west = k % 3 != 0;
        if (from[k] < 0) {
            QueueBorderStrips(k);
            continue;
        }
        if (incoming(k + 3))
            queue(sector, 0, s, s + 1, 1);
        if (k >= 3 && incoming(k - 3))
            queue(sector, 0, 0, s + 1, 1);
        if (east && incoming(k + 1))
            queue(sector, s, 0, 1, s + 1);
        if (west && incoming(k - 1))
            queue(sector, 0, 0, 1, s + 1);
    }
}
