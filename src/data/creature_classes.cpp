// Creature class queries. The client reads no creature database, so there is
// no class record to take a size from.

#include "data/game_data.h"

float YorvuGameData::GetCreatureSizeX(int32_t) const { return 0.0f; }

float YorvuGameData::GetCreatureSizeY(int32_t) const { return 0.0f; }

float YorvuGameData::GetCreatureSizeZ(int32_t) const { return 0.0f; }
