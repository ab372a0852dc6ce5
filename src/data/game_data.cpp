#include "data/game_data.h"

#include "data/id_text_table.h"

bool YorvuGameData::Load(const char* packName)
{
    // The built-in tables are built even when the object classes fail, so a
    // damaged install still has them; the databases after a failed one are
    // not read.
    const bool classesLoaded = LoadObjectClasses(packName);
    BuildBuiltInTables();
    if (!classesLoaded) {
        return false;
    }
    return LoadEquipment(packName) && LoadAttachedObjects(packName) && LoadSignPlacements(packName);
}

void YorvuGameData::BuildBuiltInTables()
{
    BuildSkillTable();
    BuildTreeSpecies();
}

void YorvuGameData::RegisterIdTexts() { IdTexts().RegisterIds(); }

YorvuGameData& GameData()
{
    static YorvuGameData data;
    return data;
}
