// Process-wide world dimensions. Every position computation reads them; world
// initialisation rewrites them from the world's own values.
#pragma once

#include <cstdint>

// Side of a sector in units.
extern float SectorSize;
// The same side as an integer.
extern int32_t SectorUnits;
// Sectors per world row.
extern int32_t WorldWidth;
