#include "data/game_data.h"

bool YorvuGameData::Load() { return true; }

void YorvuGameData::RegisterIdTexts() {}

YorvuGameData& GameData()
{
    static YorvuGameData data;
    return data;
}
