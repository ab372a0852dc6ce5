/*
 * Holds the fixed table from which BuildInventoryPanel creates one icon slot per entry, in table
 * order.
 */
#include "panels/hud/items/inventory_layout.h"

namespace {

// Equals the 48-unit hit square of a slot, so neighbours in a column touch without overlapping. A
// different step would leave dead gaps or shared clicks.
constexpr float Step = 48.0f;
constexpr float ColumnA = 16.0f;
constexpr float ColumnB = 389.0f;
constexpr float BlocksAbTop = 32.0f;
constexpr float ColumnC = 67.0f;
constexpr float ColumnCGap = 271.0f;
constexpr float ColumnD = 132.0f;

} // namespace

// The index is not the location: index 26 holds location 32 and index 28 holds location 26, so
// find a slot by its location field. Positions come from column plus steps, for example location
// 19 at x 389, y 32 + 9 * 48 = 464. Keep as many entries as InventorySlotCount, since missing ones
// would be zero-filled and repeat location 0.
const InventorySlotPlace InventorySlots[InventorySlotCount] = {
    // A
    {0, ColumnA, BlocksAbTop + 0 * Step, 0}, {1, ColumnA, BlocksAbTop + 1 * Step, 0},
    {2, ColumnA, BlocksAbTop + 2 * Step, 0}, {3, ColumnA, BlocksAbTop + 3 * Step, 0},
    {4, ColumnA, BlocksAbTop + 4 * Step, 0}, {5, ColumnA, BlocksAbTop + 5 * Step, 0},
    {6, ColumnA, BlocksAbTop + 6 * Step, 0}, {7, ColumnA, BlocksAbTop + 7 * Step, 0},
    {8, ColumnA, BlocksAbTop + 8 * Step, 0}, {9, ColumnA, BlocksAbTop + 9 * Step, 0},
    // B
    {10, ColumnB, BlocksAbTop + 0 * Step, 0}, {11, ColumnB, BlocksAbTop + 1 * Step, 0},
    {12, ColumnB, BlocksAbTop + 2 * Step, 0}, {13, ColumnB, BlocksAbTop + 3 * Step, 0},
    {14, ColumnB, BlocksAbTop + 4 * Step, 0}, {15, ColumnB, BlocksAbTop + 5 * Step, 0},
    {16, ColumnB, BlocksAbTop + 6 * Step, 0}, {17, ColumnB, BlocksAbTop + 7 * Step, 0},
    {18, ColumnB, BlocksAbTop + 8 * Step, 0}, {19, ColumnB, BlocksAbTop + 9 * Step, 0},
    // C: the hands' row lies 95 below the third.
    {20, ColumnC, 79.0f, 0}, {21, ColumnC + ColumnCGap, 79.0f, 0},
    {22, ColumnC, 127.0f, 0}, {23, ColumnC + ColumnCGap, 127.0f, 0},
    {24, ColumnC, 175.0f, 0}, {25, ColumnC + ColumnCGap, 175.0f, 0},
    {32, ColumnC, 270.0f, 11}, {33, ColumnC + ColumnCGap, 270.0f, 11},
    // D
    {26, ColumnD + 0 * Step, 398.0f, 10}, {31, ColumnD + 1 * Step, 398.0f, 11},
    {34, ColumnD + 2 * Step, 398.0f, 10}, {35, ColumnD + 3 * Step, 398.0f, 10},
    {27, ColumnD + 0 * Step, 446.0f, 10}, {28, ColumnD + 1 * Step, 446.0f, 10},
    {29, ColumnD + 2 * Step, 446.0f, 10}, {30, ColumnD + 3 * Step, 446.0f, 10},
};
