/*
 * Defines the shared world dimensions, starting with 80 sectors of 512 units per row.
 */
#include "world/world_constants.h"

float SectorSize = 512.0f;
int32_t SectorUnits = 512;
int32_t WorldWidth = 80;
